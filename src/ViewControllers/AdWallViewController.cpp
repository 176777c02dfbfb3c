#include "ViewControllers/AdWallViewController.h"

#include "General/AppCore.h"
#include "General/Localized.h"
#include "View/SharedListLook.h"

#include "ui_AdWallViewController.h"

AdWallViewController::AdWallViewController(QObject* parent)
    : BaseListViewController(parent)
{
    setTitle(localized("任务"));
    tabBarItem().imageName = QStringLiteral("tab1.png");
    const QString userTitle = AppCore::shared()->strUserTitle();
    navigationItem()->setTitle(localized(userTitle.isEmpty() ? "任务" : userTitle.toUtf8().constData()));
}

AdWallViewController::~AdWallViewController() = default;

void AdWallViewController::loadView()
{
    loadViewFromUi(ui);
}

void AdWallViewController::viewDidLoad()
{
    BaseListViewController::viewDidLoad();
    if (const AppCore* app = AppCore::shared())
        paomaAdLabel(ui->topFilterView, app->strAdWallTip());
}
