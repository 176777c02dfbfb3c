// The launch in its three modes, the shell's life cycle, remote notifications and the modal
// helpers.
#include "General/DeviceIntegrity.h"
#include "General/GlobalFlags.h"
#include "Platform/System/DeviceFacts.h"
#include "Platform/System/Keychain.h"
#include "Platform/System/PushRegistry.h"
#include "Platform/System/UserDefaults.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/Window.h"
#include "ViewControllers/ModalPresentation.h"
#include "ViewControllers/UserLoginViewController.h"
#include "support/AppHarness.h"
#include "support/TestMain.h"
#include "support/TestSettings.h"
#include "support/TestWait.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace {
// Returns the single visible alert, or null when none or more than one is showing, so a case that
// expects exactly one alert fails on a null check instead of reading the wrong alert.
AlertView* onlyAlert()
{
    const QList<AlertView*> alerts = AlertView::visibleAlerts();
    return alerts.size() == 1 ? alerts.first() : nullptr;
}
} // namespace

// Each case gets a fresh AppHarness, scripts the server's answers before launch, then checks the
// window's view tree, the requests the scripted servers received, visible alerts and stored state.
class TestLaunch : public QObject
{
    Q_OBJECT

private:
    // Owned for the length of one case and reset in cleanup, so no harness outlives its case.
    std::unique_ptr<AppHarness> m_harness;

private slots:
    // A new harness before every case keeps one case's server answers, request counts and app from
    // reaching the next.
    void init()
    {
        m_harness = std::make_unique<AppHarness>();
    }

    void cleanup() { m_harness.reset(); }

    void serviceUnavailableLeavesAWhiteWindow()
    {
        // A status of "0" for queryAppEnable makes launch stop with a visible window that has no
        // root view controller, no adVC and no alert.
        m_harness->server().setAnswer("queryAppEnable", ScriptedAnswer::json(QByteArray(R"({"status":"0"})")));
        m_harness->launch();
        AppDelegate* app = m_harness->app();
        QVERIFY(!AppDelegate::checkPointAvailed());
        QVERIFY(app->window() != nullptr);
        QVERIFY(app->window()->isVisible());
        QVERIFY(app->window()->rootViewController() == nullptr);
        QVERIFY(app->adVC() == nullptr);
        // Waits a short while so an alert that appears late would still be caught by the check
        // below.
        TestWait::quietPeriod(100);
        QVERIFY(AlertView::visibleAlerts().isEmpty());
    }

    // The user system's steps run even when the service is unavailable; nothing is shown.
    void unavailableServiceStillLogsInWithTheUserSystem()
    {
        // A second server whose address goes out as ServerUrl in the first answer; the later
        // queries are expected there, not at the harness's own server.
        LoopbackAppServer configured;
        const ScriptedAnswer first = ScriptedAnswer::json(TestSettings::envelope(
            {{"isAvailable", "0"}, {"isUseServer", "1"}, {"isUnKeepPoint", "1"}, {"ServerUrl", configured.baseUrl()}}));
        m_harness->server().setAnswer("queryAppEnable", first);
        configured.setAnswer("queryAppInfo", ScriptedAnswer::json(TestSettings::envelope({{"PointUnit", "豆"}})));
        // queryUserInfo never answers, so the case only checks that the request was sent, not what
        // the app does with a reply.
        configured.setAnswer("queryUserInfo", ScriptedAnswer::neverAnswer());
        m_harness->launch();
        QVERIFY(!AppDelegate::checkPointAvailed());
        // queryAppInfo has already been requested once when launch returns, while queryUserInfo is
        // waited for up to 3000 ms because it comes later.
        QCOMPARE(configured.requestCount("queryAppInfo"), 1);
        QVERIFY(configured.waitForRequestCount("queryUserInfo", 1, 3000));
        QVERIFY(m_harness->window()->rootViewController() == nullptr);
        QVERIFY(m_harness->app()->adVC() == nullptr);
    }

    void withoutUserSystemTheHubIsTheWholeApplication()
    {
        // An empty configuration leaves the user system off: the root is a navigation controller
        // holding adVC, there is no tab bar, and the user counts as online.
        m_harness->answerConfiguration({});
        m_harness->launch();
        AppDelegate* app = m_harness->app();
        auto* navigation = qobject_cast<NavigationController*>(app->window()->rootViewController());
        QVERIFY(navigation != nullptr);
        QCOMPARE(navigation->rootViewController(), app->adVC());
        QVERIFY(app->window()->findChild<TabBarController*>() == nullptr);
        QVERIFY(app->commonUserInfo()->common_userIsOnlineStatus());
        TestWait::quietPeriod(100);
        // After the quiet period the harness's server has seen no queryAppInfo, queryUserInfo or
        // userLogin request.
        QCOMPARE(m_harness->server().requestCount("queryAppInfo"), 0);
        QCOMPARE(m_harness->server().requestCount("queryUserInfo") + m_harness->server().requestCount("userLogin"), 0);
        QVERIFY(app->window()->rootViewController()->presentedViewController() == nullptr);
    }

