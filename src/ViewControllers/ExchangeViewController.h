#pragma once

#include "ViewControllers/BaseListViewController.h"

#include <QVariantMap>

#include <memory>

namespace Ui {
class ExchangeViewController;
}

class ResultInfoClass;

// The "兑换" tab: the amounts that can be paid out to Alipay, the user's total in the header,
// and the way into the cash-out form for an amount the total covers.
//
// Its rows are four options (QVariantMap with the keys below), ascending by amount: 1, 20, 50
// and 100 yuan; the first one's amount is set with the stepper on its row (1 to 99). An
// option costs its amount times the integer value of the point scale. While the exchange-all
// flag is up, a second section offers the whole total at the scale's decimal value.
class ExchangeViewController : public BaseListViewController
{
    Q_OBJECT
public:
    static const QString exchangeNameDicKey;   // the row title, text
    static const QString exchangeTypeDicKey;   // the amount in yuan, int
    static const QString exchangePointDicKey;  // the points it costs, qint64

    explicit ExchangeViewController(QObject* parent = nullptr);
    ~ExchangeViewController() override;

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    qreal heightForFooterInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void loginStatusChanged(bool loggedIn) override;

private:
    void refreshPoint();
    void stepperValueChanged(double value);
    void selectOption(int row);
    void selectExchangeAll();
    void showShortOfPointsTip();
    void openPayInfo(const ResultInfoClass& record);

    std::unique_ptr<Ui::ExchangeViewController> ui;
};
