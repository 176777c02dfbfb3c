#include "ViewControllers/AdWallViewController.h"

#include "General/AppCore.h"
#include "General/Localized.h"

#include "ui_AdWallViewController.h"

AdWallViewController::AdWallViewController(QObject* parent)
    : ViewController(parent)
{
    setTitle(localized("任务"));
    tabBarItem().imageName = QStringLiteral("tab1.png");
    const QString userTitle = AppCore::shared()->strUserTitle();
    navigationItem()->setTitle(localized(userTitle.isEmpty() ? "任务" : userTitle.toUtf8().constData()));
}

AdWallViewController::~AdWallViewController() = default;

void AdWallViewController::loadView()
{
    ui = std::make_unique<Ui::AdWallViewController>();
    auto* view = new QWidget();
    ui->setupUi(view);
    setView(view);
}