    void userSystemWithoutAWayToLogInPresentsTheLoginScreen()
    {
        // With isUseServer "1" the root becomes a tab bar of four navigation controllers, the i-th
        // showing the i-th title and image tab(i+1).png, so tab 1 uses tab1.png and tab 4 uses
        // tab4.png.
        m_harness->answerConfiguration({{"isUseServer", "1"}});
        m_harness->launch();
        AppDelegate* app = m_harness->app();
        auto* tabs = qobject_cast<TabBarController*>(app->window()->rootViewController());
        QVERIFY(tabs != nullptr);
        const QList<ViewController*> children = tabs->viewControllers();
        QCOMPARE(children.size(), 4);
        const QStringList titles{"任务", "兑换", "用户", "更多"};
        for (int i = 0; i < 4; ++i) {
            auto* navigation = qobject_cast<NavigationController*>(children.at(i));
            QVERIFY(navigation != nullptr);
            QCOMPARE(navigation->rootViewController()->tabBarItem().title, titles.at(i));
            QCOMPARE(navigation->rootViewController()->tabBarItem().imageName, QStringLiteral("tab%1.png").arg(i + 1));
        }
        QCOMPARE(qobject_cast<NavigationController*>(children.first())->rootViewController(), app->adVC());

        // With no saved account, the login screen is presented over the tabs inside its own
        // navigation controller.
        auto* presented = qobject_cast<NavigationController*>(tabs->presentedViewController());
        QVERIFY(presented != nullptr);
        QVERIFY(qobject_cast<UserLoginViewController*>(presented->rootViewController()) != nullptr);
        QCOMPARE(presented->navigationBar()->barTintColor(), QColor(246, 246, 246));
        QVERIFY(!app->commonUserInfo()->common_userIsOnlineStatus());
    }

    void oldSystemStylesTheLoginBarTheOlderWay()
    {
        // System version 6.1 is set before launch; there the grey 246,246,246 goes to the bar's
        // tintColor instead of barTintColor as in the case above, and the title text is black.
        DeviceFacts::Facts facts = DeviceFacts::systemFacts();
        facts.systemVersionNumber = 6.1;
        DeviceFacts::setFactsForTesting(facts);
        m_harness->answerConfiguration({{"isUseServer", "1"}});
        m_harness->launch();
        auto* presented =
            qobject_cast<NavigationController*>(m_harness->window()->rootViewController()->presentedViewController());
        QVERIFY(presented != nullptr);
        NavigationBar* bar = presented->navigationBar();
        QCOMPARE(bar->tintColor(), QColor(246, 246, 246));
        QCOMPARE(bar->titleTextAttributes().textColor, QColor(Qt::black));
    }

    void savedAccountLogsInWithoutTheLoginScreen()
    {
        // A saved account name in user defaults plus a password stored under bundleIdentifier +
        // ".password" let launch log in without the login screen; the userLogin request must carry
        // both values unchanged.
        UserDefaults::standardUserDefaults().setDictionary("AppUserInfo", {{"arg1", "小明"}});
        UserDefaults::standardUserDefaults().synchronize();
        Keychain::add(m_harness->settings().bundleIdentifier + ".password", "0123456789abcdef0123456789abcdef");
        m_harness->answerConfiguration({{"isUseServer", "1"}});
        // Login never answers, so only the request's fields are checked.
        m_harness->answerLogin(ScriptedAnswer::neverAnswer());
        m_harness->launch();
        QVERIFY(m_harness->window()->rootViewController()->presentedViewController() == nullptr);
        QVERIFY(m_harness->server().waitForRequestCount("userLogin", 1, 3000));
        const RecordedRequest request = m_harness->server().requests("userLogin").first();
        QCOMPARE(request.fields.value("puseract"), QStringLiteral("小明"));
        QCOMPARE(request.fields.value("puserpwd"), QStringLiteral("0123456789abcdef0123456789abcdef"));
    }

