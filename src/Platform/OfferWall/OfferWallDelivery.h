#pragma once

#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

// A notification that a library posts: its name, its object and its user info, as the
// platform's notification centre carries them. Each library posts through a signal of its own.
struct OfferWallNotification
{
    QString name;
    QVariant object;
    QVariantMap userInfo;
};
Q_DECLARE_METATYPE(OfferWallNotification)

// A failure that a library reports to its delegate.
struct OfferWallError
{
    int code = 0;
    QString description;
};
Q_DECLARE_METATYPE(OfferWallError)

// How the libraries hand their callbacks over.
//
// Every library except network 22's promises its callbacks on the main thread: a report that
// starts elsewhere (only a test does that) is queued to the main thread without waiting.
// Network 22's library posts on whatever thread its report runs on.
namespace OfferWallDelivery {

bool isMainThread();
// Runs the call at once on the main thread; from another thread, queues it there (no wait).
void toMainThread(std::function<void()> call);

// Calls the delegate of a library object on the main thread (see toMainThread), provided the
// object and its delegate still live when the call runs: call(delegate).
template<class Owner, class Call>
void toDelegateOf(Owner* owner, Call call)
{
    const QPointer<Owner> guarded(owner);
    toMainThread([guarded, call] {
        if (guarded) {
            if (auto* delegate = guarded->delegate()) {
                call(delegate);
            }
        }
    });
}

// Test seam: every library delivers on the calling thread, as a library that does not keep
// its promise would; lets tests check that the receiver moves such reports to the main thread.
void setDeliverOnCallingThreadForTesting(bool onCallingThread);

} // namespace OfferWallDelivery

// A library's weak reference to its delegate. When the delegate is a QObject the reference
// goes null once it is destroyed, so a library never calls a dead delegate.
template<class Delegate>
class OfferWallDelegateRef
{
public:
    void set(Delegate* delegate)
    {
        m_delegate = delegate;
        m_guard = delegate ? dynamic_cast<QObject*>(delegate) : nullptr;
        m_guarded = !m_guard.isNull();
    }
    Delegate* get() const { return (m_guarded && m_guard.isNull()) ? nullptr : m_delegate; }
    // call(delegate) on the main thread (see OfferWallDelivery::toMainThread), provided the
    // delegate still lives then. For references in a library's process-wide state, which
    // outlive every call.
    template<class Call>
    void deliver(Call call) const
    {
        OfferWallDelivery::toMainThread([this, call] {
            if (Delegate* delegate = get()) {
                call(delegate);
            }
        });
    }

private:
    Delegate* m_delegate = nullptr;
    QPointer<QObject> m_guard;
    bool m_guarded = false;
};
