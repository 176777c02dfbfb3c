// The adapters of the 23 networks as the launched application uses them: what each library is
// given at set-up under each key-field condition, what a tap on each row shows, the alerts, the
// host screens of networks 3 and 4, and the balances that the libraries report, also from
// another thread.
#include "General/NetworkTable.h"
#include "Platform/OfferWall/AiDeSq.h"
#include "Platform/OfferWall/Aipudl.h"
#include "Platform/OfferWall/AnWo.h"
#include "Platform/OfferWall/ChuKong.h"
#include "Platform/OfferWall/Dianru.h"
#include "Platform/OfferWall/GuoMen.h"
#include "Platform/OfferWall/Juhe.h"
#include "Platform/OfferWall/Jusha.h"
#include "Platform/OfferWall/Limei.h"
#include "Platform/OfferWall/OfferWallCalls.h"
#include "Platform/OfferWall/OfferWallDelivery.h"
#include "Platform/OfferWall/OfferWallTesting.h"
#include "Platform/OfferWall/OfferWallView.h"
#include "Platform/OfferWall/Qumi.h"
#include "Platform/OfferWall/WapsConnect.h"
#include "Platform/OfferWall/Yijifen.h"
#include "Platform/OfferWall/Yingyan.h"
#include "Platform/OfferWall/Youmi.h"
#include "Platform/OfferWall/ZhiMen.h"
#include "Platform/System/DeviceFacts.h"
#include "Platform/System/UserDefaults.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Window.h"
#include "ViewControllers/AdWallViewController.h"
#include "support/AppHarness.h"
#include "support/HubDriver.h"
#include "support/TestMain.h"
#include "support/TestWait.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>

namespace {

// Three non-empty fields joined by the "|" that launchWithKey also sends as "Separated".
const QString kAllFields = QStringLiteral("k0|k1|k2");

// The key with one field left empty.
QString withoutField(int field)
{
    // For field 1 this gives "k0||k2": the separators stay, so the other fields keep their
    // positions.
    QStringList fields{"k0", "k1", "k2"};
    fields[field] = QString();
    return fields.join('|');
}

// What the library of each network is given at set-up when key fields 0, 1 and 2 are "k0",
// "k1" and "k2"; ID stands for the device identifier, hub and window for those objects.
struct SetUp
{
    int network;
    QList<int> conditions; // the fields without which nothing is set up
    // Calls in order, written as render writes them: k0 to k2 for fields, ID, hub, window, YES/NO,
    // nil, and "" for an empty string.
    QStringList calls;
};

const QList<SetUp>& setUps()
{
    // Networks 12 and 13 have no entry here: their rows in setUpCalls_data are written by hand
    // because they do not follow the all-or-nothing rule of the conditions.
    static const QList<SetUp> list{
        {1, {0, 1},
         {"YoumiConfig::setUseInAppStore(NO)", "YoumiConfig::setUserID(ID)", "YoumiConfig::launchWithAppID(k0, k1)",
          "YoumiPointsManager::setManualCheck(NO)", "YoumiPointsManager::enable()", "YoumiWall::enable()"}},
        {2, {0},
         {"DomenOfferWallManager(k0, ID)", "DomenOfferWallManager::setDelegate(hub)",
          "DomenOfferWallManager::setDisableStoreKit(YES)"}},
        {3, {0}, {"LimeiAdWall(k0, 3, ViewController, {accountname:ID})", "LimeiAdWall::setDelegate(hub)"}},
        {4, {0}, {"DianruAdWall::beginWithAppKey(k0, nil, ID)"}},
        {5, {2},
         {"YijifenUserSettings::setAppId(k0)", "YijifenUserSettings::setDevId(k1)", "YijifenUserSettings::setAppKey(k2)",
          "YijifenUserSettings::setChannel(IOS2.0)", "YijifenUserSettings::setCoopInfo(ID)", "YijifenStartup()",
          "YijifenStartup::fetchInitialData()"}},
        {6, {2}, {"AipudlPowerWall::setUpWithSiteId(k0, k2, k1, ID, NO, hub)"}},
        {7, {0}, {"WapsConnect::getConnect(k0)", "WapsConnect::setUserId(ID)"}},
        {8, {0}, {"CocoaPlatform::setPlatformId(k0)", "CocoaPlatform::setUserInfo(ID)"}},
        {9, {0, 1}, {"JupengAd::startWithAppId(k0, k1)", "JupengOfferWall::setServerUserId(ID)"}},
        {10, {0}, {"DianLeOfferWall::requestOnlineWithAppId(k0, ID)", "DianLeOfferWall::setDelegate(hub)"}},
        {11, {0, 1},
         {"MoPanAdWall(k0, k1)", "MoPanAdWall::setDelegate(hub)", "MoPanAdWall::setRootViewController(hub)",
          "MoPanAdWall::setCustomUserId(ID)"}},
        {14, {0},
         {"AnWoOfferWall::setKeywords([ID])", "AnWoOfferWall::registerResponseEvents(1, hub)",
          "AnWoOfferWall::registerResponseEvents(2, hub)", "AnWoOfferWall::registerResponseEvents(8, hub)",
          "AnWoOfferWall::registerResponseEvents(4, hub)", "AnWoOfferWall::registerResponseEvents(16, hub)"}},
        {15, {0},
         {"AiDeSqOfferWallController(k0, ID)", "AiDeSqOfferWallController::setDisableStoreKit(YES)",
          "AiDeSqOfferWallController::setDelegate(hub)"}},
        {16, {0},
         {"XingYunUserConfig::setAppKey(k0)", "XingYunUserConfig::setUserInfo(ID)", "XingYunStartup()",
          "XingYunStartup::initialize()"}},
        {17, {0},
         {"GuoMenWallController(k0)", "GuoMenWallController::setDelegate(hub)", "GuoMenWallController::setUpdateTime(30)",
          "GuoMenWallController::setStatusBarHidden(NO)", "GuoMenWallController::setOtherId(ID)"}},
        {18, {0}, {"ZhiMenAd::startWithAppId(k0, ID)", "ZhiMenAd::enable()"}},
        {19, {0, 1},
         {"QumiConnect::startWithAppId(k0, k1, nil)", "QumiOfferWall(ID)", "QumiOfferWall::setDelegate(hub)",
          "QumiOfferWall::setRootViewController(hub)", "QumiOfferWall::setHiddenStatusBar(NO)",
          "QumiOfferWall::setAutoGetPoints(YES)"}},
        {20, {0}, {"YingyanWallController(k0, ID, hub)", "YingyanWallController::setDelegate(hub)"}},
        {21, {0, 1}, {"JuheRtbAdWall(k0, k1, hub)", "JuheRtbAdWall::setDeveloperUserId(ID)"}},
        {22, {1, 2}, {"JushaOfferWall::loadWithAppId(k1, ID, Data, k0, k2)"}},
        {23, {0}, {"JuzhangOfferWallManager(k0, ID)"}},
    };
    return list;
}

// Network 1's window call follows every set-up call whatever its key, so setUpCalls appends it to
// network 1's expectations.
const QString kWindowCall = QStringLiteral("YoumiConfig::setFullScreenWindow(window)");

// The balance that the libraries' balance query gets from the app server, as init() serves it.
constexpr std::uint32_t kServedBalance = 120;

// Ways a test makes a library report.
enum Report {
    // Each value maps to one simulated library callback in trigger; 85 is the number of points
    // reported where a name ends in 85.
    WapsPoints85,
    AnWoFinished85,
    AnWoRefreshed85,
    AnWoFinishedWithError,
    AnWoRefreshedWithError,
    AnWoPresented,
    AnWoDismissed,
    AnWoFailed,
    ZhiMenText85,
    ZhiMenTextWithTail,
    ZhiMenNoDigits,
    JuheScore85,
    YoumiFreshPoints,
    GuoMenPoints,
};

} // namespace

