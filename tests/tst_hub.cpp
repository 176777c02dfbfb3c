// The Task screen: titles, the rows of the enabled networks in the configured order, balances
// and the total, the screen while nobody is logged in, the bar buttons, and the demo flow
// against the dev server.
#include "General/Localized.h"
#include "General/NetworkTable.h"
#include "Platform/OfferWall/OfferWallView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Window.h"
#include "View/TextFlowView.h"
#include "ViewControllers/AdWallViewController.h"
#include "ViewControllers/HelpInfoViewController.h"
#include "support/AppHarness.h"
#include "support/HubDriver.h"
#include "General/MonotonicClock.h"
#include "support/DevServerProcess.h"
#include "support/TestMain.h"
#include "support/TestSettings.h"
#include "support/TestWait.h"

#include <QJsonArray>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Maps network indexes to their localized built-in names, in the given order and with repeats
// kept, as rowOrder's "3&1&3" row needs.
QStringList builtInNames(const QList<int>& networks)
{
    QStringList names;
    for (const int network : networks)
        names.append(localized(NetworkTable::byIndex(network)->name));
    return names;
}

// Builds the queryPointInfo answer: the total and spent points plus one item per network, wrapped
// in TestSettings::envelope.
QJsonObject pointAnswer(const QString& total, const QString& spent, const QJsonArray& items)
{
    return TestSettings::envelope({{"TotalPoint", total}, {"SpendPoint", spent}, {"PointInfo", items}});
}

// One per-network entry, with the network named the way the server names it and its points given
// as a string.
QJsonObject pointItem(const QString& adType, const QString& points)
{
    return {{"AdType", adType}, {"AdPoint", points}};
}

// The configuration that makes the device log in by itself, with the user system on.
const QJsonObject kDeviceLogin{{"isUseServer", "1"}, {"isUnKeepPoint", "1"}};

} // namespace

class TestHub : public QObject
{
    Q_OBJECT

private:
    // Recreated for every test; the driver is built on it.
    std::unique_ptr<AppHarness> m_harness;
    // Holds a reference to *m_harness, which is why cleanup resets the driver before the harness.
    std::unique_ptr<HubDriver> m_driver;

    // True when the launch put the hub on screen.
    bool launch(const QJsonObject& configuration)
    {
        // The configuration answer has to be in place before launch so the app can receive it
        // while starting.
        m_harness->answerConfiguration(configuration);
        m_harness->launch();
        return m_driver->hub() != nullptr;
    }
    // Dereferences hub() without a check, so it may only be called after a launch that put the hub
    // on screen.
    NavigationBar* navigationBar() const { return m_driver->hub()->navigationController()->navigationBar(); }

private slots:
    void init()
    {
        prepareHubTestProcess();
        m_harness = std::make_unique<AppHarness>();
        m_driver = std::make_unique<HubDriver>(*m_harness);
    }

    void cleanup()
    {
        m_driver.reset();
        m_harness.reset();
    }

