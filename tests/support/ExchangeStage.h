#pragma once

#include "support/TabStage.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

class ExchangeViewController;
class NavigationController;
class PayInfoViewController;
class QLabel;
class QLineEdit;
class QPushButton;
class TableView;
class TableViewCell;

// The launched application with the user system on, driven on its Exchange tab and cash-out
// form as a user drives them: tabs and rows are clicked, the form's fields found.
class ExchangeStage : public TabStage
{
public:
    using TabStage::TabStage;

    // The configuration of a launch: user system on, points bound to the device (so the
    // device logs in by itself), the unit "金币", the given scale, exchange-all as asked.
    static QJsonObject configuration(const QString& scale, bool exchangeAll = true);
    // A login answer for user "42" with stored Alipay details.
    static ScriptedAnswer loginAnswer(const QString& payAccount = QStringLiteral("pay@example.com"),
                                      const QString& payName = QStringLiteral("张三"));

    // Launches and waits until the login has put the user online. False when it did not.
    bool launchOnline(const QJsonObject& configuration, const ScriptedAnswer& login = loginAnswer());

    NavigationController* exchangeNavigation() const;
    ExchangeViewController* exchange() const;
    TableView* table() const;
    QLabel* headerLabel() const;
    // The cell shown for the row, null when none is.
    TableViewCell* cell(int section, int row) const;
    // The titles or details of section 0's rows.
    QStringList optionTitles() const;
    QStringList optionDetails() const;

    void clickRow(int section, int row) const;
    // The cash-out form on top of the Exchange tab's navigation, if it is there.
    PayInfoViewController* form() const;
    // Picks the row and returns the form it opened (null when none opened).
    PayInfoViewController* openForm(int section, int row) const;

    static QLineEdit* field(PayInfoViewController* form, const char* name);
    static QPushButton* submitButton(PayInfoViewController* form);
};
