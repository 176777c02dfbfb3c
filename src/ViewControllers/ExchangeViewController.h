#pragma once

#include "Platform/UI/ViewController.h"

#include <memory>

namespace Ui {
class ExchangeViewController;
}

// The "兑换" screen, shown with its title and tab until its list is built.
class ExchangeViewController : public ViewController
{
    Q_OBJECT
public:
    explicit ExchangeViewController(QObject* parent = nullptr);
    ~ExchangeViewController() override;

protected:
    void loadView() override;

private:
    std::unique_ptr<Ui::ExchangeViewController> ui;
};
