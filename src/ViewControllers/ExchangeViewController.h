#pragma once

#include "ViewControllers/BaseListViewController.h"

#include <memory>

namespace Ui {
class ExchangeViewController;
}

// The "兑换" screen, shown with its title and tab until its list is built.
class ExchangeViewController : public BaseListViewController
{
    Q_OBJECT
public:
    explicit ExchangeViewController(QObject* parent = nullptr);
    ~ExchangeViewController() override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    std::unique_ptr<Ui::ExchangeViewController> ui;
};