class TestAdapters : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AppHarness> m_harness;
    std::unique_ptr<HubDriver> m_driver;

    AppDelegate* app() const { return m_harness->app(); }
    AdWallViewController* hub() const { return m_driver->hub(); }

    // The hub alone in its navigation controller, logged in; the network's keys joined by "|".
    // True once the hub is there and what the libraries do by themselves at start-up is done:
    // network 12's wall zone has loaded its placement, network 18 has reported the balance that
    // enabling it asked its server for.
    bool launchWithKey(int network, const QString& key, const QJsonObject& extra = {})
    {
        // The separator goes with every key so that the application splits the key on "|"; extra
        // adds or overrides configuration entries.
        m_harness->answerConfiguration(HubConfig::merged({HubConfig::key(network, key), {{"Separated", "|"}}, extra}));
        m_harness->launch();
        if (hub() == nullptr)
            return false;
        const QStringList fields = key.split('|');
        // fields.value(1) is empty when the placement field is missing, so such a key does not
        // wait for a wall-zone load that never starts.
        if (network == Network::ChuKong && !fields.value(1).isEmpty())
            return QTest::qWaitFor([] { return ChuKongWallZone::shared()->isLoaded(); });
        if (network == Network::ZhiMen && !fields.value(0).isEmpty())
            return QTest::qWaitFor([this] { return app()->ledger().balance(Network::ZhiMen) == kServedBalance; });
        return true;
    }

    // How a recorded argument reads in the expectations.
    QString render(const QVariant& value) const
    {
        // An invalid QVariant stands for a nil argument.
        if (!value.isValid())
            return QStringLiteral("nil");
        switch (value.metaType().id()) {
        case QMetaType::QObjectStar: {
            // Objects are named by role, hub or window, otherwise by class name, so expectations
            // never depend on addresses.
            const QObject* object = value.value<QObject*>();
            if (!object)
                return QStringLiteral("null");
            if (object == hub())
                return QStringLiteral("hub");
            if (object == m_harness->window())
                return QStringLiteral("window");
            return QString::fromLatin1(object->metaObject()->className());
        }
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("YES") : QStringLiteral("NO");
        case QMetaType::QStringList:
            // The list is joined with commas and rendered as one string, so a device identifier
            // inside becomes ID: network 14's keywords read "[ID]".
            return '[' + render(value.toStringList().join(',')) + ']';
        case QMetaType::QVariantMap: {
            QStringList entries;
            const QVariantMap map = value.toMap();
            // QVariantMap iterates in key order, so the rendering is stable; network 3's map reads
            // {accountname:ID}.
            for (auto it = map.begin(); it != map.end(); ++it)
                entries.append(it.key() + ':' + render(it.value()));
            return '{' + entries.join(',') + '}';
        }
        default: {
            const QString text = value.toString();
            // An empty string becomes "" so a blank field stays visible; every occurrence of the
            // device identifier becomes ID.
            return text.isEmpty() ? QStringLiteral("\"\"") : QString(text).replace(AppCore::uniqueDeviceIdentifier(), "ID");
        }
        }
    }
    QStringList calls(int network) const
    {
        QStringList rendered;
        // Each call becomes name(arg, arg), matching the strings of SetUp.
        for (const OfferWallCall& call : OfferWallCalls::log(network)) {
            QStringList arguments;
            for (const QVariant& argument : call.arguments)
                arguments.append(render(argument));
            rendered.append(call.name + '(' + arguments.join(", ") + ')');
        }
        return rendered;
    }
    // Counts by name alone, whatever the arguments.
    int countOf(int network, const QString& name) const { return int(OfferWallCalls::names(network).count(name)); }

    // The shown alert, or null; fails the test when more than one is shown.
    static AlertView* shownAlert()
    {
        const QList<AlertView*> alerts = AlertView::visibleAlerts();
        return alerts.size() == 1 ? alerts.first() : nullptr;
    }
    void trigger(Report report) const;

