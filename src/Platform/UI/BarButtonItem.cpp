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

BarButtonItem::BarButtonItem(QWidget* customView, QObject* parent)
    : QObject(parent)
    , m_customView(customView)
{
}

// The bar the widget sits in may have gone first, and taken the widget with it.
BarButtonItem::~BarButtonItem()
{
    delete m_customView.data();
}

void BarButtonItem::trigger()
{
    if (m_action)
        m_action();
}
