#pragma once

#include "ViewControllers/BaseViewController.h"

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

// The login screen, presented at launch when the user cannot be logged in automatically.
class UserLoginViewController : public BaseViewController
{
    Q_OBJECT
public:
    explicit UserLoginViewController(QObject* parent = nullptr);
    ~UserLoginViewController() override;

    UserLoginViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(UserLoginViewControllerDelegate* delegate) { m_delegate = delegate; }

protected:
    void loadView() override;

private:
    std::unique_ptr<Ui::UserLoginViewController> ui;
    UserLoginViewControllerDelegate* m_delegate = nullptr;
};