    void titlesButtonsAndMarquee_data()
    {
        QTest::addColumn<QJsonObject>("configuration");
        QTest::addColumn<QString>("navigationTitle");
        // Without UserTitle the navigation title falls back to "任务"; a UserTitle holding markup is
        // shown literally.
        QTest::newRow("no user title") << QJsonObject{} << "任务";
        QTest::newRow("user title") << QJsonObject{{"UserTitle", "<b>赚金币</b>"}} << "<b>赚金币</b>";
    }
    void titlesButtonsAndMarquee()
    {
        QFETCH(QJsonObject, configuration);
        QFETCH(QString, navigationTitle);
        configuration.insert("AppWallTip", "完成任务领金币");
        QVERIFY(launch(configuration));
        AdWallViewController* hub = m_driver->hub();
        QCOMPARE(hub->tabBarItem().title, QStringLiteral("任务"));
        QCOMPARE(hub->tabBarItem().imageName, QStringLiteral("tab1.png"));
        QCOMPARE(navigationBar()->titleText(), navigationTitle);
        // PlainText means a title such as "<b>赚金币</b>" shows its tags as text instead of rendering
        // them.
        QCOMPARE(navigationBar()->titleLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(navigationBar()->leftButton()->text(), QStringLiteral("帮助"));
        QVERIFY(hub->navigationItem()->rightBarButtonItem()->isSystemItem());
        // The right bar button is the system Refresh item; refreshButton clicks it.
        QCOMPARE(hub->navigationItem()->rightBarButtonItem()->systemItem(), BarButtonItem::SystemItem::Refresh);
        // The marquee is the TextFlowView child of the hub's view, and it carries AppWallTip.
        const TextFlowView* marquee = hub->view()->findChild<TextFlowView*>();
        QVERIFY(marquee != nullptr);
        QCOMPARE(marquee->text(), QStringLiteral("完成任务领金币"));
    }

    void rowOrder_data()
    {
        QTest::addColumn<QVariant>("sortType"); // invalid: no "SortType" at all
        QTest::addColumn<QList<int>>("enabled");
        QTest::addColumn<QList<int>>("listed");
        const QList<int> oneTwoThree{1, 2, 3};
        // Worked orders: "3&1&3" lists 3, 1, 3 with repeats kept; " 2 & 4 " is trimmed, and the
        // enabled network 6 is left out because no token names it.
        QTest::newRow("repeated token") << QVariant("3&1&3") << QList<int>{1, 3} << QList<int>{3, 1, 3};
        QTest::newRow("blanks around the tokens") << QVariant(" 2 & 4 ") << QList<int>{2, 4, 6} << QList<int>{2, 4};
        QTest::newRow("empty token") << QVariant("2&&4") << QList<int>{2, 4, 6} << QList<int>{2, 4};
        // "+4x&002abc" is read as 4 then 2: a leading sign, leading zeros and trailing text are
        // all accepted around the number.
        QTest::newRow("sign, zeros and trailing text") << QVariant("+4x&002abc") << QList<int>{2, 4, 6} << QList<int>{4, 2};
        QTest::newRow("an enabled network no token names is left out") << QVariant("2") << oneTwoThree << QList<int>{2};
        // When no token names an enabled network (0, 24 and -1 are out of range; 5 is disabled),
        // the list falls back to every enabled network in index order.
        QTest::newRow("only disabled, unknown and non-numeric tokens")
            << QVariant("5&24&0&-1&abc& &x3") << oneTwoThree << oneTwoThree;
        QTest::newRow("empty") << QVariant("") << oneTwoThree << oneTwoThree;
        QTest::newRow("blank") << QVariant(" \t\n ") << oneTwoThree << oneTwoThree;
        // An absent SortType behaves like an empty or blank one.
        QTest::newRow("absent") << QVariant() << oneTwoThree << oneTwoThree;
        QList<int> all;
        for (int network = 1; network <= 23; ++network)
            all.append(network);
        QTest::newRow("every network, index order") << QVariant() << all << all;
    }
    void rowOrder()
    {
        QFETCH(QVariant, sortType);
        QFETCH(QList<int>, enabled);
        QFETCH(QList<int>, listed);
        QJsonObject configuration = HubConfig::onlyEnabled(enabled);
        // Only valid variants insert the key, so the "absent" row tests a missing key, not an
        // empty string.
        if (sortType.isValid())
            configuration.insert("SortType", sortType.toString());
        QVERIFY(launch(configuration));
        QCOMPARE(m_driver->titles(), builtInNames(listed));
    }

    void disableValues_data()
    {
        QTest::addColumn<QString>("disable");
        QTest::addColumn<bool>("listed");
        // Only the exact string "1" hides network 2; " 1", "1 ", "0", a word or an empty string
        // leave it listed, so no trimming takes place.
        QTest::newRow("1") << "1" << false;
        QTest::newRow("blank and 1") << " 1" << true;
        QTest::newRow("1 and blank") << "1 " << true;
        QTest::newRow("0") << "0" << true;
        QTest::newRow("word") << "yes" << true;
        QTest::newRow("empty") << "" << true;
    }
    void disableValues()
    {
        QFETCH(QString, disable);
        QFETCH(bool, listed);
        QJsonObject configuration = HubConfig::onlyEnabled({1, 2});
        configuration.insert("DomenDisable", disable);
        QVERIFY(launch(configuration));
        QCOMPARE(m_driver->titles(), builtInNames(listed ? QList<int>{1, 2} : QList<int>{1}));
    }

    // A configured name changes the row's title, never how the server names the network.
    void configuredNameIsOnlyATitle()
    {
        // The server's items: "<b>我的有米</b>" with 70, "有米" with 30 and "多盟" with 20. Network 1's
        // row shows 30, so the item named after the configured title is ignored and the built-in
        // server name counts.
        m_harness->server().setAnswer("queryPointInfo",
                                      ScriptedAnswer::json(pointAnswer("50", "0",
                                                                       {pointItem("<b>我的有米</b>", "70"),
                                                                        pointItem("有米", "30"), pointItem("多盟", "20")})));
        // An empty DomenName keeps network 2's built-in name "多盟".
        QVERIFY(launch(HubConfig::merged({HubConfig::onlyEnabled({1, 2}), {{"YoumiName", "<b>我的有米</b>"}, {"DomenName", ""}}})));
        QCOMPARE(m_driver->titles(), (QStringList{"<b>我的有米</b>", "多盟"}));
        QCOMPARE(m_driver->cellAt(0)->textLabel()->textFormat(), Qt::PlainText);
        // The header shows TotalPoint followed by the default unit "金币".
        QTRY_COMPARE(m_driver->headerText(), QStringLiteral("50金币"));
        QCOMPARE(m_driver->details(), (QStringList{"合计：30", "合计：20"}));
    }

    void cellsShowEachBalance()
    {
        m_harness->server().setAnswer(
            "queryPointInfo", ScriptedAnswer::json(pointAnswer("125", "0", {pointItem("多盟", "-5"), pointItem("巨掌", "130")})));
        QVERIFY(launch(HubConfig::merged({HubConfig::onlyEnabled({2, 7, 23}), {{"PointUnit", "积分"}}})));
        QTRY_COMPARE(m_driver->headerText(), QStringLiteral("125积分"));
        QCOMPARE(m_driver->details(), (QStringList{"合计：-5", "合计：0", "合计：130"}));
        TableViewCell* cell = m_driver->cellAt(0);
        QVERIFY(!cell->imageView()->pixmap().isNull());
        QCOMPARE(cell->accessoryType(), TableViewCell::AccessoryType::DisclosureIndicator);
        QCOMPARE(cell->reuseIdentifier(), QStringLiteral("CellIndent"));
        QCOMPARE(m_driver->hub()->adPointWithKey(2), -5);
        // An index past 23 yields 0.
        QCOMPARE(m_driver->hub()->adPointWithKey(24), 0);
    }

    // A server figure that disagrees with the local total is kept without a redraw.
    void disagreeingAnswerIsNotDrawn()
    {
        m_harness->server().setAnswer("queryPointInfo",
                                      ScriptedAnswer::json(pointAnswer("999", "0", {pointItem("多盟", "20")})));
        QVERIFY(launch(HubConfig::onlyEnabled({2})));
        QVERIFY(m_harness->server().waitForRequestCount("queryPointInfo", 1, 3000));
        // The server's item still reaches the ledger. Since its TotalPoint of 999 differs from the
        // item sum of 20, the header and rows keep showing 0.
        QTRY_COMPARE(m_harness->app()->ledger().balance(Network::Domen), 20u);
        QCOMPARE(m_driver->headerText(), QStringLiteral("0金币"));
        QCOMPARE(m_driver->details(), QStringList{"合计：0"});
    }

    void hiddenBalances()
    {
        m_harness->server().setAnswer("queryPointInfo", ScriptedAnswer::json(pointAnswer("20", "0", {pointItem("多盟", "20")})));
        // isHidePoint "1" keeps the titles and the header total but blanks every row's detail.
        QVERIFY(launch(HubConfig::merged({HubConfig::onlyEnabled({1, 2}), {{"isHidePoint", "1"}}})));
        QTRY_COMPARE(m_driver->headerText(), QStringLiteral("20金币"));
        QCOMPARE(m_driver->titles(), builtInNames({1, 2}));
        QCOMPARE(m_driver->details(), (QStringList{"", ""}));
    }

    void offlineUntilTheLogin()
    {
        m_harness->server().setAnswer("queryPointInfo", ScriptedAnswer::json(pointAnswer("20", "0", {pointItem("多盟", "20")})));
        // The login answer comes late, but well within the time-out, even on a loaded machine.
        m_harness->settings().requestTimeoutSeconds = 3.0;
        m_harness->answerLogin(ScriptedAnswer::json(QByteArray(R"({"status":"1","UserId":"7"})")).withDelay(150));
        QVERIFY(launch(HubConfig::merged({HubConfig::onlyEnabled({1, 2}), kDeviceLogin})));
        // Before the delayed login succeeds, the header reads "查询失败", the table is hidden and no
        // point query has been sent.
        QCOMPARE(m_driver->headerText(), QStringLiteral("查询失败"));
        QVERIFY(m_driver->table()->isHidden());
        QCOMPARE(m_harness->server().requestCount("queryPointInfo"), 0);

        // Once the 150 ms login answer arrives, exactly one point query goes out and the table
        // appears with the balances.
        QTRY_COMPARE(m_driver->headerText(), QStringLiteral("20金币"));
        QVERIFY(m_driver->table()->isVisible());
        QCOMPARE(m_harness->server().requestCount("queryPointInfo"), 1);
        QCOMPARE(m_driver->details(), (QStringList{"合计：0", "合计：20"}));
    }

    void refreshButton_data()
    {
        QTest::addColumn<bool>("online");
        QTest::newRow("online") << true;
        QTest::newRow("offline") << false;
    }
    void refreshButton()
    {
        QFETCH(bool, online);
        // With no minimum interval, the click below can send a query right after the launch's own
        // query.
        m_harness->settings().pointQueryMinIntervalMs = 0;
        m_harness->answerLogin(ScriptedAnswer::neverAnswer());
        // The login never answers, so the offline row stays logged out for the whole test while
        // the online row queries straight away.
        QVERIFY(launch(online ? QJsonObject{} : kDeviceLogin));
        if (online)
            QVERIFY(m_harness->server().waitForRequestCount("queryPointInfo", 1, 3000));
        const int before = m_harness->server().requestCount("queryPointInfo");

        QTest::mouseClick(navigationBar()->rightButton(), Qt::LeftButton);
        if (online) {
            QVERIFY(m_harness->server().waitForRequestCount("queryPointInfo", before + 1, 3000));
            QCOMPARE(m_driver->headerText(), QStringLiteral("0金币"));
        } else {
            TestWait::quietPeriod(200);
            // A click while logged out sends nothing and leaves the failure header and the hidden
            // table in place.
            QCOMPARE(m_harness->server().requestCount("queryPointInfo"), 0);
            QCOMPARE(m_driver->headerText(), QStringLiteral("查询失败"));
            QVERIFY(m_driver->table()->isHidden());
        }
    }

    void helpButtonPushesTheHelpPage()
    {
        const QString base = m_harness->server().baseUrl() + "/app";
        m_harness->server().servePage("/app/about.php", "<html><body>帮助</body></html>");
        m_harness->answerLogin(ScriptedAnswer::neverAnswer());
        // The ServerUrl carries an "/app" path; the help page URL must be that base plus
        // "/about.php".
        QVERIFY(launch(HubConfig::merged({kDeviceLogin, {{"ServerUrl", base}}})));
        auto* tabs = qobject_cast<TabBarController*>(m_harness->window()->rootViewController());
        QVERIFY(tabs != nullptr);
        NavigationController* navigation = m_driver->hub()->navigationController();

        QTest::mouseClick(navigationBar()->leftButton(), Qt::LeftButton);
        auto* help = qobject_cast<HelpInfoViewController*>(navigation->topViewController());
        QVERIFY(help != nullptr);
        QCOMPARE(help->strTitle(), QStringLiteral("使用帮助"));
        QCOMPARE(help->strUrl(), base + "/about.php");
        QCOMPARE(navigationBar()->titleText(), QStringLiteral("使用帮助"));
        QVERIFY(help->hidesBottomBarWhenPushed());
        // Pushing the help page hides the tab bar, as hidesBottomBarWhenPushed asks.
        QVERIFY(tabs->isTabBarHidden());
    }

    void openerNames_data()
    {
        QTest::addColumn<int>("network");
        QTest::addColumn<QString>("opener");
        // Worked mapping: the suffix letter is 'A' + index − 1, so 1 gives A, 13 gives M and 23
        // gives W; indexes outside 1–23 (0, 24, −2) fall back to "showGetAdPointA".
        QTest::newRow("1") << 1 << "showGetAdPointA";
        QTest::newRow("2") << 2 << "showGetAdPointB";
        QTest::newRow("13") << 13 << "showGetAdPointM";
        QTest::newRow("23") << 23 << "showGetAdPointW";
        QTest::newRow("0") << 0 << "showGetAdPointA";
        QTest::newRow("24") << 24 << "showGetAdPointA";
        QTest::newRow("-2") << -2 << "showGetAdPointA";
    }
    void openerNames()
    {
        QFETCH(int, network);
        QFETCH(QString, opener);
        QCOMPARE(AdWallViewController::adFunctionWithKey(network), opener);
    }

    // Tapping a row opens that network's wall; the selection does not stay.
    void tapOpensTheWallOfTheRow_data()
    {
        QTest::addColumn<int>("network");
        QTest::newRow("first network") << 1;
        QTest::newRow("last network") << 23;
    }
    void tapOpensTheWallOfTheRow()
    {
        QFETCH(int, network);
        // The keys are split on the configured separator "|", so network 1 gets two keys and
        // network 23 gets one.
        QVERIFY(launch(HubConfig::merged({HubConfig::onlyEnabled({1, 23}), HubConfig::key(1, "k0|k1"),
                                          HubConfig::key(23, "k0"), {{"Separated", "|"}}})));
        m_driver->tapNetwork(network);
        QTRY_VERIFY(m_driver->visibleWall() != nullptr);
        QCOMPARE(m_driver->visibleWall()->network(), network);
        // No row stays selected after the tap.
        QVERIFY(!m_driver->table()->indexPathForSelectedRow().isValid());
    }

    // The run command's flow: the dev server's 23 networks, a reporting network's offer raising
    // its row at once, another's raising it with the next point answer.
    void demoFlowAgainstTheDevServer()
    {
        QProcess server;
        const QString baseUrl = DevServerProcess::start(server);
        // An empty base URL means the dev server did not start; its stderr becomes the failure
        // message.
        QVERIFY2(!baseUrl.isEmpty(), server.readAllStandardError().constData());
        m_harness->settings().defaultServerUrl = baseUrl;
        // The point query's clock stands still unless the test moves it, so only the refresh
        // below can bring the server's next answer.
        qint64 now = 1000000;
        // The lambda reads now by reference, so the "now += 6000" below moves the clock the app
        // sees.
        MonotonicClock::setNowForTesting([&now] { return now; });
        // Restores the real clock even when a check fails and returns early.
        const auto restoreClock = qScopeGuard([] { MonotonicClock::setNowForTesting({}); });
        m_harness->launch();

        QList<int> all;
        for (int network = 1; network <= 23; ++network)
            all.append(network);
        QTRY_COMPARE(m_driver->titles(), builtInNames(all));
        QTRY_VERIFY(m_driver->headerText().endsWith("金币"));
        // The header reads the total followed by the two-character unit "金币", e.g. "120金币" gives
        // 120.
        const auto total = [this] { return m_driver->headerText().chopped(2).toInt(); };
        const auto balance = [this](int network) {
            // A row's detail reads "合计：" followed by the balance; stripping the prefix leaves the
            // number.
            return m_driver->detailOfNetwork(network).remove(QStringLiteral("合计：")).toInt();
        };
        // The demo user starts with points on a few networks; they come with the first answer.
        QTRY_VERIFY(total() > 0);
        // The header total must match the user's points held by AppCore.
        QCOMPARE(total(), int(AppCore::currentUserPoint()));
        const int totalBefore = total();
        const int wapsBefore = balance(7);
        const int domenBefore = balance(2);

        // Network 7's library reports the new balance itself.
        m_driver->tapNetwork(7);
        QTRY_VERIFY(m_driver->visibleWall() != nullptr);
        OfferWallView* wall = m_driver->visibleWall();
        QTest::mouseClick(wall->findChild<QPushButton*>("offerWallCompleteButton0"), Qt::LeftButton);
        const int offer = OfferWallView::demoOffers().at(0).points;
        QTRY_COMPARE(total(), totalBefore + offer);
        QTest::mouseClick(wall->findChild<QPushButton*>("offerWallCloseButton"), Qt::LeftButton);
        QTRY_VERIFY(m_driver->visibleWall() == nullptr);
        // Network 7's row has already risen by the offer once the wall is closed, with no new
        // point query.
        QCOMPARE(balance(7), wapsBefore + offer);

        // Network 2's balance comes with the server's next point answer.
        m_driver->tapNetwork(2);
        QTRY_VERIFY(m_driver->visibleWall() != nullptr);
        wall = m_driver->visibleWall();
        QTest::mouseClick(wall->findChild<QPushButton*>("offerWallCompleteButton1"), Qt::LeftButton);
        const int secondOffer = OfferWallView::demoOffers().at(1).points;
        QTRY_VERIFY(wall->statusText().contains(QString::number(secondOffer)));
        QTest::mouseClick(wall->findChild<QPushButton*>("offerWallCloseButton"), Qt::LeftButton);
        QTRY_VERIFY(m_driver->visibleWall() == nullptr);
        // Network 2's row is unchanged until the server's next point answer arrives.
        QCOMPARE(balance(2), domenBefore);
        // Moving the clock on by 6000 ms lets the refresh click below send a new point query.
        now += 6000;
        QTest::mouseClick(navigationBar()->rightButton(), Qt::LeftButton);
        QTRY_COMPARE(balance(2), domenBefore + secondOffer);
        QCOMPARE(total(), totalBefore + offer + secondOffer);

        // Quits the app before killing the dev server, then waits up to 5 s for the server process
        // to end.
        m_harness->quit();
        server.kill();
        server.waitForFinished(5000);
    }
};

TASKWALL_TEST_MAIN(TestHub)
#include "tst_hub.moc"
