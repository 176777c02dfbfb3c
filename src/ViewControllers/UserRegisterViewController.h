#pragma once

#include "ViewControllers/AccountFormViewController.h"

#include <memory>

namespace Ui {
class UserRegisterViewController;
}

class QAbstractButton;

// The registration screen, pushed from the login screen: an account name, a password and its
// confirmation. "已经是会员?直接登录" (or the back button) returns to the login screen. The
// agreement toggle only flips: registration does not depend on it.
class UserRegisterViewController : public AccountFormViewController
{
    Q_OBJECT
public:
    explicit UserRegisterViewController(QObject* parent = nullptr);
    ~UserRegisterViewController() override;

    void userRegistBtnAction();
    void aleadyUserBtnAction();
    void agreeMentBtnAction(QAbstractButton* sender);

protected:
    void loadView() override;
    void viewDidLoad() override;
    Outlets outlets() const override;

private:
    std::unique_ptr<Ui::UserRegisterViewController> ui;
};
