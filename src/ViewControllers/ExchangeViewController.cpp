#include "ViewControllers/ExchangeViewController.h"

#include "General/AppCore.h"
#include "General/Localized.h"
#include "View/SharedListLook.h"

#include "ui_ExchangeViewController.h"

ExchangeViewController::ExchangeViewController(QObject* parent)
    : BaseListViewController(parent)
{
    setTitle(localized("兑换"));
    tabBarItem().imageName = QStringLiteral("tab2.png");
}

ExchangeViewController::~ExchangeViewController() = default;

void ExchangeViewController::loadView()
{
    loadViewFromUi(ui);
}

void ExchangeViewController::viewDidLoad()
{
    BaseListViewController::viewDidLoad();
    if (const AppCore* app = AppCore::shared())
        paomaAdLabel(ui->topFilterView, app->strAdWallTip());
}
