#include "ViewControllers/UserViewController.h"

#include "General/Localized.h"

#include "ui_UserViewController.h"

UserViewController::UserViewController(QObject* parent)
    : ViewController(parent)
{
    setTitle(localized("用户"));
    tabBarItem().imageName = QStringLiteral("tab3.png");
}

UserViewController::~UserViewController() = default;

void UserViewController::loadView()
{
    ui = std::make_unique<Ui::UserViewController>();
    auto* view = new QWidget();
    ui->setupUi(view);
    setView(view);
}
