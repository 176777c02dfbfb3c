/*
 * Declares the cash-out history screen. It loads its Designer layout into `ui` and, on
 * infoFromServer(), starts the exchange-list request, whose callbacks return the result to the
 * base.
 */
#pragma once

#include "ViewControllers/RecordListViewController.h"

#include <memory>

namespace Ui {
class ExchangeListViewController;
}

// The "兑换历史" screen: the user's past cash-outs, newest first.
class ExchangeListViewController : public RecordListViewController
{
    Q_OBJECT
public:
    explicit ExchangeListViewController(QObject* parent = nullptr);
    ~ExchangeListViewController() override;

protected:
    void loadView() override;
    void infoFromServer() override;

private:
    void startRequestExchangeList();
    void requestExchangeListFinish(HttpRequest* request);
    void requestExchangeListFaiure(HttpRequest* request);

    std::unique_ptr<Ui::ExchangeListViewController> ui;
};
