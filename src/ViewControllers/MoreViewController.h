#pragma once

#include "ViewControllers/BaseListViewController.h"

#include <memory>

namespace Ui {
class MoreViewController;
}

// The "更多" screen, shown with its title and tab until its list is built.
class MoreViewController : public BaseListViewController
{
    Q_OBJECT
public:
    explicit MoreViewController(QObject* parent = nullptr);
    ~MoreViewController() override;

protected:
    void loadView() override;

private:
    std::unique_ptr<Ui::MoreViewController> ui;
};
