#include "Platform/UI/BarButtonItem.h"

BarButtonItem::BarButtonItem(const QString& title, std::function<void()> action, QObject* parent)
    : QObject(parent)
    , m_title(title)
    , m_action(std::move(action))
{
}

BarButtonItem::BarButtonItem(SystemItem item, std::function<void()> action, QObject* parent)
    : QObject(parent)
    , m_isSystem(true)
    , m_systemItem(item)
    , m_action(std::move(action))
{
}

void BarButtonItem::trigger()
{
    if (m_action)
        m_action();
}
