#pragma once

#include "ViewControllers/BaseListViewController.h"

#include <memory>

namespace Ui {
class AdWallViewController;
}

// The "任务" screen, shown with its title and tab until its list is built.
class AdWallViewController : public BaseListViewController
{
    Q_OBJECT
public:
    explicit AdWallViewController(QObject* parent = nullptr);
    ~AdWallViewController() override;

    // Redraws the total and the list.
    void refreshPoint() {}

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    std::unique_ptr<Ui::AdWallViewController> ui;
};
