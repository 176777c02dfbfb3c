#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <type_traits>

// One call that a simulated offer-wall library received.
struct OfferWallCall
{
    int network = 0;        // 1 to 23; OfferWallCalls::kAnalytics for the analytics library
    QString name;           // the C++ name of the call; a constructor is recorded by its class name
    QVariantList arguments; // in the order they were passed
};

// Every simulated library records each call it receives here, in order, so that tests can see
// what the application handed to which library. Thread-safe.
//
// How arguments are recorded: texts as QString, a null text (nothing passed) as an invalid
// QVariant, numbers and flags as themselves, screens, windows, views and delegates as QObject*
// (null when absent or when the delegate is not a QObject), a callback as whether one was given.
class OfferWallCalls
{
public:
    static constexpr int kAnalytics = 0;

    static void record(int network, const QString& name, const QVariantList& arguments = {});
    static void record(int network, const char* name, const QVariantList& arguments = {})
    {
        record(network, QString::fromLatin1(name), arguments);
    }
    static QList<OfferWallCall> log();
    static QList<OfferWallCall> log(int network);
    // The names of one library's calls, in order.
    static QStringList names(int network);
    static void clear();

    static QVariant text(const QString& text) { return text.isNull() ? QVariant() : QVariant(text); }
    template<class T>
    static QVariant object(T* pointer)
    {
        QObject* object = nullptr;
        if constexpr (std::is_base_of_v<QObject, T>) {
            object = pointer;
        } else if (pointer) {
            object = dynamic_cast<QObject*>(pointer);
        }
        return QVariant::fromValue(object);
    }
};