    void deviceBoundPointsLogInByDevice()
    {
        // isUnKeepPoint "1" switches to logging in by device: queryUserInfo is sent, userLogin
        // never is, and no login screen is presented.
        m_harness->answerConfiguration({{"isUseServer", "1"}, {"isUnKeepPoint", "1"}});
        m_harness->answerLogin(ScriptedAnswer::neverAnswer());
        m_harness->launch();
        QVERIFY(m_harness->window()->rootViewController()->presentedViewController() == nullptr);
        QVERIFY(m_harness->server().waitForRequestCount("queryUserInfo", 1, 3000));
        QCOMPARE(m_harness->server().requestCount("userLogin"), 0);
    }

    void refusedDeviceGetsTheLimitAlertAndEnds()
    {
        // Forcing the integrity verdict to true, with isCheckDevice "1", makes launch show alert
        // 1002 with one button, skip queryUserInfo, and end the application with code 0 only once
        // that button is clicked.
        DeviceIntegrity::setVerdictForTesting(true);
        m_harness->answerConfiguration({{"isUseServer", "1"}, {"isCheckDevice", "1"}, {"isUnKeepPoint", "1"}});
        m_harness->launch();
        QVERIFY(qobject_cast<TabBarController*>(m_harness->window()->rootViewController()) != nullptr);
        QVERIFY(m_harness->window()->rootViewController()->presentedViewController() == nullptr);
        AlertView* alert = onlyAlert();
        QVERIFY(alert != nullptr);
        QCOMPARE(alert->tag(), 1002);
        QCOMPARE(alert->message(), QStringLiteral("该设备存在安全风险，已被限制使用"));
        QCOMPARE(alert->buttonTitleAtIndex(0), QStringLiteral("确定"));
        TestWait::quietPeriod(100);
        QCOMPARE(m_harness->server().requestCount("queryUserInfo"), 0);
        // Nothing has ended the application before the click.
        QVERIFY(m_harness->terminations().isEmpty());
        QTest::mouseClick(alert->buttonAtIndex(0), Qt::LeftButton);
        QCOMPARE(m_harness->terminations(), QList<int>{0});
    }

    void tokenCapture()
    {
        // Registration is made to succeed here; the token arrives only when the test delivers it.
        PushRegistry::shared()->setFailsRegistration(false);
        m_harness->answerConfiguration({});
        m_harness->launch();
        QVERIFY(!m_harness->app()->strDeviceToken().has_value());
        // The token's bytes become lower-case hex text, so bytes 0a 1b … 93 give
        // "0a1b2c3d4e5f60718293", both in the app and under the "token" key of user defaults.
        PushRegistry::shared()->deliverToken(QByteArray::fromHex("0a1b2c3d4e5f60718293"));
        QCOMPARE(m_harness->app()->strDeviceToken().value(), QStringLiteral("0a1b2c3d4e5f60718293"));
        QCOMPARE(UserDefaults::standardUserDefaults().stringForKey("token"), QStringLiteral("0a1b2c3d4e5f60718293"));
        // A later token replaces the earlier one.
        PushRegistry::shared()->deliverToken(QByteArray::fromHex("ffee"));
        QCOMPARE(m_harness->app()->strDeviceToken().value(), QStringLiteral("ffee"));
        // Reading "ffee" again after resetting the standard defaults shows the value outlasts the
        // reset.
        UserDefaults::resetStandardUserDefaults();
        QCOMPARE(UserDefaults::standardUserDefaults().stringForKey("token"), QStringLiteral("ffee"));
    }

    void failedRegistrationGivesAnEmptyToken()
    {
        // Without setFailsRegistration(false), registration ends with an answer but no token: the
        // app holds an empty string and nothing is stored under "token".
        m_harness->answerConfiguration({});
        m_harness->launch();
        // Retried because the registration answer comes after launch returns.
        QTRY_VERIFY(m_harness->app()->strDeviceToken().has_value());
        QCOMPARE(m_harness->app()->strDeviceToken().value(), QString(""));
        QVERIFY(m_harness->app()->hasDeviceTokenAnswer());
        QVERIFY(!UserDefaults::standardUserDefaults().hasKey("token"));
    }

    // alert is the value put under "alert" in aps, with an invalid QVariant meaning the key is
    // left out; message is the alert text expected, where empty means no alert may show.
    void remoteNotification_data()
    {
        QTest::addColumn<QVariant>("alert");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("message"); // empty: no alert
        // Only an active application with a non-empty text shows an alert, and its message is the
        // pushed text with a suffix added.
        QTest::newRow("active") << QVariant("您获得了100") << true << "您获得了100金币";
        QTest::newRow("inactive") << QVariant("您获得了100") << false << "";
        QTest::newRow("empty text") << QVariant("") << true << "";
        QTest::newRow("not a text") << QVariant(QVariantMap{{"body", "x"}}) << true << "";
        QTest::newRow("missing") << QVariant() << true << "";
    }

