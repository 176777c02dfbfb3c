#include "ViewControllers/UserLoginViewController.h"

#include "General/Localized.h"

#include "ui_UserLoginViewController.h"

UserLoginViewController::UserLoginViewController(QObject* parent)
    : BaseViewController(parent)
{
    navigationItem()->setTitle(localized("登录"));
}

UserLoginViewController::~UserLoginViewController() = default;

void UserLoginViewController::loadView()
{
    loadViewFromUi(ui);
}
