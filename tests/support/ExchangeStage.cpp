/*
 * Gives a test the Exchange tab of a launched application. Configuration and login answers are
 * scripted on the harness, launchOnline launches and waits, and the accessors walk from the tab's
 * navigation controller to its table, cells and the cash-out form, finding widgets by object name.
 * exchange() and form() return null when the navigation controller or the controller type is not
 * there. table(), headerLabel(), cell() and the option lists require exchange() to be non-null.
 */
#include "support/ExchangeStage.h"

#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "ViewControllers/ExchangeViewController.h"
#include "ViewControllers/PayInfoViewController.h"
#include "support/ScreenDriver.h"
#include "support/TestSettings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// The tab index that exchangeNavigation passes to navigation.
constexpr int kExchangeTab = 1;
} // namespace

QJsonObject ExchangeStage::configuration(const QString& scale, bool exchangeAll)
{
    return {
        {"isUseServer", "1"},
        {"isUnKeepPoint", "1"},
        {"PointUnit", "金币"},
        {"MoneyScale", scale},
        {"isExchangeAll", exchangeAll ? "1" : "0"},
    };
}

ScriptedAnswer ExchangeStage::loginAnswer(const QString& payAccount, const QString& payName)
{
    const QJsonObject user{{"UserId", "42"}, {"PayAccount", payAccount}, {"UserName", payName}};
    return ScriptedAnswer::json(TestSettings::envelope(user));
}

bool ExchangeStage::launchOnline(const QJsonObject& configuration, const ScriptedAnswer& login)
{
    // The answers are set before launch so that the launch's requests find them.
    m_harness.answerConfiguration(configuration);
    m_harness.answerLogin(login);
    m_harness.answerAfterLogin();
    m_harness.launch();
    // Waits up to 5 s for the login to set the online flag on the common user info.
    return QTest::qWaitFor([this] { return m_harness.app()->commonUserInfo()->common_userIsOnlineStatus(); }, 5000);
}

NavigationController* ExchangeStage::exchangeNavigation() const
{
    return navigation(kExchangeTab);
}

ExchangeViewController* ExchangeStage::exchange() const
{
    NavigationController* navigation = exchangeNavigation();
    // qobject_cast yields null when the root controller is not the Exchange screen.
    return navigation ? qobject_cast<ExchangeViewController*>(navigation->rootViewController()) : nullptr;
}

TableView* ExchangeStage::table() const
{
    return exchange()->view()->findChild<TableView*>("baseTableView");
}

QLabel* ExchangeStage::headerLabel() const
{
    return exchange()->view()->findChild<QLabel*>("label1");
}

TableViewCell* ExchangeStage::cell(int section, int row) const
{
    return table()->cellForRowAtIndexPath(IndexPath::forRow(row, section));
}

QStringList ExchangeStage::optionTitles() const
{
    QStringList titles;
    // Each row of section 0 needs a shown cell, since its label is read without a null check.
    for (int row = 0; row < table()->numberOfRowsInSection(0); ++row)
        titles << cell(0, row)->textLabel()->text();
    return titles;
}

QStringList ExchangeStage::optionDetails() const
{
    QStringList details;
    for (int row = 0; row < table()->numberOfRowsInSection(0); ++row)
        details << cell(0, row)->detailTextLabel()->text();
    return details;
}

void ExchangeStage::clickRow(int section, int row) const
{
    ScreenDriver::clickRow(table(), IndexPath::forRow(row, section));
}

PayInfoViewController* ExchangeStage::form() const
{
    NavigationController* navigation = exchangeNavigation();
    // The form is the top controller, so this is null whenever something else is on top, such as
    // the Exchange screen itself before any row opened a form.
    return navigation ? qobject_cast<PayInfoViewController*>(navigation->topViewController()) : nullptr;
}

PayInfoViewController* ExchangeStage::openForm(int section, int row) const
{
    // The form is read right after the click, so only a form pushed during the click itself is
    // found.
    clickRow(section, row);
    return form();
}

QLineEdit* ExchangeStage::field(PayInfoViewController* form, const char* name)
{
    // Searches all descendants of the form's view by object name; null when no such line edit
    // exists.
    return form->view()->findChild<QLineEdit*>(QLatin1String(name));
}

QPushButton* ExchangeStage::submitButton(PayInfoViewController* form)
{
    return form->view()->findChild<QPushButton*>("applyBtn");
}
