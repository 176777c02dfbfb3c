#include "ViewControllers/LayoutOutlets.h"

#include "View/FilterView.h"

void LayoutOutlets::bindPanels(QWidget* view)
{
    if (!view)
        return;
    const QList<FilterView*> panels = view->findChildren<FilterView*>();
    for (FilterView* panel : panels)
        panel->bindSlots();
}
