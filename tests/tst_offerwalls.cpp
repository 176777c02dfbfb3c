// The simulated offer-wall libraries of the 23 networks: what each records of its set-up, its
// wall on screen, the credit of the app server for a completed offer, each network's own way of
// reporting, the alerts' triggers, unconfigured libraries and the threads reports arrive on.

#include "General/AppCore.h"
#include "General/NetworkTable.h"
#include "Platform/OfferWall/AiDeSq.h"
#include "Platform/OfferWall/Aipudl.h"
#include "Platform/OfferWall/AnWo.h"
#include "Platform/OfferWall/ChuKong.h"
#include "Platform/OfferWall/Cocoa.h"
#include "Platform/OfferWall/DianLe.h"
#include "Platform/OfferWall/Dianru.h"
#include "Platform/OfferWall/Domen.h"
#include "Platform/OfferWall/GuoMen.h"
#include "Platform/OfferWall/Juhe.h"
#include "Platform/OfferWall/Jupeng.h"
#include "Platform/OfferWall/Jusha.h"
#include "Platform/OfferWall/Juzhang.h"
#include "Platform/OfferWall/Limei.h"
#include "Platform/OfferWall/MiDi.h"
#include "Platform/OfferWall/MoPan.h"
#include "Platform/OfferWall/OfferWallCalls.h"
#include "Platform/OfferWall/OfferWallTesting.h"
#include "Platform/OfferWall/OfferWallView.h"
#include "Platform/OfferWall/Qumi.h"
#include "Platform/OfferWall/WapsConnect.h"
#include "Platform/OfferWall/XingYun.h"
#include "Platform/OfferWall/Yijifen.h"
#include "Platform/OfferWall/Yingyan.h"
#include "Platform/OfferWall/Youmi.h"
#include "Platform/OfferWall/ZhiMen.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "support/LoopbackAppServer.h"
#include "support/TestMain.h"
#include "support/TestSettings.h"
#include "support/TestWait.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QUrlQuery>

#include <memory>
#include <mutex>

