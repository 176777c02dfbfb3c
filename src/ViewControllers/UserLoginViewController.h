#pragma once

#include "ViewControllers/AccountFormViewController.h"

#include <memory>

namespace Ui {
class UserLoginViewController;
}

// Told of a successful login; the screen never calls it.
class UserLoginViewControllerDelegate
{
public:
    virtual ~UserLoginViewControllerDelegate() = default;
    virtual void userLoginSuccess(ViewController* /*sender*/) {}
};

// The login screen, presented at launch (in a navigation of its own) when the user cannot be
// logged in automatically: an account name and a password. Its bar button "注册" pushes the
// registration screen; "找回密码" only tells the user to ask the service.
class UserLoginViewController : public AccountFormViewController
{
    Q_OBJECT
public:
    explicit UserLoginViewController(QObject* parent = nullptr);
    ~UserLoginViewController() override;

    UserLoginViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(UserLoginViewControllerDelegate* delegate) { m_delegate = delegate; }

    void loginBtnAction();
    void findOldPwdBtnAction();
    void rightBtnAction();

protected:
    void loadView() override;
    void viewDidLoad() override;
    Outlets outlets() const override;

private:
    std::unique_ptr<Ui::UserLoginViewController> ui;
    UserLoginViewControllerDelegate* m_delegate = nullptr;
};