private slots:
    void init()
    {
        prepareHubTestProcess();
        m_harness = std::make_unique<AppHarness>();
        m_driver = std::make_unique<HubDriver>(*m_harness);
        // Credit answers report 130 and balance queries report kServedBalance; tests that need
        // another balance serve the page again.
        m_harness->server().servePage("/offerwall/credit", R"({"status":"1","balance":"130"})", "application/json");
        m_harness->server().servePage("/offerwall/balance",
                                      QStringLiteral(R"({"status":"1","balance":"%1"})").arg(kServedBalance).toUtf8(),
                                      "application/json");
    }

    void cleanup()
    {
        m_driver.reset();
        m_harness.reset();
        // Restores the default delivery so a later test function is not left with calling-thread
        // delivery.
        OfferWallDelivery::setDeliverOnCallingThreadForTesting(false);
    }

    // ---- set-up ------------------------------------------------------------------------------

    void setUpCalls_data()
    {
        QTest::addColumn<int>("network");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("expected");
        // Each network gets a row with every field, expecting its calls, and rows with each
        // condition field blanked and with no key at all, expecting none.
        for (const SetUp& setUp : setUps()) {
            const int n = setUp.network;
            QTest::addRow("%d with every field", n) << n << kAllFields << setUp.calls;
            for (const int field : setUp.conditions)
                QTest::addRow("%d without field %d", n, field) << n << withoutField(field) << QStringList{};
            QTest::addRow("%d without fields", n) << n << QString() << QStringList{};
        }
        // Fields that are not conditions are passed as they are, empty ones included.
        QTest::newRow("5 without fields 0 and 1")
            << 5 << "||k2"
            << QStringList{"YijifenUserSettings::setAppId(\"\")",  "YijifenUserSettings::setDevId(\"\")",
                           "YijifenUserSettings::setAppKey(k2)",   "YijifenUserSettings::setChannel(IOS2.0)",
                           "YijifenUserSettings::setCoopInfo(ID)", "YijifenStartup()",
                           "YijifenStartup::fetchInitialData()"};
        QTest::newRow("6 without fields 0 and 1") << 6 << "||k2"
                                                  << QStringList{"AipudlPowerWall::setUpWithSiteId(\"\", k2, \"\", ID, NO, hub)"};
        // Network 22's conditions are fields 1 and 2, so without field 0 it still sets up, with ""
        // in field 0's place.
        QTest::newRow("22 without field 0") << 22 << withoutField(0)
                                            << QStringList{"JushaOfferWall::loadWithAppId(k1, ID, Data, \"\", k2)"};
        // Network 12: the start call and the wall zone's load each have their own field.
        const QStringList chuKongStart{"ChuKongAd::startWithAppKey(k0)", "ChuKongAd::setUserInfo(ID)"};
        const QStringList chuKongZone{"ChuKongAdRequest(k1)", "ChuKongWallZone::setLoadFinishedCallback(YES)",
                                      "ChuKongWallZone::loadWithRequest(k1)"};
        // The start call needs field 0 and the wall zone field 1; each part drops out on its own
        // when its field is missing.
        QTest::newRow("12 with every field") << 12 << kAllFields << chuKongStart + chuKongZone;
        QTest::newRow("12 without field 0") << 12 << withoutField(0) << chuKongZone;
        QTest::newRow("12 without field 1") << 12 << withoutField(1) << chuKongStart;
        QTest::newRow("12 without fields") << 12 << QString() << QStringList{};
        // Network 13 starts at every launch.
        QTest::newRow("13 with every field") << 13 << kAllFields << QStringList{"MiDi::setId(k0, k1)", "MiDi::setUserParam(ID)"};
        // With no key, network 13 still sets up, given empty strings.
        QTest::newRow("13 without fields") << 13 << QString()
                                           << QStringList{"MiDi::setId(\"\", \"\")", "MiDi::setUserParam(ID)"};
    }
    void setUpCalls()
    {
        QFETCH(int, network);
        QFETCH(QString, key);
        QFETCH(QStringList, expected);
        QVERIFY(launchWithKey(network, key));
        if (network == 1)
            expected.append(kWindowCall); // whether or not the library was set up
        QCOMPARE(calls(network), expected);
        if (network == 4) {
            // Network 4's set-up also starts the analytics library, logged under its own network
            // number, and only when network 4 itself was set up.
            const QStringList analytics = expected.isEmpty() ? QStringList{} : QStringList{"DianruAnalytics::start()"};
            QCOMPARE(calls(OfferWallCalls::kAnalytics), analytics);
        }
    }

    // The launch's libraries first (network 4 followed by the analytics library), then the
    // hub's in index order, then network 1's window once the window is shown.
    void setUpOrder()
    {
        QJsonObject keys{{"Separated", "|"}};
        // Every network in the table gets a full key, so all libraries set up in one launch.
        for (const NetworkInfo& network : NetworkTable::all())
            keys = HubConfig::merged({keys, HubConfig::key(network.index, kAllFields)});
        m_harness->answerConfiguration(keys);
        m_harness->launch();

        QList<int> order;
        const QList<OfferWallCall> log = OfferWallCalls::log();
        // The order is taken from each network's first logged call; later calls do not move it.
        for (const OfferWallCall& call : log) {
            if (!order.contains(call.network))
                order.append(call.network);
        }
        // By this order the launch's libraries are 1, 4, analytics, 5, 13 and 16; the hub's follow
        // from 2 to 23, skipping those.
        QCOMPARE(order, (QList<int>{1, 4, OfferWallCalls::kAnalytics, 5, 13, 16, 2, 3, 6, 7, 8, 9, 10, 11, 12, 14, 15,
                                    17, 18, 19, 20, 21, 22, 23}));
        // Of all logged calls, network 1's window call comes last.
        QCOMPARE(log.last().network, 1);
        QCOMPARE(log.last().name, QStringLiteral("YoumiConfig::setFullScreenWindow"));
    }

    void windowInEveryMode_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("service unavailable") << "unavailable";
        QTest::newRow("user system") << "users";
        QTest::newRow("hub alone") << "hub";
    }
    void windowInEveryMode()
    {
        QFETCH(QString, mode);
        QJsonObject configuration = HubConfig::merged({HubConfig::key(1, kAllFields), {{"Separated", "|"}}});
        // isAvailable "0" makes the service unavailable, and no hub is made.
        if (mode == "unavailable")
            configuration.insert("isAvailable", "0");
        if (mode == "users")
            configuration = HubConfig::merged({configuration, {{"isUseServer", "1"}, {"isUnKeepPoint", "1"}}});
        // Login never answers, so the window call cannot depend on the login finishing.
        m_harness->answerLogin(ScriptedAnswer::neverAnswer());
        m_harness->answerConfiguration(configuration);
        m_harness->launch();
        QCOMPARE(hub() == nullptr, mode == "unavailable");
        // Six set-up calls plus the window call in every mode, even without a hub.
        QCOMPARE(calls(1).size(), 7);
        QCOMPARE(calls(1).last(), kWindowCall);
        // Network 13 starts even when the service is unavailable.
        QCOMPARE(OfferWallCalls::names(13), (QStringList{"MiDi::setId", "MiDi::setUserParam"}));
    }

    // ---- openers -----------------------------------------------------------------------------

    void openers_data()
    {
        QTest::addColumn<int>("network");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("effect"); // wall, host (presented host screen), pushed, nothing
        QTest::addColumn<QString>("alert");
        for (int n = 1; n <= 23; ++n) {
            // Networks 3 and 4 open in a presented host screen, 17 and 21 on a pushed screen, the
            // rest open their wall directly.
            const QString effect = (n == 3 || n == 4) ? "host" : (n == 17 || n == 21) ? "pushed" : "wall";
            QTest::addRow("%d set up", n) << n << kAllFields << effect << QString();
        }
        // Never set up: the libraries in shared objects are still called and answer as they do;
        // without the hub's own library object, or without field 0 (14, 18), nothing happens.
        const QSet<int> stillCalled{1, 5, 6, 7, 8, 9, 10, 13, 16, 22};
        for (int n = 1; n <= 23; ++n) {
            QTest::addRow("%d never set up", n) << n << QString() << (stillCalled.contains(n) ? "wall" : "nothing")
                                                << (n == 5 ? QStringLiteral("获取数据失败") : QString());
        }
        // Network 12 opens from its wall zone alone: the placement field without the start key is
        // enough.
        QTest::newRow("12 with the placement only") << 12 << "|k1|" << "wall" << QString();
    }
    void openers()
    {
        QFETCH(int, network);
        QFETCH(QString, key);
        QFETCH(QString, effect);
        QFETCH(QString, alert);
        QVERIFY(launchWithKey(network, key));
        NavigationController* navigation = hub()->navigationController();
        m_driver->tapNetwork(network);

        if (effect == "nothing") {
            // Gives a late wall or screen time to show before checking that none did.
            TestWait::quietPeriod(100);
            QCOMPARE(m_driver->visibleWall(), nullptr);
            QCOMPARE(hub()->presentedViewController(), nullptr);
            QCOMPARE(navigation->topViewController(), hub());
        } else {
            QTRY_VERIFY(m_driver->visibleWall() != nullptr);
            OfferWallView* wall = m_driver->visibleWall();
            QCOMPARE(wall->network(), network);
            // A wall zone shows only what it loaded; every other library says whether it was set up.
            QCOMPARE(wall->isConfigured(), network == 12 || key == kAllFields);
            if (effect == "host") {
                // Network 3's host is the LiMei controller and 4's the Dianru one; it must be the
                // presented screen and hold the wall.
                ViewController* host = network == 3 ? hub()->liMeiAdWallController() : hub()->dianruAdWallController();
                QVERIFY(host != nullptr);
                QCOMPARE(hub()->presentedViewController(), host);
                QVERIFY(host->view()->isAncestorOf(wall));
            }
            if (effect == "pushed") {
                QVERIFY(qobject_cast<OfferWallScreen*>(navigation->topViewController()) != nullptr);
                QVERIFY(navigation->topViewController()->view()->isAncestorOf(wall));
            }
        }
        if (alert.isEmpty()) {
            // Even with no alert expected, a late one gets 50 ms to show.
            TestWait::quietPeriod(50);
            QVERIFY(AlertView::visibleAlerts().isEmpty());
        } else {
            QTRY_VERIFY(shownAlert() != nullptr);
            QCOMPARE(shownAlert()->message(), alert);
        }
    }

    // ---- alerts ------------------------------------------------------------------------------

    void alerts_data()
    {
        QTest::addColumn<int>("network");
        QTest::addColumn<QVariant>("outcome"); // what the library reports at the opening
        QTest::addColumn<QString>("message");  // empty: no alert
        QTest::newRow("3 wall failed to load") << 3 << QVariant(true) << "数据请求失败";
        QTest::newRow("5 opening status 0") << 5 << QVariant(0) << "获取数据失败";
        QTest::newRow("5 opening status 2") << 5 << QVariant(2) << "获取数据失败";
        QTest::newRow("5 opening status 1") << 5 << QVariant(1) << "";
        // The library's own error text becomes the alert message, markup kept as text.
        QTest::newRow("6 error") << 6 << QVariant::fromValue(AipudlError(7, "站点<b>已关闭</b>")) << "站点<b>已关闭</b>";
        QTest::newRow("6 text") << 6 << QVariant(QStringLiteral("ok")) << "";
        // Only an error object raises an alert; a string or any other value is ignored.
        QTest::newRow("6 another object") << 6 << QVariant(42) << "";
    }
    void alerts()
    {
        QFETCH(int, network);
        QFETCH(QVariant, outcome);
        QFETCH(QString, message);
        // Set before launch, so the library reports it at the first opening.
        if (network == 3)
            LimeiAdWall::setNextLoadFailsForTesting(outcome.toBool());
        if (network == 5)
            YijifenOfferWallViewController::setOpeningStatusForTesting(outcome.toInt());
        if (network == 6)
            AipudlPowerWall::setListResultForTesting(outcome);
        QVERIFY(launchWithKey(network, kAllFields));
        m_driver->tapNetwork(network);
        if (message.isEmpty()) {
            TestWait::quietPeriod(100);
            QVERIFY(AlertView::visibleAlerts().isEmpty());
            return;
        }
        QTRY_VERIFY(shownAlert() != nullptr);
        AlertView* alert = shownAlert();
        // These alerts have no title and a single button that dismisses them.
        QCOMPARE(alert->title(), QString());
        QCOMPARE(alert->message(), message);
        QCOMPARE(alert->numberOfButtons(), 1);
        QCOMPARE(alert->buttonTitleAtIndex(0), QStringLiteral("我知道了"));
        QCOMPARE(alert->messageBox()->textFormat(), Qt::PlainText);
        QTest::mouseClick(alert->buttonAtIndex(0), Qt::LeftButton);
        QTRY_VERIFY(AlertView::visibleAlerts().isEmpty());
    }

    // ---- host screens of networks 3 and 4 -----------------------------------------------------

    void networkThreeLoadsOnceAtATime()
    {
        // The first load fails, so the loading flag, the alert and a retry can all be observed.
        LimeiAdWall::setNextLoadFailsForTesting(true);
        QVERIFY(launchWithKey(3, kAllFields));
        hub()->showGetAdPointC();
        hub()->showGetAdPointC(); // still loading: nothing
        QCOMPARE(countOf(3, "LimeiAdWall::loadAdWall"), 1);
        QVERIFY(hub()->isLiMeiLoading());
        QTRY_VERIFY(shownAlert() != nullptr);
        // The flag clears once the failure is reported, which is what lets the next tap load
        // again.
        QVERIFY(!hub()->isLiMeiLoading());
        QTest::mouseClick(shownAlert()->buttonAtIndex(0), Qt::LeftButton);

        // After the failure the next tap loads again; the wall comes in the host screen.
        m_driver->tapNetwork(3);
        QTRY_VERIFY(m_driver->visibleWall() != nullptr);
        QCOMPARE(countOf(3, "LimeiAdWall::loadAdWall"), 2);
        QVERIFY(!hub()->isLiMeiLoading());
        // Kept as a QPointer so that its deletion on close can be awaited.
        const QPointer<ViewController> host = hub()->liMeiAdWallController();
        QCOMPARE(hub()->presentedViewController(), host.data());

        // Closed: the host screen goes, the library gets its view back; the next opening makes
        // a new host screen.
        QPointer<OfferWallView> wall = m_driver->visibleWall();
        QTest::mouseClick(wall->findChild<QPushButton*>("offerWallCloseButton"), Qt::LeftButton);
        // The host is deleted, not just hidden; the next opening makes a new host controller.
        QTRY_VERIFY(host.isNull());
        QCOMPARE(hub()->presentedViewController(), nullptr);
        QTRY_VERIFY(wall.isNull());
        m_driver->tapNetwork(3);
        QTRY_VERIFY(m_driver->visibleWall() != nullptr);
        QVERIFY(hub()->liMeiAdWallController() != nullptr);
        QCOMPARE(hub()->presentedViewController(), hub()->liMeiAdWallController());
    }

    void networkFourHostView_data()
    {
        QTest::addColumn<double>("systemVersion");
        QTest::addColumn<int>("top");
        // From system 7 on, the library's view starts 20 pixels down and is 20 shorter; before 7
        // it fills the window.
        QTest::newRow("system 7 and later") << 8.0 << 20;
        QTest::newRow("before system 7") << 6.1 << 0;
    }
    void networkFourHostView()
    {
        QFETCH(double, systemVersion);
        QFETCH(int, top);
        // Starts from the real facts and changes only the system version.
        DeviceFacts::Facts facts = DeviceFacts::systemFacts();
        facts.systemVersionNumber = systemVersion;
        DeviceFacts::setFactsForTesting(facts);
        QVERIFY(launchWithKey(4, kAllFields));
        m_driver->tapNetwork(4);
        QTRY_VERIFY(m_driver->visibleWall() != nullptr);
        ViewController* host = hub()->dianruAdWallController();
        QCOMPARE(hub()->presentedViewController(), host);
        const QSize size = m_harness->window()->size();
        QCOMPARE(hub()->dianruAdWall()->parentWidget(), host->view());
        // For example a 320 by 480 window on system 8 gives QRect(0, 20, 320, 460).
        QCOMPARE(hub()->dianruAdWall()->geometry(), QRect(0, top, size.width(), size.height() - top));
        QVERIFY(hub()->dianruAdWall()->isAncestorOf(m_driver->visibleWall()));
    }

    void networkFourOpensOnceAtATime()
    {
        QVERIFY(launchWithKey(4, kAllFields));
        hub()->showGetAdPointD();
        hub()->showGetAdPointD(); // still opening: nothing
        QCOMPARE(countOf(4, "DianruAdWall::showAdWall"), 1);
        QTRY_COMPARE(hub()->presentedViewController(), hub()->dianruAdWallController());
        QVERIFY(!hub()->isDianruLoading());

        // Closed: the host view leaves the host screen, which is dismissed and made anew later.
        const QPointer<ViewController> host = hub()->dianruAdWallController();
        QTest::mouseClick(m_driver->visibleWall()->findChild<QPushButton*>("offerWallCloseButton"), Qt::LeftButton);
        // The library's view leaves the host at once on close, before the host itself is deleted.
        QCOMPARE(hub()->dianruAdWall()->parentWidget(), nullptr);
        QTRY_VERIFY(host.isNull());
        QCOMPARE(hub()->presentedViewController(), nullptr);

        // Not available: nothing is shown and the next tap tries again.
        DianruAdWall::setNextShowUnavailableForTesting(true);
        m_driver->tapNetwork(4);
        QCOMPARE(countOf(4, "DianruAdWall::showAdWall"), 2);
        QTRY_VERIFY(!hub()->isDianruLoading());
        // A short wait for a presentation that must not come.
        TestWait::quietPeriod(20);
        QCOMPARE(hub()->presentedViewController(), nullptr);
        m_driver->tapNetwork(4);
        QTRY_VERIFY(m_driver->visibleWall() != nullptr);
        QCOMPARE(hub()->presentedViewController(), hub()->dianruAdWallController());
        QCOMPARE(countOf(4, "DianruAdWall::showAdWall"), 3);
    }

    // A host-screen callback that arrives off the main thread is handled on it.
    void networkFourCallbackFromAnotherThread()
    {
        QVERIFY(launchWithKey(4, kAllFields));
        m_driver->tapNetwork(4);
        QTRY_VERIFY(m_driver->visibleWall() != nullptr);
        const QPointer<ViewController> host = hub()->dianruAdWallController();
        QCOMPARE(hub()->presentedViewController(), host.data());

        // The simulated callback then runs on the worker thread itself, so the adapter's own
        // hand-over to the main thread is what gets checked.
        OfferWallDelivery::setDeliverOnCallingThreadForTesting(true);
        OfferWallTesting::runOnWorkerThread([] { DianruAdWall::simulateCallback(&DianruAdWallDelegate::dianruAdWallClosed); });
        QCOMPARE(hub()->presentedViewController(), host.data()); // queued to the main thread
        QTRY_VERIFY(host.isNull());
        QCOMPARE(hub()->presentedViewController(), nullptr);
    }

    // ---- networks 20 and 21 ---------------------------------------------------------------------

    void networkTwentyShowsWhenPrepared_data()
    {
        QTest::addColumn<bool>("ready");
        QTest::newRow("ready") << true;
        QTest::newRow("not ready") << false;
    }
    void networkTwentyShowsWhenPrepared()
    {
        QFETCH(bool, ready);
        // Sets what the prepare step reports; showWall is called only when it reports ready.
        YingyanWallController::setPrepareStatusForTesting(ready);
        QVERIFY(launchWithKey(20, kAllFields));
        m_driver->tapNetwork(20);
        // prepareWall runs once per tap whether or not the wall is ready.
        QTRY_COMPARE(countOf(20, "YingyanWallController::prepareWall"), 1);
        if (ready) {
            QTRY_VERIFY(m_driver->visibleWall() != nullptr);
        } else {
            TestWait::quietPeriod(50);
            QCOMPARE(m_driver->visibleWall(), nullptr);
        }
        QCOMPARE(countOf(20, "YingyanWallController::showWall"), ready ? 1 : 0);
    }

    void networkTwentyOneColourSchemes()
    {
        QVERIFY(launchWithKey(21, kAllFields));
        // Fifteen openings, each expected to log one setColorScheme call with a scheme from 0 to
        // 4.
        constexpr int kOpenings = 15;
        QSet<int> schemes;
        for (int i = 0; i < kOpenings; ++i) {
            m_driver->tapNetwork(21);
            QTRY_VERIFY(m_driver->visibleWall() != nullptr);
            QTest::mouseClick(m_driver->visibleWall()->findChild<QPushButton*>("offerWallCloseButton"), Qt::LeftButton);
            // Waits for the pushed wall screen to leave before the next tap.
            QTRY_COMPARE(hub()->navigationController()->topViewController(), hub());
        }
        const QList<OfferWallCall> log = OfferWallCalls::log(21);
        int recorded = 0;
        for (const OfferWallCall& call : log) {
            if (call.name != "JuheRtbAdWall::setColorScheme")
                continue;
            ++recorded;
            const int scheme = call.arguments.value(0).toInt();
            QVERIFY(scheme >= 0 && scheme < 5);
            schemes.insert(scheme);
        }
        QCOMPARE(recorded, kOpenings);
        QVERIFY(schemes.size() > 1); // drawn afresh at each opening
        QVERIFY(!hub()->rtbAdWall()->isLogMode());
        QVERIFY(!hub()->rtbAdWall()->isTestMode());
    }

    // ---- reports -----------------------------------------------------------------------------

    void reports_data()
    {
        QTest::addColumn<int>("network");
        QTest::addColumn<int>("report");
        QTest::addColumn<bool>("offMainThread");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        // Rows whose balance changes also get a copy reported from a worker thread; rows that
        // leave it unchanged run only on the main thread.
        const auto row = [](const char* name, int network, Report report, int before, int after) {
            QTest::addRow("%s", name) << network << int(report) << false << before << after;
            if (before != after)
                QTest::addRow("%s, off the main thread", name) << network << int(report) << true << before << after;
        };
        row("7 points update", 7, WapsPoints85, 0, 85);
        row("14 event 8", 14, AnWoFinished85, 0, 85);
        row("14 event 4", 14, AnWoRefreshed85, 0, 85);
        // AnWo points events with a non-zero error, and events other than 8 and 4, leave the
        // balance at 3.
        row("14 event 8 with an error", 14, AnWoFinishedWithError, 3, 3);
        row("14 event 4 with an error", 14, AnWoRefreshedWithError, 3, 3);
        row("14 event 1", 14, AnWoPresented, 3, 3);
        row("14 event 2", 14, AnWoDismissed, 3, 3);
        row("14 event 16", 14, AnWoFailed, 3, 3);
        row("18 points text", 18, ZhiMenText85, 0, 85);
        row("18 text with a tail", 18, ZhiMenTextWithTail, 0, 85);
        // Text without digits sets the balance to 0, so 7 becomes 0; a leading space and trailing
        // words still give 85.
        row("18 text without digits", 18, ZhiMenNoDigits, 7, 0);
        row("21 score", 21, JuheScore85, 0, 85);
        // Networks 1 and 17 report points, but the balance stays as it was.
        row("1 fresh points not used", 1, YoumiFreshPoints, 3, 3);
        row("17 points not used", 17, GuoMenPoints, 3, 3);
    }
    void reports()
    {
        QFETCH(int, network);
        QFETCH(int, report);
        QFETCH(bool, offMainThread);
        QFETCH(int, before);
        QFETCH(int, after);
        // With only this network enabled, the header total equals its balance.
        QVERIFY(launchWithKey(network, kAllFields, HubConfig::onlyEnabled({network})));
        app()->ledger().setBalance(network, std::uint32_t(before));
        // Redraws the header and rows, so they show the starting balance before the report.
        hub()->refreshPoint();
        QCOMPARE(m_driver->headerText(), QStringLiteral("%1金币").arg(before));

        if (offMainThread) {
            OfferWallDelivery::setDeliverOnCallingThreadForTesting(true);
            OfferWallTesting::runOnWorkerThread([this, report] { trigger(Report(report)); });
            QCOMPARE(int(app()->ledger().balance(network)), before); // queued to the main thread
        } else {
            trigger(Report(report));
        }
        // When nothing should change, the wait gives a stray update time to land, since
        // QTRY_COMPARE would otherwise pass at once.
        if (before == after)
            TestWait::quietPeriod(100);
        QTRY_COMPARE(int(app()->ledger().balance(network)), after);
        // Both the header and the network's row are redrawn from the new balance.
        QCOMPARE(m_driver->headerText(), QStringLiteral("%1金币").arg(after));
        QCOMPARE(m_driver->detailOfNetwork(network), QStringLiteral("合计：%1").arg(after));
    }

    // New points lead to an addition at the library, none to a question; the account's
    // remaining points become the balance. Failures change nothing.
    void networkNineteenTwoSteps()
    {
        QVERIFY(launchWithKey(19, kAllFields, HubConfig::onlyEnabled({19})));
        QumiOfferWall* qumi = hub()->qumiViewController();
        QVERIFY(qumi != nullptr);

        // Zero new points make the adapter ask the library with checkPoints; the served balance of
        // 120 then becomes the ledger's.
        qumi->simulateNewPoints(0);
        QCOMPARE(calls(19).last(), QStringLiteral("QumiOfferWall::checkPoints()"));
        QTRY_COMPARE(app()->ledger().balance(Network::Qumi), 120u);
        QCOMPARE(m_driver->headerText(), QStringLiteral("120金币"));
        QCOMPARE(m_driver->detailOfNetwork(19), QStringLiteral("合计：120"));

        m_harness->server().servePage("/offerwall/balance", R"({"status":"1","balance":"150"})", "application/json");
        // Positive points make the adapter call awardPoints with that amount; afterwards the
        // served 150 becomes the balance.
        qumi->simulateNewPoints(30);
        QCOMPARE(calls(19).last(), QStringLiteral("QumiOfferWall::awardPoints(30)"));
        QTRY_COMPARE(app()->ledger().balance(Network::Qumi), 150u);

        m_harness->server().servePage("/offerwall/balance", R"({"status":"1","balance":"160"})", "application/json");
        // A failed fetch also leads to checkPoints.
        qumi->simulateFetchFailure();
        QCOMPARE(calls(19).last(), QStringLiteral("QumiOfferWall::checkPoints()"));
        QTRY_COMPARE(app()->ledger().balance(Network::Qumi), 160u);

        // A balance answer with status "0" leaves the ledger at 160.
        m_harness->server().servePage("/offerwall/balance", R"({"status":"0"})", "application/json");
        qumi->simulateNewPoints(5);
        // Gives a wrongly accepted balance time to land before checking that it did not.
        TestWait::quietPeriod(200);
        QCOMPARE(app()->ledger().balance(Network::Qumi), 160u);

        // From another thread: the question is asked on the main thread.
        m_harness->server().servePage("/offerwall/balance", R"({"status":"1","balance":"170"})", "application/json");
        const int checks = countOf(19, "QumiOfferWall::checkPoints");
        OfferWallDelivery::setDeliverOnCallingThreadForTesting(true);
        OfferWallTesting::runOnWorkerThread([qumi] { qumi->simulateNewPoints(0); });
        // Right after the worker returns no checkPoints has run yet, because the call is queued to
        // the main thread.
        QCOMPARE(countOf(19, "QumiOfferWall::checkPoints"), checks);
        QTRY_COMPARE(countOf(19, "QumiOfferWall::checkPoints"), checks + 1);
        QTRY_COMPARE(app()->ledger().balance(Network::Qumi), 170u);
    }

    void networkTwentyTwo_data()
    {
        QTest::addColumn<QVariant>("saved");   // "jjjjj" before; invalid: never saved
        QTest::addColumn<int>("server");       // the balance the server's answer left; -1: none
        QTest::addColumn<QVariant>("fresh");   // the report's new points; invalid: no entry
        QTest::addColumn<int>("balance");
        QTest::addColumn<QString>("savedAfter"); // null: still never saved
        QTest::addColumn<bool>("redrawn");
        // New points add to the saved "jjjjj" count, not to the ledger: with 40 from the server
        // and 10 saved, 5 new give 15.
        QTest::newRow("5 new on 10 saved") << QVariant("10") << -1 << QVariant(5) << 15 << "15" << true;
        QTest::newRow("nothing new after the server's 40") << QVariant("10") << 40 << QVariant(0) << 10 << "10" << false;
        QTest::newRow("5 new after the server's 40") << QVariant("10") << 40 << QVariant(5) << 15 << "15" << true;
        QTest::newRow("first report after installation") << QVariant() << -1 << QVariant(7) << 7 << "7" << true;
        // Negative or missing points change neither the balance nor the saved count, and nothing
        // is redrawn.
        QTest::newRow("negative") << QVariant("10") << -1 << QVariant(-3) << 10 << "10" << false;
        QTest::newRow("no entry") << QVariant("10") << -1 << QVariant() << 10 << "10" << false;
        // Text points are read after trimming: " 5" adds 5.
        QTest::newRow("points as text") << QVariant("10") << -1 << QVariant(" 5") << 15 << "15" << true;
        // The sum saturates: 2147483600 + 100 would pass 2147483647, so it stops there.
        QTest::newRow("saturates") << QVariant("2147483600") << -1 << QVariant(100) << 2147483647 << "2147483647" << true;
        // An unreadable saved count counts as 0, so 5 new give 5.
        QTest::newRow("unreadable saved count") << QVariant("abc") << -1 << QVariant(5) << 5 << "5" << true;
        // With nothing saved and nothing new, nothing is written.
        QTest::newRow("nothing new, nothing saved") << QVariant() << -1 << QVariant(0) << 0 << QString() << false;
    }
    void networkTwentyTwo()
    {
        QFETCH(QVariant, saved);
        QFETCH(int, server);
        QFETCH(QVariant, fresh);
        QFETCH(int, balance);
        QFETCH(QString, savedAfter);
        QFETCH(bool, redrawn);
        if (saved.isValid()) {
            UserDefaults::standardUserDefaults().setString("jjjjj", saved.toString());
            UserDefaults::standardUserDefaults().synchronize();
        }
        QVERIFY(launchWithKey(22, kAllFields, HubConfig::onlyEnabled({22})));
        QCOMPARE(app()->ledger().balance(Network::Jusha), 0u); // launch does not read the saved count
        if (server >= 0)
            app()->ledger().setBalance(Network::Jusha, std::uint32_t(server));
        // Kept to check that rows without a change leave the labels as they were.
        const QString headerBefore = m_driver->headerText();
        const QString detailBefore = m_driver->detailOfNetwork(22);

        JushaOfferWall::simulatePointsReceived(fresh);
        QCOMPARE(int(app()->ledger().balance(Network::Jusha)), balance);
        QCOMPARE(m_driver->headerText(), redrawn ? QStringLiteral("%1金币").arg(balance) : headerBefore);
        QCOMPARE(m_driver->detailOfNetwork(22), redrawn ? QStringLiteral("合计：%1").arg(balance) : detailBefore);
        UserDefaults::resetStandardUserDefaults(); // what reached the file
        QCOMPARE(UserDefaults::standardUserDefaults().stringForKey("jjjjj"), savedAfter);
    }

    // The library posts on the reporting thread; load, addition and save happen on the main one.
    void networkTwentyTwoFromAnotherThread()
    {
        UserDefaults::standardUserDefaults().setString("jjjjj", "10");
        UserDefaults::standardUserDefaults().synchronize();
        QVERIFY(launchWithKey(22, kAllFields, HubConfig::onlyEnabled({22})));
        app()->ledger().setBalance(Network::Jusha, 40);
        // The report comes from a worker thread; until the main thread's event loop runs, neither
        // the ledger nor the saved count changes.
        OfferWallTesting::runOnWorkerThread([] { JushaOfferWall::simulatePointsReceived(5); });
        QCOMPARE(app()->ledger().balance(Network::Jusha), 40u);
        QCOMPARE(UserDefaults::standardUserDefaults().stringForKey("jjjjj"), QStringLiteral("10"));
        // 15 is the saved 10 plus 5; the server's 40 is not used.
        QTRY_COMPARE(app()->ledger().balance(Network::Jusha), 15u);
        QCOMPARE(UserDefaults::standardUserDefaults().stringForKey("jjjjj"), QStringLiteral("15"));
        QCOMPARE(m_driver->detailOfNetwork(22), QStringLiteral("合计：15"));
    }

    // A network that does not report keeps its balance until the server's point answer, even
    // after an offer on its wall was credited.
    void networkWithoutReportsKeepsItsBalance()
    {
        QVERIFY(launchWithKey(2, kAllFields, HubConfig::onlyEnabled({2})));
        m_driver->tapNetwork(2);
        QTRY_VERIFY(m_driver->visibleWall() != nullptr);
        // Completing the first offer on network 2's wall credits 30 there, yet the ledger and the
        // row stay at 0.
        QTest::mouseClick(m_driver->visibleWall()->findChild<QPushButton*>("offerWallCompleteButton0"), Qt::LeftButton);
        QTRY_VERIFY(m_driver->visibleWall()->statusText().contains("30"));
        QCOMPARE(app()->ledger().balance(Network::Domen), 0u);
        QCOMPARE(m_driver->detailOfNetwork(2), QStringLiteral("合计：0"));
    }
};