namespace {

// Every library receives this 32-character identity as its user id. The expected calls embed it
// verbatim, and the credit request's "uid" field and the balance query's "uid" item must equal it.
const QString kId = QStringLiteral("0123456789abcdef0123456789abcdef");
// Path of the credit POST on the loopback server. init serves a success answer here before each
// test, and refusedCreditReportsNothing replaces it with a refusal.
const QString kCreditPath = QStringLiteral("/offerwall/credit");
// Served once, in initTestCase, with a balance of 100. init does not serve it again, so it stays
// the same across tests. networkNineteenTwoSteps checks that GET requests here carry the network
// and uid.
const QString kBalancePath = QStringLiteral("/offerwall/balance");

// Gives an empty string on the application's main thread and " [worker]" on any other thread. So
// an expected event without the suffix also asserts that it was delivered on the main thread.
QString onWhichThread()
{
    // Needs a QCoreApplication to exist; the test main macro is relied on to create it before any
    // test runs.
    return QThread::currentThread() == QCoreApplication::instance()->thread() ? QString() : QStringLiteral(" [worker]");
}

// A screen that stands where the hub stands: the delegate of every library, with a minimal
// answer to each callback, writing what it hears into a log ("[worker]" when off the main thread).
class TestHub : public ViewController,
                public DomenOfferWallManagerDelegate,
                public LimeiAdWallDelegate,
                public DianruAdWallDelegate,
                public YijifenOfferWallDelegate,
                public AipudlPowerWallDelegate,
                public DianLeOfferWallDelegate,
                public MoPanAdWallDelegate,
                public MiDiAdWallDelegate,
                public AiDeSqOfferWallDelegate,
                public XingYunOfferWallDelegate,
                public GuoMenWallDelegate,
                public QumiOfferWallDelegate,
                public YingyanWallDelegate,
                public JuheRtbAdWallDelegate
{
    Q_OBJECT
public:
    // Returns a copy made under the lock, so a caller can iterate it while a worker thread keeps
    // calling note.
    QStringList events() const
    {
        // Same mutex as note, because reports can arrive from a worker thread, as
        // reportsFromAnotherThread and callingThreadDeliveryForTesting exercise.
        std::lock_guard lock(m_mutex);
        return m_events;
    }
    // Appends the event plus the thread suffix under the lock, so each entry says where it was
    // heard.
    void note(const QString& event)
    {
        std::lock_guard lock(m_mutex);
        m_events.append(event + onWhichThread());
    }

    // Library objects of this hub.
    DomenOfferWallManager* domen = nullptr;
    // Created by setUp for network 3 and used by open and by the worker simulations. It stays null
    // for every other network, so only network 3's paths may touch it.
    LimeiAdWall* limei = nullptr;
    // Held by QPointer so it turns null once the presented host is destroyed, instead of dangling.
    QPointer<ViewController> limeiHost;
    // Made fresh by open for network 4 each time; the delegate presents it only after the library
    // says it is ready.
    QPointer<ViewController> dianruHost;
    // The child view inside dianruHost that the library fills; a QPointer for the same reason as
    // the host.
    QPointer<QWidget> dianruHostView;
    MoPanAdWall* moPan = nullptr;
    AiDeSqOfferWallController* aiDeSq = nullptr;
    GuoMenWallController* guoMen = nullptr;
    QumiOfferWall* qumi = nullptr;
    YingyanWallController* yingyan = nullptr;
    JuheRtbAdWall* juhe = nullptr;
    JuzhangOfferWallManager* juzhang = nullptr;

    // 3: the wall arrives as a view, shown inside a host screen.
    void limeiAdWallDidReceiveAdWall(LimeiAdWall*, QWidget* wallView) override
    {
        // Matched by the close and alert expectations; "limei received" must be the first event
        // when a load succeeds.
        note(QStringLiteral("limei received"));
        // A new host is made for each received wall, so a reload after a failure does not reuse an
        // old screen.
        limeiHost = new ViewController;
        // Reparents the wall into the host's view so it is laid out and shown inside that screen.
        wallView->setParent(limeiHost->view());
        wallView->show();
        // Only presented once the wall has actually arrived; on a failed load nothing is
        // presented, which alertTriggers checks with visibleWall.
        presentViewController(limeiHost, true);
    }
    // A failed load only logs; nothing is put on screen, and the library stays usable for the next
    // load.
    void limeiAdWallDidFailToLoad(LimeiAdWall*, const OfferWallError&) override { note(QStringLiteral("limei failed")); }
    void limeiAdWallDidDismiss(LimeiAdWall*, QWidget* wallView) override
    {
        note(QStringLiteral("limei dismissed"));
        // Detaches the wall first because a QWidget deletes its children, so dismissing and
        // destroying the host would otherwise destroy the library's wall too.
        wallView->setParent(nullptr);
        // Dismisses whatever the hub presented, here the Limei host.
        dismissViewControllerAnimated(true);
    }
    // 4: the wall fills a host view that is put on screen once ready.
    void dianruAdWallNotAvailable() override { note(QStringLiteral("dianru not available")); }
    // Presents the host built by open; if the library reports not available instead, nothing is
    // shown.
    void dianruAdWallReady() override
    {
        note(QStringLiteral("dianru ready"));
        // dianruHost may be null if ready arrives without open having run.
        presentViewController(dianruHost, true);
    }
    void dianruAdWallClosed() override
    {
        // Closing the wall takes the host screen down with it, so after the close button neither
        // the hub nor the root has anything presented.
        note(QStringLiteral("dianru closed"));
        dismissViewControllerAnimated(true);
    }
    // 5 and 6: the alerts' triggers.
    void yijifenOfferWallDidOpen(YijifenOfferWallViewController*, int status) override
    {
        // The status goes out as a number; alertTriggers forces 0 or 2, and a configured open
        // reports 1.
        note(QStringLiteral("yijifen opened %1").arg(status));
    }
    void aipudlPowerWallListDidLoad(const QVariant& result) override
    {
        // Chooses the branch by the variant's exact meta type: an AipudlError reports its
        // description, a QString reports its text, and anything else (the int 42 in alertTriggers)
        // gives "aipudl other".
        if (result.metaType() == QMetaType::fromType<AipudlError>()) {
            note(QStringLiteral("aipudl error ") + result.value<AipudlError>().localizedDescription());
        } else if (result.metaType() == QMetaType::fromType<QString>()) {
            note(QStringLiteral("aipudl text ") + result.toString());
        } else {
            note(QStringLiteral("aipudl other"));
        }
    }
    // Its arrival from a worker is the generic "any delegate callback" case of
    // reportsFromAnotherThread.
    void dianLeDidReceiveParameters(const QVariantMap&) override { note(QStringLiteral("dianle parameters")); }
    void dianLeDidFailToReceiveParameters(const OfferWallError&) override { note(QStringLiteral("dianle no parameters")); }
    void guoMenWallDidReceivePoints(GuoMenWallController*, int points) override
    {
        // Reports the number the library passes; completing an offer expects 130, the balance in
        // the served credit answer.
        note(QStringLiteral("guomen points %1").arg(points));
    }
    // 19: the two steps.
    void qumiDidReceiveNewPoints(QumiOfferWall* wall, int points) override
    {
        // Step one of the two-step flow. With 0 or fewer points it asks for the remaining balance;
        // otherwise it awards the points. For example, 30 new points lead to awardPoints(30), and
        // then qumiDidAwardPoints reports "qumi awarded 100".
        note(QStringLiteral("qumi new points %1").arg(points));
        if (points < 1) {
            // checkPoints leads back into qumiDidCheckPoints; networkNineteenTwoSteps counts these
            // calls.
            wall->checkPoints();
        } else {
            wall->awardPoints(points);
        }
    }
    void qumiDidFailToFetchPoints(QumiOfferWall* wall, const OfferWallError&) override
    {
        // A failed fetch also falls back to asking for the remaining points, giving the second
        // "qumi remaining" event in networkNineteenTwoSteps.
        note(QStringLiteral("qumi fetch failed"));
        // Counted with the zero-points path: two checkPoints calls are expected after one of each.
        wall->checkPoints();
    }
    // The remaining figure the library hands back, 100 in networkNineteenTwoSteps.
    void qumiDidCheckPoints(QumiOfferWall*, int remaining) override { note(QStringLiteral("qumi remaining %1").arg(remaining)); }
    // Reports the remaining figure after the award, not the awarded amount.
    void qumiDidAwardPoints(QumiOfferWall*, int remaining) override { note(QStringLiteral("qumi awarded %1").arg(remaining)); }
    // 20: shown once prepared.
    void yingyanWallDidChangeStatus(YingyanWallController* controller, bool ready, const QString&) override
    {
        // The flag is formatted as 1 or 0, so "yingyan ready 0" means not ready.
        note(QStringLiteral("yingyan ready %1").arg(ready));
        // The wall is shown only on a ready status, so prepareWall alone puts nothing up; an
        // unconfigured or busy status leaves the screen empty.
        if (ready) {
            controller->showWall();
        }
    }
    // 21
    bool juheRtbAdWallLogMode(JuheRtbAdWall*) override { return false; }
    // Same answer as the log-mode query above.
    bool juheRtbAdWallTestMode(JuheRtbAdWall*) override { return false; }
    void juheRtbAdWallDidReceiveScore(JuheRtbAdWall*, const JuheScore& score, const QStringList& finishedTasks) override
    {
        // Finished tasks are joined with commas; an empty list leaves the line ending in "tasks ",
        // as the pre-offer and worker expectations show.
        note(QStringLiteral("juhe score %1 tasks %2").arg(score.point()).arg(finishedTasks.join(QLatin1Char(','))));
    }

private:
    // Mutable so the const events() can still lock it.
    mutable std::mutex m_mutex;
    // Filled only through note; read only through events().
    QStringList m_events;
};

// How a recorded argument reads in the expectations: "nil" for nothing passed, an object by
// its object name, lists in brackets, flags as YES / NO.
QString render(const QVariant& value)
{
    // An invalid variant means nothing was passed for that argument.
    if (!value.isValid()) {
        return QStringLiteral("nil");
    }
    switch (value.metaType().id()) {
    // Only values stored exactly as QObject* reach this case, which is how "hub" and "window" from
    // init appear in expectations.
    case QMetaType::QObjectStar: {
        const QObject* object = value.value<QObject*>();
        // A null object renders as "null", distinct from "nil" for an argument that was never
        // passed.
        return object ? object->objectName() : QStringLiteral("null");
    }
    case QMetaType::Bool:
        // Flags render as YES / NO, for example setDisableStoreKit(YES) and setManualCheck(NO).
        return value.toBool() ? QStringLiteral("YES") : QStringLiteral("NO");
    case QMetaType::QStringList:
        // Brackets and comma join with no spaces, so setKeywords({kId}) renders as "[" + kId +
        // "]".
        return QLatin1Char('[') + value.toStringList().join(QLatin1Char(',')) + QLatin1Char(']');
    case QMetaType::QVariantMap: {
        QStringList entries;
        const QVariantMap map = value.toMap();
        // QMap iterates in key order, so a map's rendering is deterministic; each value is
        // rendered recursively, giving "{accountname:" + kId + "}".
        for (auto it = map.begin(); it != map.end(); ++it) {
            entries.append(it.key() + QLatin1Char(':') + render(it.value()));
        }
        return QLatin1Char('{') + entries.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    default:
        // Everything else uses toString; a double 30.0 becomes "30", as in setUpdateTime(30).
        return value.toString();
    }
}

// Turns the calls recorded for one network into strings such as "MiDi::setId(k0, k1)", in
// recording order, so a QCOMPARE against the expected list also checks the order.
QStringList renderedCalls(int network)
{
    QStringList calls;
    for (const OfferWallCall& call : OfferWallCalls::log(network)) {
        QStringList arguments;
        for (const QVariant& argument : call.arguments) {
            arguments.append(render(argument));
        }
        // Arguments are joined with comma-space, unlike the comma-only joins inside list and map
        // values.
        calls.append(call.name + QLatin1Char('(') + arguments.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
    return calls;
}

} // namespace

// Drives every network's library through the hub: set-up calls, the wall on screen, crediting
// through the loopback server, closing, unconfigured keys and cross-thread delivery.
class TestOfferWalls : public QObject
{
    Q_OBJECT

private:
    // Lives for the whole test case; its base URL is fixed into the settings of m_core.
    std::unique_ptr<LoopbackAppServer> m_server;
    // Built from the server's URL, so credit and balance requests reach the loopback server.
    std::unique_ptr<AppCore> m_core;
    // Recreated for every test; destroying it tears down the hub and any presented screens.
    std::unique_ptr<Window> m_window;
    // A QPointer because the window's navigation controller holds the hub; after cleanup it reads
    // null rather than dangling.
    QPointer<TestHub> m_hub;

    // Key fields "k0", "k1", "k2" (or empty ones), the identity kId; as the hub and the launch
    // set the libraries up.
    void setUp(int network, const QStringList& fields = {QStringLiteral("k0"), QStringLiteral("k1"), QStringLiteral("k2")});
    // Performs each network's own way of putting its wall up; setUp must have run first for
    // networks whose opener uses a hub member.
    void open(int network);
    // Finds the first visible wall anywhere under the window, or null.
    OfferWallView* visibleWall() const;
    // Replaces the body answered at kCreditPath; it applies to later requests only.
    void serveCreditAnswer(const QByteArray& body);

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void setUpCallsAreRecordedInOrder_data();
    void setUpCallsAreRecordedInOrder();
    void completingAnOfferCreditsTheServerAndReports_data();
    void completingAnOfferCreditsTheServerAndReports();
    void closeButtonClosesTheWall_data();
    void closeButtonClosesTheWall();
    void refusedCreditReportsNothing();
    void alertTriggers_data();
    void alertTriggers();
    void unconfiguredLibraries_data();
    void unconfiguredLibraries();
    void reportsFromAnotherThread_data();
    void reportsFromAnotherThread();
    void networkTwentyTwoPostsOnTheReportingThread();
    void callingThreadDeliveryForTesting();
    void networkFourteenEventsAndUnregistering();
    void networkNineteenTwoSteps();
};

// The server must exist before the core so its base URL can go into the settings.
void TestOfferWalls::initTestCase()
{
    m_server = std::make_unique<LoopbackAppServer>();
    m_core = std::make_unique<AppCore>(TestSettings::forServer(m_server->baseUrl()));
    // Served only here; every later balance request in the case gets this answer.
    m_server->servePage(kBalancePath, R"({"status":"1","balance":"100"})", "application/json");
}

void TestOfferWalls::cleanupTestCase()
{
    // The core goes before the server it talks to.
    m_core.reset();
    m_server.reset();
}

void TestOfferWalls::init()
{
    // Clears recorded calls and library state from the previous test, so expectations such as
    // setUpCallsAreRecordedInOrder see only this test's calls.
    OfferWallTesting::resetAll();
    // Restores the success answer, because refusedCreditReportsNothing serves a refusal that would
    // otherwise carry over.
    serveCreditAnswer(R"({"status":"1","balance":"130"})");
    // From here on, requests() holds only what this test sends.
    m_server->clearRecords();
    m_window = std::make_unique<Window>(Window::mainScreenBounds());
    // This name is how the window appears in rendered calls, for example
    // setFullScreenWindow(window).
    m_window->setObjectName(QStringLiteral("window"));
    m_hub = new TestHub;
    // This name is how the hub appears as an argument, for example setDelegate(hub).
    m_hub->setObjectName(QStringLiteral("hub"));
    // The hub becomes the root of a navigation stack, which network 21 needs for
    // showWithNavigationController.
    m_window->setRootViewController(new NavigationController(m_hub));
    m_window->makeKeyAndVisible();
}

void TestOfferWalls::cleanup()
{
    // Destroys the window and everything it owns, including the hub and its library objects
    // parented to it.
    m_window.reset();
    // Flushes deleteLater requests now, so objects scheduled for deletion during the test are gone
    // before the next init.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestOfferWalls::serveCreditAnswer(const QByteArray& body)
{
    // Served as JSON; the wall's status text depends on the "status" field of this body.
    m_server->servePage(kCreditPath, body, "application/json");
}

// Calls each library in the order the expectations list. fields.value(i) yields an empty QString
// when the list is shorter, so missing entries also count as empty.
void TestOfferWalls::setUp(int network, const QStringList& fields)
{
    TestHub* hub = m_hub;
    const QString f0 = fields.value(0);
    const QString f1 = fields.value(1);
    const QString f2 = fields.value(2);
    switch (network) {
    case 1:
        // The order of these seven calls is what row "1" expects; moving one breaks the
        // comparison.
        YoumiConfig::setUseInAppStore(false);
        YoumiConfig::setUserID(kId);
        YoumiConfig::launchWithAppID(f0, f1);
        YoumiPointsManager::setManualCheck(false);
        YoumiPointsManager::enable();
        YoumiWall::enable();
        YoumiConfig::setFullScreenWindow(m_window.get());
        // Connected with the hub as context, so the lambda runs on the hub's thread even when the
        // manager emits elsewhere, and it is disconnected when the hub dies.
        connect(YoumiPointsManager::shared(), &YoumiPointsManager::pointsReceived, hub, [hub](const OfferWallNotification& n) {
            hub->note(QStringLiteral("youmi fresh %1").arg(n.userInfo.value(YoumiPointsManager::kFreshPointsKey).toInt()));
        });
        break;
    case 2:
        // Passes hub as the last argument, and the hub keeps the pointer for open.
        hub->domen = new DomenOfferWallManager(f0, kId, hub);
        hub->domen->setDelegate(hub);
        hub->domen->setDisableStoreKit(true);
        break;
    case 3:
        hub->limei = new LimeiAdWall(f0, LimeiAdWall::kAdTypeOfferWall, hub, {{QStringLiteral("accountname"), kId}}, hub);
        hub->limei->setDelegate(hub);
        break;
    case 4:
        // The empty second argument is what renders as "nil" in the expectation.
        DianruAdWall::beginWithAppKey(f0, QString(), kId);
        // Recorded under OfferWallCalls::kAnalytics, not network 4's log, which
        // setUpCallsAreRecordedInOrder checks separately.
        DianruAnalytics::start();
        break;
    case 5:
        YijifenUserSettings::setAppId(f0);
        YijifenUserSettings::setDevId(f1);
        YijifenUserSettings::setAppKey(f2);
        YijifenUserSettings::setChannel(QStringLiteral("IOS2.0"));
        YijifenUserSettings::setCoopInfo(kId);
        YijifenStartup().fetchInitialData();
        break;
    case 6:
        // Checks that set-up hands back the shared instance. On a mismatch, QCOMPARE returns from
        // setUp only; the caller keeps running but the test is already marked failed.
        QCOMPARE(AipudlPowerWall::setUpWithSiteId(f0, f2, f1, kId, false, hub), AipudlPowerWall::shared());
        break;
    case 7:
        WapsConnect::getConnect(f0);
        WapsConnect::setUserId(kId);
        connect(WapsConnect::shared(), &WapsConnect::pointsUpdated, hub, [hub](const OfferWallNotification& n) {
            // Reports the points value carried in the notification's object.
            hub->note(QStringLiteral("waps points %1").arg(n.object.value<WapsUserPoints>().getPointsValue()));
        });
        break;
    case 8:
        CocoaPlatform::defaultPlatform()->setPlatformId(f0);
        CocoaPlatform::defaultPlatform()->setUserInfo(kId);
        break;
    case 9:
        JupengAd::startWithAppId(f0, f1);
        JupengOfferWall::setServerUserId(kId);
        break;
    case 10:
        DianLeOfferWall::requestOnlineWithAppId(f0, kId);
        DianLeOfferWall::setDelegate(hub);
        break;
    case 11:
        hub->moPan = new MoPanAdWall(f0, f1, hub);
        hub->moPan->setDelegate(hub);
        hub->moPan->setRootViewController(hub);
        hub->moPan->setCustomUserId(kId);
        break;
    case 12: {
        ChuKongAd::startWithAppKey(f0);
        ChuKongAd::setUserInfo(kId);
        // The placement comes from the second field; with empty fields the load finishes without a
        // wall ("chukong loaded 0").
        const ChuKongAdRequest request(f1);
        // Set before loadWithRequest, so the load's outcome cannot be missed.
        ChuKongWallZone::shared()->setLoadFinishedCallback([hub](ChuKongWallZone*, bool loaded) {
            hub->note(QStringLiteral("chukong loaded %1").arg(loaded));
        });
        ChuKongWallZone::shared()->loadWithRequest(request);
        break;
    }
    case 13:
        MiDi::setId(f0, f1);
        MiDi::setUserParam(kId);
        break;
    case 14:
        AnWoOfferWall::setKeywords({kId});
        // Registered in the order 1, 2, 8, 4, 16, which the expected calls repeat exactly.
        for (const unsigned event : {1u, 2u, 8u, 4u, 16u}) {
            AnWoOfferWall::registerResponseEvents(event, hub, [hub, event] {
                // The error code and points are read when an event fires, not when it is
                // registered, so each event reports the library's current values.
                hub->note(QStringLiteral("anwo event %1 error %2 points %3")
                              .arg(event)
                              .arg(AnWoOfferWall::latestErrorCode())
                              .arg(AnWoOfferWall::currentPoints()));
            });
        }
        break;
    case 15:
        hub->aiDeSq = new AiDeSqOfferWallController(f0, kId, hub);
        hub->aiDeSq->setDisableStoreKit(true);
        hub->aiDeSq->setDelegate(hub);
        break;
    case 16:
        XingYunUserConfig::setAppKey(f0);
        XingYunUserConfig::setUserInfo(kId);
        XingYunStartup().initialize();
        break;
    case 17:
        hub->guoMen = new GuoMenWallController(f0, hub);
        hub->guoMen->setDelegate(hub);
        // The double 30.0 renders as "30" in the expected calls.
        hub->guoMen->setUpdateTime(30.0);
        hub->guoMen->setStatusBarHidden(false);
        hub->guoMen->setOtherId(kId);
        break;
    case 18:
        // Connected before startWithAppId so a report made while starting, such as "zhimen point
        // 100", reaches the hub.
        connect(ZhiMenAd::shared(), &ZhiMenAd::pointsUpdated, hub, [hub](const OfferWallNotification& n) {
            hub->note(QStringLiteral("zhimen point ") + n.object.toMap().value(ZhiMenAd::kPointKey).toString());
        });
        ZhiMenAd::startWithAppId(f0, kId);
        ZhiMenAd::enable();
        break;
    case 19:
        QumiConnect::startWithAppId(f0, f1, QString());
        // Made after QumiConnect starts, matching the expected order.
        hub->qumi = new QumiOfferWall(kId, hub);
        hub->qumi->setDelegate(hub);
        hub->qumi->setRootViewController(hub);
        hub->qumi->setHiddenStatusBar(false);
        // Automatic fetching is on, so new points arrive without the hub asking; the two-step
        // handling in the delegate follows from them.
        hub->qumi->setAutoGetPoints(true);
        break;
    case 20:
        // The hub is passed twice; only the first of the two is rendered in the expected calls.
        hub->yingyan = new YingyanWallController(f0, kId, hub, hub);
        hub->yingyan->setDelegate(hub);
        break;
    case 21:
        hub->juhe = new JuheRtbAdWall(f0, f1, hub, hub);
        hub->juhe->setDeveloperUserId(kId);
        break;
    case 22:
        // Connected before load, as for network 18.
        connect(JushaOfferWall::shared(), &JushaOfferWall::pointsReceived, hub, [hub](const OfferWallNotification& n) {
            hub->note(QStringLiteral("jusha fresh ") + n.userInfo.value(JushaOfferWall::kFreshPointsKey).toString());
        });
        // The second field goes first and the first field fourth; the expectation
        // "loadWithAppId(k1, …, Data, k0, k2)" follows that order.
        JushaOfferWall::loadWithAppId(f1, kId, QStringLiteral("Data"), f0, f2);
        break;
    case 23:
        hub->juzhang = new JuzhangOfferWallManager(f0, kId, hub);
        break;
    default:
        // QFAIL returns from setUp; the calling test is marked failed.
        QFAIL("no such network");
    }
}

void TestOfferWalls::open(int network)
{
    TestHub* hub = m_hub;
    // Builds a callback that notes a fixed event. Capturing the char pointer is sound because
    // every caller passes a string literal, which has static storage.
    const auto note = [hub](const char* event) { return [hub, event] { hub->note(QString::fromLatin1(event)); }; };
    switch (network) {
    case 1:
        // The show and dismiss callbacks produce the "youmi shown" / "youmi dismissed" events that
        // closeButtonClosesTheWall expects.
        YoumiWall::showOffers(true, note("youmi shown"), note("youmi dismissed"));
        break;
    case 2:
        // Needs setUp(2) to have made hub->domen first.
        hub->domen->presentOfferWall(hub, 1);
        break;
    case 3:
        // The wall comes back through limeiAdWallDidReceiveAdWall, which presents it; this call
        // alone shows nothing.
        hub->limei->loadAdWall();
        break;
    case 4:
        // Owned by the hub as the real hub owns it: only a library that is ready presents it.
        hub->dianruHost = new ViewController(hub);
        // The library fills this child view, placed 20 down in a 320 by 548 area of the host.
        hub->dianruHostView = new QWidget(hub->dianruHost->view());
        hub->dianruHostView->setGeometry(0, 20, 320, 548);
        // The hub passed here is the receiver network 4 calls back, which is why
        // reportsFromAnotherThread opens it before simulating a callback.
        DianruAdWall::showAdWall(true, hub->dianruHostView, hub);
        break;
    case 5: {
        auto* wall = new YijifenOfferWallViewController;
        wall->setDelegate(hub);
        // The hub presents the wall controller itself, with the hub as its delegate for the open
        // status.
        hub->presentViewController(wall, true);
        break;
    }
    case 6:
        // Uses fixed keys rather than the set-up fields, so unconfiguredLibraries calls
        // showFromViewController with empty keys itself for network 6.
        AipudlPowerWall::showFromViewController(hub, QStringLiteral("k0"), QStringLiteral("k2"), QStringLiteral("k1"), kId, false);
        break;
    case 7:
        WapsConnect::showList(hub);
        break;
    case 8:
        CocoaPlatform::defaultPlatform()->presentOfferWall(hub);
        break;
    case 9:
        JupengOfferWall::showOfferWall(hub, note("jupeng shown"), note("jupeng dismissed"));
        break;
    case 10:
        DianLeOfferWall::showOfferWall(hub);
        break;
    case 11:
        hub->moPan->showAppOffers();
        break;
    case 12:
        // Waits for the asynchronous load first; if it never loads, QTRY_VERIFY fails and returns
        // from open.
        QTRY_VERIFY(ChuKongWallZone::shared()->isLoaded());
        ChuKongWallZone::shared()->showWithScale(0.9);
        break;
    case 13:
        MiDi::showAppOffers(hub, hub);
        break;
    case 14:
        // presentOfferWall reports whether it opened; here it must succeed, while
        // unconfiguredLibraries expects false with an empty key.
        QVERIFY(AnWoOfferWall::presentOfferWall(QStringLiteral("k0"), hub));
        break;
    case 15:
        hub->aiDeSq->presentOfferWall(hub);
        break;
    case 16: {
        auto* wall = new XingYunOfferWallViewController;
        wall->setDelegate(hub);
        hub->presentViewController(wall, true);
        break;
    }
    case 17:
        hub->guoMen->pushWall(true, false);
        break;
    case 18:
        ZhiMenAd::showOfferWall(hub, true);
        break;
    case 19:
        hub->qumi->presentQumiOfferWall();
        break;
    case 20:
        // Only prepares; the wall appears when the delegate hears a ready status and calls
        // showWall.
        hub->yingyan->prepareWall();
        break;
    case 21:
        hub->juhe->setColorScheme(2);
        // Pushed onto the hub's navigation controller rather than presented.
        hub->juhe->showWithNavigationController(hub->navigationController());
        break;
    case 22:
        JushaOfferWall::showOfferWall(true, note("jusha shown"), note("jusha dismissed"));
        break;
    case 23:
        hub->juzhang->openOfferWall();
        break;
    default:
        QFAIL("no such network");
    }
}

OfferWallView* TestOfferWalls::visibleWall() const
{
    // findChildren searches recursively, so walls inside presented or pushed screens under the
    // window are found as well.
    const QList<OfferWallView*> walls = m_window->findChildren<OfferWallView*>();
    for (OfferWallView* wall : walls) {
        // The first visible wall wins; hidden or dismissed walls are skipped. The function returns
        // null when none is visible.
        if (wall->isVisible()) {
            return wall;
        }
    }
    return nullptr;
}

void TestOfferWalls::setUpCallsAreRecordedInOrder_data()
{
    // The network number passed to setUp and to renderedCalls.
    QTest::addColumn<int>("network");
    // The rendered calls expected, in order, after setUp with the default fields k0, k1, k2.
    QTest::addColumn<QStringList>("calls");
    const QString id = kId;
    // Row names are the network numbers, one row for each of the 23 networks.
    QTest::newRow("1") << 1
                       << QStringList{"YoumiConfig::setUseInAppStore(NO)", "YoumiConfig::setUserID(" + id + ")",
                                      "YoumiConfig::launchWithAppID(k0, k1)", "YoumiPointsManager::setManualCheck(NO)",
                                      "YoumiPointsManager::enable()", "YoumiWall::enable()",
                                      "YoumiConfig::setFullScreenWindow(window)"};
    QTest::newRow("2") << 2
                       << QStringList{"DomenOfferWallManager(k0, " + id + ")", "DomenOfferWallManager::setDelegate(hub)",
                                      "DomenOfferWallManager::setDisableStoreKit(YES)"};
    QTest::newRow("3") << 3
                       << QStringList{"LimeiAdWall(k0, 3, hub, {accountname:" + id + "})", "LimeiAdWall::setDelegate(hub)"};
    // nil marks the empty server argument that setUp passes.
    QTest::newRow("4") << 4 << QStringList{"DianruAdWall::beginWithAppKey(k0, nil, " + id + ")"};
    QTest::newRow("5") << 5
                       << QStringList{"YijifenUserSettings::setAppId(k0)", "YijifenUserSettings::setDevId(k1)",
                                      "YijifenUserSettings::setAppKey(k2)", "YijifenUserSettings::setChannel(IOS2.0)",
                                      "YijifenUserSettings::setCoopInfo(" + id + ")", "YijifenStartup()",
                                      "YijifenStartup::fetchInitialData()"};
    QTest::newRow("6") << 6 << QStringList{"AipudlPowerWall::setUpWithSiteId(k0, k2, k1, " + id + ", NO, hub)"};
    QTest::newRow("7") << 7 << QStringList{"WapsConnect::getConnect(k0)", "WapsConnect::setUserId(" + id + ")"};
    QTest::newRow("8") << 8 << QStringList{"CocoaPlatform::setPlatformId(k0)", "CocoaPlatform::setUserInfo(" + id + ")"};
    QTest::newRow("9") << 9 << QStringList{"JupengAd::startWithAppId(k0, k1)", "JupengOfferWall::setServerUserId(" + id + ")"};
    QTest::newRow("10") << 10
                        << QStringList{"DianLeOfferWall::requestOnlineWithAppId(k0, " + id + ")", "DianLeOfferWall::setDelegate(hub)"};
    QTest::newRow("11") << 11
                        << QStringList{"MoPanAdWall(k0, k1)", "MoPanAdWall::setDelegate(hub)", "MoPanAdWall::setRootViewController(hub)",
                                       "MoPanAdWall::setCustomUserId(" + id + ")"};
    QTest::newRow("12") << 12
                        << QStringList{"ChuKongAd::startWithAppKey(k0)", "ChuKongAd::setUserInfo(" + id + ")", "ChuKongAdRequest(k1)",
                                       "ChuKongWallZone::setLoadFinishedCallback(YES)", "ChuKongWallZone::loadWithRequest(k1)"};
    QTest::newRow("13") << 13 << QStringList{"MiDi::setId(k0, k1)", "MiDi::setUserParam(" + id + ")"};
    QTest::newRow("14") << 14
                        << QStringList{"AnWoOfferWall::setKeywords([" + id + "])", "AnWoOfferWall::registerResponseEvents(1, hub)",
                                       "AnWoOfferWall::registerResponseEvents(2, hub)", "AnWoOfferWall::registerResponseEvents(8, hub)",
                                       "AnWoOfferWall::registerResponseEvents(4, hub)", "AnWoOfferWall::registerResponseEvents(16, hub)"};
    QTest::newRow("15") << 15
                        << QStringList{"AiDeSqOfferWallController(k0, " + id + ")", "AiDeSqOfferWallController::setDisableStoreKit(YES)",
                                       "AiDeSqOfferWallController::setDelegate(hub)"};
    QTest::newRow("16") << 16
                        << QStringList{"XingYunUserConfig::setAppKey(k0)", "XingYunUserConfig::setUserInfo(" + id + ")",
                                       "XingYunStartup()", "XingYunStartup::initialize()"};
    // The update time of 30.0 appears as 30, and the status-bar flag as NO.
    QTest::newRow("17") << 17
                        << QStringList{"GuoMenWallController(k0)", "GuoMenWallController::setDelegate(hub)",
                                       "GuoMenWallController::setUpdateTime(30)", "GuoMenWallController::setStatusBarHidden(NO)",
                                       "GuoMenWallController::setOtherId(" + id + ")"};
    QTest::newRow("18") << 18 << QStringList{"ZhiMenAd::startWithAppId(k0, " + id + ")", "ZhiMenAd::enable()"};
    QTest::newRow("19") << 19
                        << QStringList{"QumiConnect::startWithAppId(k0, k1, nil)", "QumiOfferWall(" + id + ")",
                                       "QumiOfferWall::setDelegate(hub)", "QumiOfferWall::setRootViewController(hub)",
                                       "QumiOfferWall::setHiddenStatusBar(NO)", "QumiOfferWall::setAutoGetPoints(YES)"};
    QTest::newRow("20") << 20
                        << QStringList{"YingyanWallController(k0, " + id + ", hub)", "YingyanWallController::setDelegate(hub)"};
    QTest::newRow("21") << 21 << QStringList{"JuheRtbAdWall(k0, k1, hub)", "JuheRtbAdWall::setDeveloperUserId(" + id + ")"};
    // One call only; the connect in setUp is not a library call and is not recorded.
    QTest::newRow("22") << 22 << QStringList{"JushaOfferWall::loadWithAppId(k1, " + id + ", Data, k0, k2)"};
    QTest::newRow("23") << 23 << QStringList{"JuzhangOfferWallManager(k0, " + id + ")"};
}

void TestOfferWalls::setUpCallsAreRecordedInOrder()
{
    QFETCH(int, network);
    QFETCH(QStringList, calls);
    // Default fields, so k0, k1 and k2 appear in the renderings.
    setUp(network);
    QCOMPARE(renderedCalls(network), calls);
    // Network 4 also starts analytics, logged under its own key, and the library must report
    // itself started.
    if (network == 4) {
        QCOMPARE(renderedCalls(OfferWallCalls::kAnalytics), QStringList{"DianruAnalytics::start()"});
        QVERIFY(DianruAnalytics::isStarted());
    }
}

void TestOfferWalls::completingAnOfferCreditsTheServerAndReports_data()
{
    QTest::addColumn<int>("network");
    QTest::addColumn<QStringList>("reports");
    // One row per network; the reports list stays empty for networks that report nothing after an
    // offer.
    for (int network = 1; network <= 23; ++network) {
        QStringList reports;
        switch (network) {
        // Networks that report only what was just credited show 30; those that report a balance
        // show 130, the balance in the credit answer served by init.
        case 1: reports = {"youmi fresh 30"}; break;
        case 7: reports = {"waps points 130"}; break;
        case 14: reports = {"anwo event 8 error 0 points 130"}; break;
        case 17: reports = {"guomen points 130"}; break;
        case 18: reports = {"zhimen point 130"}; break;
        // Two steps: the 30 new points are awarded, and then the remaining balance is reported.
        case 19: reports = {"qumi new points 30", "qumi awarded 100"}; break;
        case 21: reports = {"juhe score 130 tasks 下载并试玩游戏"}; break;
        case 22: reports = {"jusha fresh 30"}; break;
        default: break;
        }
        QTest::newRow(qPrintable(QString::number(network))) << network << reports;
    }
}

void TestOfferWalls::completingAnOfferCreditsTheServerAndReports()
{
    QFETCH(int, network);
    QFETCH(QStringList, reports);
    setUp(network);
    open(network);
    // Walls may arrive asynchronously (loads, ready callbacks), so the test waits for one instead
    // of checking immediately.
    QTRY_VERIFY(visibleWall());
    OfferWallView* wall = visibleWall();
    // The wall's title must be that network's name from the shared table, which ties the wall to
    // the network that opened it.
    QCOMPARE(wall->findChild<QLabel*>(QStringLiteral("offerWallTitleLabel"))->text(),
             QString::fromUtf8(NetworkTable::byIndex(network)->name));
    QVERIFY(wall->isConfigured());
    // What a library reports by itself before any offer (enabled, wall loaded) comes first.
    const QMap<int, QString> reportedBeforeOffers{{5, "yijifen opened 1"},
                                                  {6, "aipudl text 列表加载完成"},
                                                  {10, "dianle parameters"},
                                                  {14, "anwo event 8 error 0 points 100"},
                                                  {18, "zhimen point 100"},
                                                  {21, "juhe score 100 tasks "}};
    // Waits for the reports a library makes on its own, so they fall into `before` and are not
    // taken as reports of the offer.
    if (reportedBeforeOffers.contains(network)) {
        QTRY_VERIFY2(m_hub->events().contains(reportedBeforeOffers.value(network)), qPrintable(m_hub->events().join(" | ")));
    }
    // A snapshot before the click; everything after it must be an expected report.
    const QStringList before = m_hub->events();

    // Completes the first offer on the wall.
    QTest::mouseClick(wall->findChild<QPushButton*>(QStringLiteral("offerWallCompleteButton0")), Qt::LeftButton);
    // The wall's status text changes only once the server has answered the credit request.
    QTRY_COMPARE(wall->statusText(), QStringLiteral("已获得30积分"));
    const QList<RecordedRequest> credits = m_server->requests();
    QList<RecordedRequest> creditRequests;
    for (const RecordedRequest& request : credits) {
        if (request.path == kCreditPath) {
            creditRequests.append(request);
        }
    }
    // Exactly one credit POST per completed offer; duplicates or none fail here.
    QCOMPARE(creditRequests.size(), 1);
    const RecordedRequest& credit = creditRequests.first();
    QCOMPARE(credit.method, QByteArray("POST"));
    // The form fields must carry the network number, the identity, the 30 points and the offer's
    // name.
    QCOMPARE(credit.fields.value("network"), QString::number(network));
    QCOMPARE(credit.fields.value("uid"), kId);
    QCOMPARE(credit.fields.value("points"), QStringLiteral("30"));
    QCOMPARE(credit.fields.value("offer"), QStringLiteral("下载并试玩游戏"));

    for (const QString& report : reports) {
        QTRY_VERIFY2(m_hub->events().contains(report), qPrintable(m_hub->events().join(QStringLiteral(" | "))));
    }
    // Nothing else reports points: every new event is one of the expected reports.
    TestWait::quietPeriod(20);
    // Only events logged after the snapshot are checked; the same expected report may appear more
    // than once.
    const QStringList after = m_hub->events().mid(before.size());
    for (const QString& event : after) {
        // Any event outside the expected list, such as a points report from a network that should
        // stay silent, fails here.
        QVERIFY2(reports.contains(event), qPrintable(event));
    }
}

void TestOfferWalls::closeButtonClosesTheWall_data()
{
    QTest::addColumn<int>("network");
    QTest::addColumn<QStringList>("closeEvents");
    for (int network = 1; network <= 23; ++network) {
        // Networks with no listed events only have to take their wall down.
        QStringList events;
        switch (network) {
        case 1: events = {"youmi shown", "youmi dismissed"}; break;
        case 3: events = {"limei received", "limei dismissed"}; break;
        case 4: events = {"dianru ready", "dianru closed"}; break;
        case 9: events = {"jupeng shown", "jupeng dismissed"}; break;
        case 22: events = {"jusha shown", "jusha dismissed"}; break;
        default: break;
        }
        QTest::newRow(qPrintable(QString::number(network))) << network << events;
    }
}

void TestOfferWalls::closeButtonClosesTheWall()
{
    QFETCH(int, network);
    QFETCH(QStringList, closeEvents);
    setUp(network);
    open(network);
    QTRY_VERIFY(visibleWall());
    // The close button belongs to whichever wall is visible at that moment.
    QTest::mouseClick(visibleWall()->findChild<QPushButton*>(QStringLiteral("offerWallCloseButton")), Qt::LeftButton);
    // Deletes whatever closing scheduled with deleteLater, so a wall waiting to be deleted no
    // longer counts as visible.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(!visibleWall());
    // After closing, the hub itself must be showing again, with nothing left presented from it or
    // from the root.
    QVERIFY(m_hub->view()->isVisible());
    QVERIFY(!m_hub->presentedViewController());
    QVERIFY(!m_window->rootViewController()->presentedViewController());
    for (const QString& event : closeEvents) {
        QVERIFY2(m_hub->events().contains(event), qPrintable(m_hub->events().join(QStringLiteral(" | "))));
    }
}

void TestOfferWalls::refusedCreditReportsNothing()
{
    // A refusal from the server; the order matters, since it must be in place before the click.
    serveCreditAnswer(R"({"status":"0"})");
    setUp(7);
    open(7);
    QTRY_VERIFY(visibleWall());
    // Uses the second offer's button this time.
    auto* button = visibleWall()->findChild<QPushButton*>(QStringLiteral("offerWallCompleteButton1"));
    QTest::mouseClick(button, Qt::LeftButton);
    // The failure text appears and the button stays enabled, so the user can submit again.
    QTRY_COMPARE(visibleWall()->statusText(), QStringLiteral("提交失败，请稍后再试"));
    QVERIFY(button->isEnabled());
    TestWait::quietPeriod(20);
    // Network 7's points connection must not fire on a refused credit; the log stays empty.
    QVERIFY(m_hub->events().isEmpty());
}

void TestOfferWalls::alertTriggers_data()
{
    QTest::addColumn<int>("network");
    // An empty trigger means the library's own behavior; other values make the library misbehave
    // on purpose before the open.
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("expected");
    QTest::newRow("3 loads") << 3 << "" << "limei received";
    QTest::newRow("3 fails to load") << 3 << "fail next" << "limei failed";
    QTest::newRow("5 opens") << 5 << "" << "yijifen opened 1";
    QTest::newRow("5 status 0") << 5 << "status 0" << "yijifen opened 0";
    QTest::newRow("5 status 2") << 5 << "status 2" << "yijifen opened 2";
    QTest::newRow("6 text") << 6 << "" << "aipudl text 列表加载完成";
    // The error's description is reported as given to AipudlError.
    QTest::newRow("6 error") << 6 << "error" << "aipudl error 网络不可用";
    QTest::newRow("6 other object") << 6 << "other" << "aipudl other";
}

void TestOfferWalls::alertTriggers()
{
    QFETCH(int, network);
    QFETCH(QString, trigger);
    QFETCH(QString, expected);
    setUp(network);
    if (trigger == QLatin1String("fail next")) {
        LimeiAdWall::setNextLoadFailsForTesting(true);
    } else if (trigger.startsWith(QLatin1String("status "))) {
        // mid(7) skips "status ", which is seven characters, so "status 2" forces the opening
        // status 2.
        YijifenOfferWallViewController::setOpeningStatusForTesting(trigger.mid(7).toInt());
    } else if (trigger == QLatin1String("error")) {
        // Forces the list result to an AipudlError, which the delegate's type check reports as an
        // error.
        AipudlPowerWall::setListResultForTesting(QVariant::fromValue(AipudlError(-1009, QStringLiteral("网络不可用"))));
    } else if (trigger == QLatin1String("other")) {
        // An int is neither an error nor text, so the delegate takes its third branch.
        AipudlPowerWall::setListResultForTesting(QVariant(42));
    }
    open(network);
    // The first event must be the expected one, and it must be the only event.
    QTRY_COMPARE(m_hub->events().value(0), expected);
    QCOMPARE(m_hub->events().size(), 1);

    // A failed load leaves nothing on screen; the next load works again.
    if (network == 3 && !trigger.isEmpty()) {
        QVERIFY(!visibleWall());
        open(3);
        QTRY_COMPARE(m_hub->events().value(1), QStringLiteral("limei received"));
        QTRY_VERIFY(visibleWall());
    }
}

void TestOfferWalls::unconfiguredLibraries_data()
{
    QTest::addColumn<int>("network");
    QTest::addColumn<bool>("setUpWithEmptyFields"); // else never set up
    // "wall" means a visible wall that says it is not configured; other entries are events; an
    // empty list means nothing appears at all.
    QTest::addColumn<QStringList>("outcome");       // "wall" (one that says it is not configured), events; empty: nothing
    const QStringList wall{"wall"};
    for (int network = 1; network <= 23; ++network) {
        // By default a network still shows a wall, one that says it is not configured.
        QStringList outcome = wall;
        switch (network) {
        case 3: outcome = {"limei failed"}; break;
        case 4: outcome = {"dianru not available"}; break;
        case 5: outcome = {"wall", "yijifen opened 0"}; break;
        case 6: outcome = {"wall", "aipudl error 站点未配置"}; break;
        // The load with an empty placement finishes without a wall, and showing it then puts
        // nothing up.
        case 12: outcome = {}; break;
        case 14: outcome = {}; break;
        // Not ready, so the delegate never calls showWall.
        case 20: outcome = {"yingyan ready 0"}; break;
        default: break;
        }
        QTest::newRow(qPrintable(QString::number(network) + " empty fields")) << network << true << outcome;
    }
    // The openers that call their library even when it was never set up.
    for (const int network : {1, 4, 5, 6, 7, 8, 9, 10, 12, 13, 16, 22}) {
        QStringList outcome = wall;
        switch (network) {
        case 4: outcome = {"dianru not available"}; break;
        case 5: outcome = {"wall", "yijifen opened 0"}; break;
        case 12: outcome = {}; break;
        default: break;
        }
        QTest::newRow(qPrintable(QString::number(network) + " never set up")) << network << false << outcome;
    }
}

void TestOfferWalls::unconfiguredLibraries()
{
    QFETCH(int, network);
    QFETCH(bool, setUpWithEmptyFields);
    QFETCH(QStringList, outcome);
    // Empty keys are built explicitly and passed in place of all three fields.
    const QString empty(QLatin1String(""));
    if (setUpWithEmptyFields) {
        setUp(network, {empty, empty, empty});
    }
    switch (network) {
    case 6:
        // Opened with empty keys here, because the shared opener would pass fixed non-empty keys.
        AipudlPowerWall::showFromViewController(m_hub, empty, empty, empty, kId, false);
        break;
    case 12:
        // A load with an empty placement finishes without a wall.
        QTRY_VERIFY(!setUpWithEmptyFields || m_hub->events().contains(QStringLiteral("chukong loaded 0")));
        ChuKongWallZone::shared()->showWithScale(0.9);
        break;
    case 14:
        // With an empty key the library must refuse to open, leaving the screen empty.
        QVERIFY(!AnWoOfferWall::presentOfferWall(empty, m_hub));
        break;
    default:
        open(network);
        break;
    }
    for (const QString& expected : outcome) {
        if (expected == QLatin1String("wall")) {
            QTRY_VERIFY(visibleWall());
            // Expected for every "wall" outcome: the wall says it is not configured and offers no
            // complete button.
            QVERIFY(!visibleWall()->isConfigured());
            QCOMPARE(visibleWall()->statusText(), QStringLiteral("积分墙未配置"));
            QVERIFY(!visibleWall()->findChild<QPushButton*>(QStringLiteral("offerWallCompleteButton0")));
        } else {
            QTRY_VERIFY2(m_hub->events().contains(expected), qPrintable(m_hub->events().join(" | ")));
        }
    }
    // When no wall is expected, the test waits a quiet period before asserting nothing showed up
    // late.
    if (!outcome.contains(QStringLiteral("wall"))) {
        TestWait::quietPeriod(20);
        QVERIFY(!visibleWall());
    }
}

void TestOfferWalls::reportsFromAnotherThread_data()
{
    QTest::addColumn<int>("network");
    // Expected events have no " [worker]" suffix, so each must be delivered on the main thread
    // even though it was raised on a worker.
    QTest::addColumn<QString>("expected");
    QTest::newRow("1 notification") << 1 << "youmi fresh 12";
    QTest::newRow("3 load failure") << 3 << "limei failed";
    QTest::newRow("4 callback") << 4 << "dianru not available";
    QTest::newRow("6 list loaded") << 6 << "aipudl text from a worker";
    QTest::newRow("7 notification") << 7 << "waps points 12";
    QTest::newRow("14 event") << 14 << "anwo event 4 error 0 points 12";
    QTest::newRow("17 points") << 17 << "guomen points 12";
    QTest::newRow("18 notification") << 18 << "zhimen point 12";
    QTest::newRow("19 new points") << 19 << "qumi new points 0";
    QTest::newRow("20 status") << 20 << "yingyan ready 0";
    QTest::newRow("21 score") << 21 << "juhe score 12 tasks ";
    QTest::newRow("any delegate callback") << 10 << "dianle parameters";
}

void TestOfferWalls::reportsFromAnotherThread()
{
    QFETCH(int, network);
    QFETCH(QString, expected);
    setUp(network);
    // What set-up reports by itself is not under test here.
    QTRY_VERIFY(network != 18 || m_hub->events().contains(QStringLiteral("zhimen point 100")));
    QTRY_VERIFY(network != 10 || m_hub->events().contains(QStringLiteral("dianle parameters")));
    // Network 4 needs a receiver, which only its show call provides.
    if (network == 4) {
        // Network 4 calls back the receiver of its last show call.
        open(4);
        QTRY_VERIFY(m_hub->events().contains(QStringLiteral("dianru ready")));
    }
    // Reports raised on the worker are checked only after this index.
    const qsizetype before = m_hub->events().size();

    TestHub* hub = m_hub;
    OfferWallTesting::runOnWorkerThread([network, hub] {
        switch (network) {
        // A notification raised off the main thread must still reach the hub's lambda on the main
        // thread.
        case 1: YoumiPointsManager::simulatePointsReceived(12); break;
        case 3: hub->limei->simulateLoadFailure(); break;
        case 4: DianruAdWall::simulateCallback(&DianruAdWallDelegate::dianruAdWallNotAvailable); break;
        case 6: AipudlPowerWall::simulateListLoaded(QStringLiteral("from a worker")); break;
        case 7: WapsConnect::simulatePointsUpdated(12); break;
        case 14: AnWoOfferWall::simulateResponseEvent(AnWoOfferWall::PointsRefreshed, 0, 12); break;
        case 17: hub->guoMen->simulatePointsReceived(12); break;
        case 18: ZhiMenAd::simulatePointsUpdated(QStringLiteral("12")); break;
        case 19: hub->qumi->simulateNewPoints(0); break;
        case 20: hub->yingyan->simulateStatus(false, QStringLiteral("busy")); break;
        case 21: hub->juhe->simulateScore(12); break;
        case 10:
            // Network 10 goes through the generic delivery hook instead of a dedicated simulation.
            OfferWallTesting::deliver(10, [] { DianLeOfferWall::delegate()->dianLeDidReceiveParameters({}); });
            break;
        default: break;
        }
    });
    // Promised on the main thread: queued there, so not yet delivered.
    QCOMPARE(m_hub->events().size(), before);
    // QTRY lets the main event loop run, which delivers the queued report.
    QTRY_VERIFY2(m_hub->events().mid(before).contains(expected), qPrintable(m_hub->events().join(QStringLiteral(" | "))));
}

void TestOfferWalls::networkTwentyTwoPostsOnTheReportingThread()
{
    QStringList threads;
    std::mutex mutex;
    // A direct connection runs the lambda on whichever thread emits, so the suffix shows the
    // reporting thread, which is the point of this test.
    connect(JushaOfferWall::shared(), &JushaOfferWall::pointsReceived, m_hub, [&](const OfferWallNotification& n) {
        std::lock_guard lock(mutex);
        threads.append(n.userInfo.value(JushaOfferWall::kFreshPointsKey).toString() + onWhichThread());
    }, Qt::DirectConnection);
    // Raised on a worker, so the lambda records "5 [worker]".
    OfferWallTesting::runOnWorkerThread([] { JushaOfferWall::simulatePointsReceived(5); });
    // Raised on the main thread, so the lambda records "7" with no suffix.
    JushaOfferWall::simulatePointsReceived(7);
    // An absent entry and a text entry go out as they are.
    JushaOfferWall::simulatePointsReceived(QVariant());
    // An invalid QVariant gives an empty string from toString, and on the main thread no suffix is
    // added, so the third entry is "".
    QCOMPARE(threads, (QStringList{"5 [worker]", "7", ""}));
}

void TestOfferWalls::callingThreadDeliveryForTesting()
{
    setUp(7);
    // Makes the library emit on the calling thread; set after setUp, so set-up is not affected.
    OfferWallDelivery::setDeliverOnCallingThreadForTesting(true);
    QStringList seen;
    // A direct connection, so it records the thread the emission happened on.
    connect(WapsConnect::shared(), &WapsConnect::pointsUpdated, m_hub, [&](const OfferWallNotification& n) {
        seen.append(QString::number(n.object.value<WapsUserPoints>().getPointsValue()) + onWhichThread());
    }, Qt::DirectConnection);
    OfferWallTesting::runOnWorkerThread([] { WapsConnect::simulatePointsUpdated(9); });
    // Delivered on the worker, as the calling-thread mode requires.
    QCOMPARE(seen, QStringList{"9 [worker]"});
    // The hub's own connection (with a context, automatic) still lands on the main thread.
    QTRY_COMPARE(m_hub->events(), QStringList{"waps points 9"});
}

void TestOfferWalls::networkFourteenEventsAndUnregistering()
{
    setUp(14);
    // Event 8 carries error code 3 and 0 points, and the registered lambda reads them when the
    // event fires.
    AnWoOfferWall::simulateResponseEvent(AnWoOfferWall::PointsOperationFinished, 3, 0);
    AnWoOfferWall::simulateResponseEvent(AnWoOfferWall::WallFailed, 0, 0);
    // Only events the hub registered are heard, each with its own code and points.
    QCOMPARE(m_hub->events(), (QStringList{"anwo event 8 error 3 points 0", "anwo event 16 error 0 points 0"}));

    // A receiver that is gone hears nothing.
    auto* gone = new QObject;
    int heard = 0;
    // A fourth receiver for event 4, tied to an object that is deleted straight away.
    AnWoOfferWall::registerResponseEvents(AnWoOfferWall::PointsRefreshed, gone, [&heard] { ++heard; });
    delete gone;
    // The hub is still registered for event 4, so this adds a third hub event even though the
    // deleted receiver's counter stays 0.
    AnWoOfferWall::simulateResponseEvent(AnWoOfferWall::PointsRefreshed, 0, 1);
    QCOMPARE(heard, 0);

    // 31 is 1 | 2 | 4 | 8 | 16, all five events the hub registered.
    AnWoOfferWall::unregisterResponseEvents(31);
    AnWoOfferWall::simulateResponseEvent(AnWoOfferWall::PointsOperationFinished, 0, 5);
    // Still 3: after unregistering, event 8 reaches no one.
    QCOMPARE(m_hub->events().size(), 3);
    // The unregistering itself must be the last call recorded for network 14.
    QCOMPARE(OfferWallCalls::names(14).last(), QStringLiteral("AnWoOfferWall::unregisterResponseEvents"));
}

void TestOfferWalls::networkNineteenTwoSteps()
{
    setUp(19);
    // Step 1 with nothing new: the remaining points are asked for.
    m_hub->qumi->simulateNewPoints(0);
    QTRY_VERIFY(m_hub->events().contains(QStringLiteral("qumi remaining 100")));
    // A failed fetch asks too.
    m_hub->qumi->simulateFetchFailure();
    // The failed fetch also calls checkPoints, so the remaining report appears twice and
    // checkPoints is recorded twice.
    QTRY_COMPARE(m_hub->events().count(QStringLiteral("qumi remaining 100")), 2);
    QCOMPARE(OfferWallCalls::names(19).count(QStringLiteral("QumiOfferWall::checkPoints")), 2);

    bool asked = false;
    // Every balance request must be a GET whose query names network 19 and the identity.
    for (const RecordedRequest& request : m_server->requests()) {
        if (request.path == kBalancePath) {
            QCOMPARE(request.method, QByteArray("GET"));
            QCOMPARE(QUrlQuery(QUrl(QString::fromUtf8(request.rawTarget)).query()).queryItemValue("network"), QStringLiteral("19"));
            QCOMPARE(QUrlQuery(QUrl(QString::fromUtf8(request.rawTarget)).query()).queryItemValue("uid"), kId);
            asked = true;
        }
    }
    // At least one balance request must have reached the server.
    QVERIFY(asked);
}

TASKWALL_TEST_MAIN(TestOfferWalls)
#include "tst_offerwalls.moc"
