#pragma once

#include <QObject>
#include <QString>

#include <functional>

// A button of the navigation bar: a titled one, or the system's refresh item.
class BarButtonItem : public QObject
{
    Q_OBJECT
public:
    enum class SystemItem { Refresh };

    BarButtonItem(const QString& title, std::function<void()> action, QObject* parent = nullptr);
    BarButtonItem(SystemItem item, std::function<void()> action, QObject* parent = nullptr);

    QString title() const { return m_title; }
    bool isSystemItem() const { return m_isSystem; }
    SystemItem systemItem() const { return m_systemItem; }
    void trigger();

private:
    QString m_title;
    bool m_isSystem = false;
    SystemItem m_systemItem = SystemItem::Refresh;
    std::function<void()> m_action;
};