// Makes the library named by the Report value report, through exactly one simulated callback per
// case.
void TestAdapters::trigger(Report report) const
{
    switch (report) {
    case WapsPoints85:
        WapsConnect::simulatePointsUpdated(85);
        break;
    case AnWoFinished85:
        // The arguments are the event, an error code and the points; a code of 0 is the no-error
        // case.
        AnWoOfferWall::simulateResponseEvent(AnWoOfferWall::PointsOperationFinished, 0, 85);
        break;
    case AnWoRefreshed85:
        AnWoOfferWall::simulateResponseEvent(AnWoOfferWall::PointsRefreshed, 0, 85);
        break;
    case AnWoFinishedWithError:
        AnWoOfferWall::simulateResponseEvent(AnWoOfferWall::PointsOperationFinished, 3, 85);
        break;
    case AnWoRefreshedWithError:
        AnWoOfferWall::simulateResponseEvent(AnWoOfferWall::PointsRefreshed, 3, 85);
        break;
    case AnWoPresented:
        AnWoOfferWall::simulateResponseEvent(AnWoOfferWall::WallPresented, 0, 85);
        break;
    case AnWoDismissed:
        AnWoOfferWall::simulateResponseEvent(AnWoOfferWall::WallDismissed, 0, 85);
        break;
    case AnWoFailed:
        AnWoOfferWall::simulateResponseEvent(AnWoOfferWall::WallFailed, 0, 85);
        break;
    case ZhiMenText85:
        ZhiMenAd::simulatePointsUpdated("85");
        break;
    case ZhiMenTextWithTail:
        // Leading space and trailing words; the reports rows expect 85 from it.
        ZhiMenAd::simulatePointsUpdated(" 85 points");
        break;
    case ZhiMenNoDigits:
        ZhiMenAd::simulatePointsUpdated("abc");
        break;
    case JuheScore85:
        hub()->rtbAdWall()->simulateScore(85, {"task"});
        break;
    case YoumiFreshPoints:
        // Reports 50 fresh points, which the reports rows expect to leave the balance unchanged.
        YoumiPointsManager::simulatePointsReceived(50);
        break;
    case GuoMenPoints:
        hub()->guoMenWall()->simulatePointsReceived(50);
        break;
    }
}

// Expands to main for TestAdapters: environment first, then QApplication and the test run, then
// clean-up.
TASKWALL_TEST_MAIN(TestAdapters)
#include "tst_adapters.moc"
