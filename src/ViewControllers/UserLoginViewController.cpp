/*
 * Builds the login screen on the shared account form. The constructor titles it and places a "注册"
 * bar button that pushes a fresh registration screen. viewDidLoad adds the login and "找回密码"
 * connections after the base setup. outlets() gives the base form its name and password views, its
 * submit button, and the link with its text and font size. Login itself is the base class's
 * submit().
 */
#include "ViewControllers/UserLoginViewController.h"

#include "General/Localized.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/SystemFont.h"
#include "Platform/UI/Window.h"
#include "View/LoadingView.h"
#include "ViewControllers/UserRegisterViewController.h"

#include "ui_UserLoginViewController.h"

#include <QPushButton>

namespace {

// How long the "请联系客服处理!" tip stays on the window, in seconds.
constexpr double kFindPasswordTipSeconds = 2.0;
constexpr qreal kLinkFontSize = 15;

// The bar button "注册": a plain title in the accent colour that greys while pressed.
QPushButton* newRegisterBarButton()
{
    auto* button = new QPushButton(localized("注册"));
    button->setObjectName(QStringLiteral("registerBarButton"));
    // The button has a fixed 44 by 44 size, whatever the length of its title.
    button->setFixedSize(44, 44);
    button->setFlat(true);
    // Without focus, a click leaves keyboard focus in the field being edited.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(SystemFont::ofSize(15));
    // The accent colour is the normal state; it changes to grey only while the button is held
    // down.
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none;"
                                         " color: rgb(237, 75, 28); }"
                                         "QPushButton:pressed { color: rgb(85, 85, 85); }"));
    return button;
}

} // namespace

UserLoginViewController::UserLoginViewController(QObject* parent)
    : AccountFormViewController(false, parent)
{
    navigationItem()->setTitle(localized("登录"));
    QPushButton* registerButton = newRegisterBarButton();
    // The button is built here rather than in viewDidLoad, so the bar item exists before the view
    // loads.
    connect(registerButton, &QPushButton::clicked, this, &UserLoginViewController::rightBtnAction);
    navigationItem()->setRightBarButtonItem(new BarButtonItem(registerButton));
}

UserLoginViewController::~UserLoginViewController() = default;

void UserLoginViewController::loadView()
{
    // This fills ui, which viewDidLoad and outlets() read, so it has to run before either of them.
    loadViewFromUi(ui);
}

void UserLoginViewController::viewDidLoad()
{
    // The base setup runs first; the two connections below only add this screen's own actions.
    AccountFormViewController::viewDidLoad();
    connect(ui->loginBtn, &QPushButton::clicked, this, &UserLoginViewController::loginBtnAction);
    connect(ui->findPwdBtn, &QPushButton::clicked, this, &UserLoginViewController::findOldPwdBtnAction);
}

AccountFormViewController::Outlets UserLoginViewController::outlets() const
{
    Outlets outlets;
    outlets.nameView = ui->nameView;
    outlets.pwdView = ui->pwdView;
    outlets.submitButton = ui->loginBtn;
    outlets.link = ui->findPwdBtn;
    outlets.linkText = "找回密码";
    outlets.linkFontSize = kLinkFontSize;
    // The link is also the last control of the form, since the login screen has nothing below it.
    outlets.lastControl = ui->findPwdBtn;
    return outlets;
}

void UserLoginViewController::loginBtnAction()
{
    submit();
}

// There is no way to reset a password from the program; the service does it.
void UserLoginViewController::findOldPwdBtnAction()
{
    // The keyboard is put away before the tip appears on the window.
    removeKeyBoardView();
    LoadingView::showTipMsgOnView(window(), localized("请联系客服处理!"), kFindPasswordTipSeconds);
}

void UserLoginViewController::rightBtnAction()
{
    // Without a navigation controller the button does nothing; each press pushes a new
    // registration screen.
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(new UserRegisterViewController(), true);
}

#include "moc_UserLoginViewController.cpp"
