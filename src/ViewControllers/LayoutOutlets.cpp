#include "ViewControllers/LayoutOutlets.h"

#include "View/FilterView.h"

#include <QLayout>

void LayoutOutlets::bindPanels(QWidget* view)
{
    if (!view)
        return;
    const QList<FilterView*> panels = view->findChildren<FilterView*>();
    for (FilterView* panel : panels)
        panel->bindSlots();
}

void LayoutOutlets::layOutAtDesignSize(QWidget* view)
{
    if (!view)
        return;
    if (view->layout())
        view->layout()->activate();
    // Parents come before their children, so each layout works in its parent's new frame.
    const QList<QWidget*> widgets = view->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (widget->layout())
            widget->layout()->activate();
    }
}
