#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

// A button of the navigation bar: a titled one, the system's refresh item, or a screen's own
// widget shown in the button's place.
class BarButtonItem : public QObject
{
    Q_OBJECT
public:
    enum class SystemItem { Refresh };

    BarButtonItem(const QString& title, std::function<void()> action, QObject* parent = nullptr);
    BarButtonItem(SystemItem item, std::function<void()> action, QObject* parent = nullptr);
    // The item owns the widget (the bar only shows it) and has no action of its own: the
    // widget answers taps itself.
    explicit BarButtonItem(QWidget* customView, QObject* parent = nullptr);
    ~BarButtonItem() override;

    QWidget* customView() const { return m_customView; }

    QString title() const { return m_title; }
    bool isSystemItem() const { return m_isSystem; }
    SystemItem systemItem() const { return m_systemItem; }
    void trigger();

private:
    QString m_title;
    bool m_isSystem = false;
    SystemItem m_systemItem = SystemItem::Refresh;
    std::function<void()> m_action;
    QPointer<QWidget> m_customView;
};
