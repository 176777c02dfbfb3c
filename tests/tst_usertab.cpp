// The User tab: the header with and without a user id, the refresh button's three cases, the
// rows hidden until a login, the three rows with what each opens, and the empty-profile alert
// with its two buttons.
#include "Platform/OfferWall/OfferWallServer.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Window.h"
#include "View/TextFlowView.h"
#include "ViewControllers/ExchangeListViewController.h"
#include "ViewControllers/TaskListViewController.h"
#include "ViewControllers/UserInfoViewController.h"
#include "ViewControllers/UserViewController.h"
#include "View/CustomTableCell.h"
#include "ViewControllers/PayInfoViewController.h"
#include "support/AppHarness.h"
#include "support/DevServerProcess.h"
#include "support/ExchangeStage.h"
#include "support/ScreenDriver.h"
#include "support/TestMain.h"
#include "support/TestSettings.h"
#include "support/TestWait.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

namespace {

// Tab indices in the stage's tab bar; "立即设置" moves to kMoreTab.
constexpr int kUserTab = 2;
constexpr int kMoreTab = 3;
// Its request count tells how many logins reached the server.
const QString kLogin = QStringLiteral("queryUserInfo"); // points are bound to the device
// Put into the configuration as AppWallTip; the User tab's one marquee must show it.
const QString kTip = QStringLiteral("欢迎来到用户中心");

ScriptedAnswer userAnswer(const QString& userId, const QJsonObject& profile = {})
{
    QJsonObject record = profile;
    // The id is inserted last, so it replaces any UserId in `profile`; fields with empty values
    // stay in the record.
    record.insert("UserId", userId);
    return ScriptedAnswer::json(TestSettings::envelope(record));
}

} // namespace