    void remoteNotification()
    {
        QFETCH(QVariant, alert);
        QFETCH(bool, active);
        QFETCH(QString, message);
        m_harness->answerConfiguration({});
        m_harness->launch();
        Application* application = Application::sharedApplication();
        application->setApplicationStateForTesting(active ? Application::State::Active : Application::State::Inactive);
        // Set to 3 so the check below proves every delivered notification clears the badge to 0,
        // whether or not an alert shows.
        application->setApplicationIconBadgeNumber(3);
        QVariantMap aps;
        if (alert.isValid()) {
            aps.insert("alert", alert);
        }
        PushRegistry::shared()->deliverRemoteNotification({{"aps", aps}});
        QCOMPARE(application->applicationIconBadgeNumber(), 0);
        if (message.isEmpty()) {
            QVERIFY(AlertView::visibleAlerts().isEmpty());
            return;
        }
        AlertView* shown = onlyAlert();
        QVERIFY(shown != nullptr);
        QCOMPARE(shown->message(), message);
        QVERIFY(shown->title().isEmpty());
        QCOMPARE(shown->numberOfButtons(), 1);
        QCOMPARE(shown->buttonTitleAtIndex(0), QStringLiteral("确定"));
    }

    void badgeAndBackgroundTask()
    {
        m_harness->answerConfiguration({});
        m_harness->launch();
        Application* application = Application::sharedApplication();
        AppDelegate* app = m_harness->app();
        QCOMPARE(application->applicationIconBadgeNumber(), 0);
        // Going to the background with a badge of 5 begins exactly one background task; becoming
        // active again ends it, resets taskID to invalid and clears the badge.
        application->setApplicationIconBadgeNumber(5);
        application->setApplicationStateForTesting(Application::State::Background);
        QVERIFY(app->taskID() != Application::BackgroundTaskInvalid);
        QCOMPARE(application->backgroundTaskCount(), 1);
        application->setApplicationStateForTesting(Application::State::Active);
        QCOMPARE(app->taskID(), Application::BackgroundTaskInvalid);
        QCOMPARE(application->backgroundTaskCount(), 0);
        QCOMPARE(application->applicationIconBadgeNumber(), 0);

        // The expiry ends the task; returning to the foreground afterwards ends nothing.
        application->setApplicationStateForTesting(Application::State::Background);
        // Expiry alone must end the task and reset taskID, so the later return to the foreground
        // finds nothing left to end.
        application->expireBackgroundTasksForTesting();
        QCOMPARE(app->taskID(), Application::BackgroundTaskInvalid);
        QCOMPARE(application->backgroundTaskCount(), 0);
        application->setApplicationStateForTesting(Application::State::Active);
        QCOMPARE(app->taskID(), Application::BackgroundTaskInvalid);
    }

    void modalHelpers()
    {
        m_harness->answerConfiguration({});
        m_harness->launch();
        ViewController* root = m_harness->window()->rootViewController();
        auto* first = new ViewController();
        // Each call passes false as the last argument; a null presenter leaves the screen
        // unpresented.
        ModalPresentation::doModalSuperVC(nullptr, first, false); // no presenter: nothing
        QVERIFY(first->presentingViewController() == nullptr);
        ModalPresentation::doModalSuperVC(root, first, false);
        QCOMPARE(root->presentedViewController(), first);
        // A presenter with no screen closes whatever the presenter shows.
        ModalPresentation::dissModalSuperVC(root, nullptr, false);
        QVERIFY(root->presentedViewController() == nullptr);

        auto* second = new ViewController();
        auto* navigation = new NavigationController(second);
        ModalPresentation::doModalSuperVC(root, navigation, false);
        // Passing only the screen inside a presented navigation controller closes that whole
        // presentation, leaving root with nothing presented.
        ModalPresentation::dissModalSuperVC(nullptr, second, false); // the screen closes its own presentation
        QVERIFY(root->presentedViewController() == nullptr);
        // These two calls have nothing to close; the case only needs them to return.
        ModalPresentation::dissModalSuperVC(root, nullptr, false); // nothing to close
        ModalPresentation::dissModalSuperVC(nullptr, nullptr, false);
    }
};

TASKWALL_TEST_MAIN(TestLaunch)
#include "tst_launch.moc"
