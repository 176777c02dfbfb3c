#include "ViewControllers/UserLoginViewController.h"

#include "General/Localized.h"

#include "ui_UserLoginViewController.h"

UserLoginViewController::UserLoginViewController(QObject* parent)
    : ViewController(parent)
{
    navigationItem()->setTitle(localized("登录"));
}

UserLoginViewController::~UserLoginViewController() = default;

void UserLoginViewController::loadView()
{
    ui = std::make_unique<Ui::UserLoginViewController>();
    auto* view = new QWidget();
    ui->setupUi(view);
    setView(view);
}
