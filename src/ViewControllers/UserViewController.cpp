#include "ViewControllers/UserViewController.h"

#include "General/AppCore.h"
#include "General/Localized.h"
#include "View/SharedListLook.h"

#include "ui_UserViewController.h"

UserViewController::UserViewController(QObject* parent)
    : BaseListViewController(parent)
{
    setTitle(localized("用户"));
    tabBarItem().imageName = QStringLiteral("tab3.png");
}

UserViewController::~UserViewController() = default;

void UserViewController::loadView()
{
    loadViewFromUi(ui);
}

void UserViewController::viewDidLoad()
{
    BaseListViewController::viewDidLoad();
    if (const AppCore* app = AppCore::shared())
        paomaAdLabel(ui->topFilterView, app->strAdWallTip());
}