// Each test gets a new harness and stage; a test either scripts a login and opens the User tab, or
// runs the whole demo against a separate server process.
class TestUserTab : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AppHarness> m_harness;
    // Built over a reference to the harness, so cleanup destroys it first.
    std::unique_ptr<ExchangeStage> m_stage;

    AppDelegate* app() const { return m_harness->app(); }
    LoopbackAppServer& server() const { return m_harness->server(); }
    NavigationController* userNavigation() const { return m_stage->navigation(kUserTab); }
    // Null when the root of the User tab's stack is not a UserViewController.
    UserViewController* userTab() const { return qobject_cast<UserViewController*>(userNavigation()->rootViewController()); }
    TableView* table() const { return userTab()->baseTableView(); }
    // The header label is found by its object name inside the tab's view.
    QLabel* header() const { return userTab()->view()->findChild<QLabel*>("label1"); }
    QPushButton* refreshButton() const { return userNavigation()->navigationBar()->rightButton(); }

    QJsonObject configuration() const
    {
        QJsonObject configuration = ExchangeStage::configuration("100");
        configuration.insert("AppWallTip", kTip);
        return configuration;
    }

    // Launched with this login answer, on the User tab once the login has been answered.
    void showUserTab(const ScriptedAnswer& login)
    {
        // Every answer is scripted before launch, so the first login already uses them.
        m_harness->answerConfiguration(configuration());
        m_harness->answerLogin(login);
        m_harness->answerAfterLogin();
        m_harness->launch();
        QVERIFY(server().waitForRequestCount(kLogin, 1));
        // The answer has been handled: a success puts the user online, a refusal shows its tip.
        QTRY_VERIFY(AppCore::isUserOnline() || !ScreenDriver::tipsOn(m_harness->window()).isEmpty());
        m_stage->selectTab(kUserTab);
        QVERIFY(userTab()->view()->isVisible());
    }

    QStringList rowTitles() const
    {
        QStringList titles;
        // Only section 0 is read; each row's title comes from its cell's text label.
        for (int row = 0; row < table()->numberOfRowsInSection(0); ++row)
            titles << table()->cellForRowAtIndexPath(IndexPath::forRow(row, 0))->textLabel()->text();
        return titles;
    }

    void clickRow(int row) const { ScreenDriver::clickRow(table(), IndexPath::forRow(row, 0)); }

    // The one alert on show, null when there is none (or more than one).
    static AlertView* shownAlert()
    {
        const QList<AlertView*> alerts = AlertView::visibleAlerts();
        // With none or several alerts it returns null, so a test fails rather than press a button
        // on the wrong alert.
        return alerts.size() == 1 ? alerts.first() : nullptr;
    }

    // The labels of the first row of the list on top of the User tab.
    QString firstRowLabel(int label) const
    {
        auto* list = qobject_cast<BaseListViewController*>(userNavigation()->topViewController());
        // Returns an empty string while the top screen is not a list, is still reloading, or has
        // no content, so QTRY polls until the first row has arrived.
        if (!list || list->isReloading() || list->contentArray().isEmpty())
            return QString();
        auto* cell = qobject_cast<CustomTableCell*>(list->baseTableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
        if (!cell)
            return QString();
        // `label` counts from 1: 1 is label1, 3 is label3.
        const QLabel* labels[] = {cell->label1, cell->label2, cell->label3};
        return labels[label - 1]->text();
    }

    // An offer completed on a simulated wall, credited to this device by the demo server.
    bool completeOffer(int network, const QString& title, int points) const
    {
        bool credited = false;
        // Credit counts only if the callback gets a balance; a callback with no balance, or none
        // within 5000 ms, gives false.
        OfferWallServer::credit(network, AppCore::uniqueDeviceIdentifier(), {title, points}, app(),
                                [&credited](std::optional<std::int32_t> balance) { credited = balance.has_value(); });
        return QTest::qWaitFor([&credited] { return credited; }, 5000);
    }

    // Nothing more reaches the server than it has seen so far.
    int loginsAfterAWhile() const
    {
        // The quiet period gives a stray login time to arrive before the count is read.
        TestWait::quietPeriod(200);
        return server().requestCount(kLogin);
    }

private slots:
    void init()
    {
        m_harness = std::make_unique<AppHarness>();
        m_stage = std::make_unique<ExchangeStage>(*m_harness);
    }

    void cleanup()
    {
        m_stage.reset();
        m_harness.reset();
    }

    void headerAndRows_data()
    {
        QTest::addColumn<ScriptedAnswer>("login");
        QTest::addColumn<QString>("headerText");
        QTest::addColumn<bool>("rowsShown");
        // Online, the header shows the user id; a refused login shows "查询失败" and hides the rows.
        QTest::newRow("online as 10086") << userAnswer("10086") << "10086" << true;
        QTest::newRow("not logged in") << ScriptedAnswer::jsonStatus("0") << "查询失败" << false;
    }

    void headerAndRows()
    {
        QFETCH(ScriptedAnswer, login);
        QFETCH(QString, headerText);
        QFETCH(bool, rowsShown);
        showUserTab(login);
        QCOMPARE(userNavigation()->navigationBar()->titleText(), QString("用户"));
        QCOMPARE(header()->text(), headerText);
        // The header is plain text, so an id is never read as markup.
        QCOMPARE(header()->textFormat(), Qt::PlainText);
        const QList<TextFlowView*> marquees = userTab()->view()->findChildren<TextFlowView*>();
        QCOMPARE(marquees.size(), 1);
        QCOMPARE(marquees.first()->text(), kTip);
        // The refresh button shows whether or not the user is logged in.
        QVERIFY(refreshButton()->isVisible());
        QCOMPARE(table()->isVisible(), rowsShown);
        if (!rowsShown)
            return;
        QCOMPARE(rowTitles(), (QStringList{"兑换历史", "个人资料", "任务记录"}));
        // Each of the three rows has an icon, an empty detail label and a disclosure arrow.
        for (int row = 0; row < 3; ++row) {
            TableViewCell* cell = table()->cellForRowAtIndexPath(IndexPath::forRow(row, 0));
            QVERIFY(!cell->imageView()->pixmap().isNull());
            QCOMPARE(cell->detailTextLabel()->text(), QString());
            QCOMPARE(cell->accessoryType(), TableViewCell::AccessoryType::DisclosureIndicator);
        }
    }

    // The refresh button logs in only while no user id is known or the user is not online; a
    // success shows the id and the rows.
    void refresh_data()
    {
        QTest::addColumn<ScriptedAnswer>("login");
        QTest::addColumn<bool>("forgetUserId");
        QTest::addColumn<bool>("sends");
        QTest::newRow("online with an id: nothing") << userAnswer("10086") << false << false;
        QTest::newRow("not logged in: a login") << ScriptedAnswer::jsonStatus("0") << false << true;
        QTest::newRow("online without an id: a login") << userAnswer("10086") << true << true;
    }

    void refresh()
    {
        QFETCH(ScriptedAnswer, login);
        QFETCH(bool, forgetUserId);
        QFETCH(bool, sends);
        showUserTab(login);
        // The id is cleared while the user stays online; refresh must then log in again.
        if (forgetUserId)
            app()->commonUserInfo()->setCommon_userInfoUserId(QString());
        // A second login would get a new id, 20001, so any request sent by refresh shows in the
        // header.
        m_harness->answerLogin(userAnswer("20001"));

        QTest::mouseClick(refreshButton(), Qt::LeftButton);
        if (!sends) {
            // Only the launch's login has reached the server, and the header keeps the old id.
            QCOMPARE(loginsAfterAWhile(), 1);
            QCOMPARE(header()->text(), QString("10086"));
            return;
        }
        QVERIFY(server().waitForRequestCount(kLogin, 2));
        // The header follows the new login's answer once it is handled, so this polls.
        QTRY_COMPARE(header()->text(), QString("20001"));
        QVERIFY(table()->isVisible());
        QCOMPARE(rowTitles().size(), 3);
    }

    void historyAndTaskRowsPushTheirLists_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("title");
        QTest::newRow("exchange history") << 0 << "兑换历史";
        QTest::newRow("task records") << 2 << "任务记录";
    }

    void historyAndTaskRowsPushTheirLists()
    {
        QFETCH(int, row);
        QFETCH(QString, title);
        showUserTab(userAnswer("10086"));
        clickRow(row);
        ViewController* top = userNavigation()->topViewController();
        // Row 0 pushes the exchange list and row 2 the task list.
        QVERIFY(row == 0 ? qobject_cast<ExchangeListViewController*>(top) != nullptr
                         : qobject_cast<TaskListViewController*>(top) != nullptr);
        QCOMPARE(userNavigation()->navigationBar()->titleText(), title);
        // A pushed screen hides the tab bar, and the tapped row is deselected.
        QVERIFY(m_stage->tabs()->isTabBarHidden());
        QVERIFY(!table()->indexPathForSelectedRow().isValid());

        // The back button pops to the tab's root and shows the tab bar again.
        QTest::mouseClick(userNavigation()->navigationBar()->leftButton(), Qt::LeftButton);
        QCOMPARE(userNavigation()->topViewController(), userTab());
        QVERIFY(!m_stage->tabs()->isTabBarHidden());
    }

    // Any one profile field opens the profile, read-only.
    void profileRowOpensTheReadOnlyForm()
    {
        // One filled field, QQ, is enough for the form to open instead of the alert.
        showUserTab(userAnswer("10086", {{"QQ", "10001"}}));
        clickRow(1);
        auto* form = qobject_cast<UserInfoViewController*>(userNavigation()->topViewController());
        QVERIFY(form != nullptr);
        QVERIFY(form->isDisableEdit());
        QCOMPARE(userNavigation()->navigationBar()->titleText(), QString("个人资料"));
        // Read-only mode hides the form's right bar button.
        QVERIFY(!userNavigation()->navigationBar()->rightButton()->isVisible());
        QVERIFY(m_stage->tabs()->isTabBarHidden());
        QCOMPARE(AlertView::visibleAlerts().size(), 0);
        const QList<QLineEdit*> fields = form->view()->findChildren<QLineEdit*>("textField1");
        // All five fields named textField1 are present, and each is disabled.
        QCOMPARE(fields.size(), 5);
        QVERIFY(std::none_of(fields.begin(), fields.end(), [](QLineEdit* field) { return field->isEnabled(); }));
    }

    void emptyProfileAlert_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("selectedTab");
        QTest::newRow("稍后再说") << 0 << kUserTab;
        QTest::newRow("立即设置") << 1 << kMoreTab;
    }

    // Every profile field empty (blank ones are absent from the answer): the alert instead of
    // the form; "立即设置" leads to the More tab and leaves this tab's stack as it was.
    void emptyProfileAlert()
    {
        QFETCH(int, button);
        QFETCH(int, selectedTab);
        // Both fields sent are empty strings and no other field is filled, so the profile counts
        // as empty.
        showUserTab(userAnswer("10086", {{"NickName", ""}, {"Phone", ""}}));
        clickRow(1);
        AlertView* alert = shownAlert();
        QVERIFY(alert != nullptr);
        QCOMPARE(alert->tag(), 1000);
        QCOMPARE(alert->title(), QString("暂没有资料哦，是否立即设置"));
        QCOMPARE(alert->message(), QString());
        QCOMPARE(alert->numberOfButtons(), 2);
        QCOMPARE(alert->cancelButtonIndex(), 0);
        QCOMPARE(alert->buttonTitleAtIndex(0), QString("稍后再说"));
        QCOMPARE(alert->buttonTitleAtIndex(1), QString("立即设置"));
        // The alert comes instead of a push; the stack is left as it was.
        QCOMPARE(userNavigation()->topViewController(), userTab());

        QTest::mouseClick(alert->buttonAtIndex(button), Qt::LeftButton);
        // Polls: the alert may close after the click returns.
        QTRY_VERIFY(AlertView::visibleAlerts().isEmpty());
        QCOMPARE(m_stage->tabs()->selectedIndex(), selectedTab);
        // Either button leaves the User tab's stack at its root alone.
        QCOMPARE(userNavigation()->viewControllers(), QList<ViewController*>{userTab()});
        QVERIFY(!m_stage->tabs()->isTabBarHidden());
        // Going back to the User tab shows its table and root again.
        m_stage->selectTab(kUserTab);
        QVERIFY(table()->isVisible());
        QCOMPARE(userNavigation()->topViewController(), userTab());
    }

    // The demo's road against the demo app server: an offer completed on a wall and a cash-out
    // show first in the task records and the exchange history opened from this tab; a pull
    // brings the next offer.
    void recordsAgainstTheDevServer()
    {
        QProcess devServer;
        const QString baseUrl = DevServerProcess::start(devServer);
        // An empty base URL means the server did not start; its standard error goes into the
        // failure message.
        QVERIFY2(!baseUrl.isEmpty(), qPrintable(devServer.readAllStandardError()));
        // Set before launch, so every request the app makes goes to the dev server.
        m_harness->settings().defaultServerUrl = baseUrl;
        m_harness->launch();
        QTRY_VERIFY_WITH_TIMEOUT(AppCore::isUserOnline(), 5000);
        // Crediting happens on the server; the app sees the new balance only after the point query
        // that follows.
        QVERIFY(completeOffer(7, "试玩「演示一」", 55));
        app()->startAsynchronousQueryPointInfo();
        QTRY_VERIFY_WITH_TIMEOUT(AppCore::currentUserPoint() >= 100, 5000);

        m_stage->selectTab(1);
        PayInfoViewController* form = m_stage->openForm(0, 0);
        QVERIFY(form != nullptr);
        // The account goes into both account fields, the second being its repeat.
        ScreenDriver::typeInto(ExchangeStage::field(form, "accountTextField"), "demo@alipay.cn");
        ScreenDriver::typeInto(ExchangeStage::field(form, "accountTextField2"), "demo@alipay.cn");
        ScreenDriver::typeInto(ExchangeStage::field(form, "nameTextField"), "赵六");
        QTest::mouseClick(ExchangeStage::submitButton(form), Qt::LeftButton);
        // The exchange is done once the form's only tip is "兑换成功".
        QTRY_COMPARE_WITH_TIMEOUT(ScreenDriver::tipsOn(form->view()), QStringList{"兑换成功"}, 5000);

        m_stage->selectTab(kUserTab);
        // The header shows whatever id the dev server gave this device.
        QCOMPARE(header()->text(), app()->commonUserInfo()->common_userInfoUserId());
        clickRow(2);
        // The task list fills asynchronously; its first row is the offer just credited, prefixed
        // with its network.
        QTRY_COMPARE_WITH_TIMEOUT(firstRowLabel(1), QString("[万普世纪]试玩「演示一」"), 5000);
        QCOMPARE(firstRowLabel(3), QString("奖励：55金币"));

        QVERIFY(completeOffer(3, "注册「演示二」", 20));
        auto* tasks = qobject_cast<TaskListViewController*>(userNavigation()->topViewController());
        QVERIFY(tasks != nullptr);
        // Triggers the list's pull-to-refresh reload directly, so the second offer appears on top.
        tasks->startEGOReloading();
        QTRY_COMPARE_WITH_TIMEOUT(firstRowLabel(1), QString("[力美]注册「演示二」"), 5000);
        QCOMPARE(tasks->contentArray().size(), 5);

        // Back to the tab's root, then the exchange history, whose first row is the cash-out just
        // made.
        QTest::mouseClick(userNavigation()->navigationBar()->leftButton(), Qt::LeftButton);
        clickRow(0);
        QTRY_COMPARE_WITH_TIMEOUT(firstRowLabel(1), QString("支付宝兑现1元"), 5000);
        QCOMPARE(firstRowLabel(3), QString("账号：demo@alipay.cn"));

        // The app quits first; then the server process is stopped and must exit within 3000 ms.
        m_harness->quit();
        devServer.terminate();
        QVERIFY(devServer.waitForFinished(3000));
    }
};

TASKWALL_TEST_MAIN(TestUserTab)
#include "tst_usertab.moc"
