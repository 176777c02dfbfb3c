#pragma once

#include "ViewControllers/BaseListViewController.h"

#include <memory>

namespace Ui {
class UserViewController;
}

// The "用户" screen, shown with its title and tab until its list is built.
class UserViewController : public BaseListViewController
{
    Q_OBJECT
public:
    explicit UserViewController(QObject* parent = nullptr);
    ~UserViewController() override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    std::unique_ptr<Ui::UserViewController> ui;
};
