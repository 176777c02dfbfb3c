#include "ViewControllers/MoreViewController.h"

#include "General/Localized.h"

#include "ui_MoreViewController.h"

MoreViewController::MoreViewController(QObject* parent)
    : BaseListViewController(parent)
{
    setTitle(localized("更多"));
    tabBarItem().imageName = QStringLiteral("tab4.png");
}

MoreViewController::~MoreViewController() = default;

void MoreViewController::loadView()
{
    loadViewFromUi(ui);
}
