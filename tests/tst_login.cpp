// Login state: every identity mode and answer, the saved login, the device report and its
// timer, and the failure texts on the window.
#include "General/GlobalClass.h"
#include "General/GlobalFlags.h"
#include "Platform/System/DeviceFacts.h"
#include "Platform/System/Keychain.h"
#include "Platform/System/NotificationCenter.h"
#include "Platform/System/PushRegistry.h"
#include "Platform/System/Reachability.h"
#include "Platform/System/UserDefaults.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ProgressHud.h"
#include "Platform/UI/Window.h"
#include "View/ReachabilityGate.h"
#include "support/AppHarness.h"
#include "support/TestMain.h"
#include "support/TestSettings.h"
#include "support/TestWait.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>

namespace {
// Returns the first non-empty details text among the HUDs on the window, or an empty string when
// there is none; the tests read failure tips through it.
QString windowTip(QWidget* window)
{
    const QList<ProgressHud*> huds = ProgressHud::allHUDsForView(window);
    for (ProgressHud* hud : huds) {
        // Skips HUDs without details text, such as the spinner-only busy indicator the answers
        // test puts up.
        if (auto* details = hud->findChild<QLabel*>("hudDetailsLabel"); details != nullptr && !details->text().isEmpty()) {
            return details->text();
        }
    }
    return {};
}

// A 32-character digest used as the password; the tests check that it is sent and stored
// unchanged.
const QString kDigest = QStringLiteral("0123456789abcdef0123456789abcdef");
} // namespace

class TestLogin : public QObject
{
    Q_OBJECT

private:
    // A fresh harness for each test case, dropped in cleanup.
    std::unique_ptr<AppHarness> m_harness;

    // Launches with the user system; device mode binds points to the device.
    void launch(bool deviceMode, const ScriptedAnswer& loginAnswer)
    {
        // The configuration answer turns on the server; device mode adds a second key.
        QJsonObject configuration{{"isUseServer", "1"}};
        if (deviceMode) {
            configuration.insert("isUnKeepPoint", "1");
        }
        m_harness->answerConfiguration(configuration);
        m_harness->answerLogin(loginAnswer);
        // The report and the upgrade check are answered with status "1", so they never disturb the
        // login being tested.
        m_harness->server().setAnswer("uploadDeviceInfo", ScriptedAnswer::json(QByteArray(R"({"status":"1"})")));
        m_harness->server().setAnswer("queryAppVersionInfo", ScriptedAnswer::json(QByteArray(R"({"status":"1"})")));
        // Launched only after every answer is set, so the requests made during start-up already
        // find them.
        m_harness->launch();
    }

    void typeAccountAndStart(const QString& account, const QString& digest, bool isRegister)
    {
        // The account and digest are put on the shared user info, as the login screen would,
        // before the query starts.
        ResultInfoClass* user = m_harness->app()->commonUserInfo();
        user->setCommon_userInfoAccount(account);
        user->setCommon_userInfoPassword(digest);
        // isRegister chooses registration over login when the query uses an account.
        m_harness->app()->startAsynchronousQueryPersonInfo(isRegister);
    }

private slots:
    void init()
    {
        m_harness = std::make_unique<AppHarness>();
    }

    void cleanup()
    {
        m_harness.reset();
        // Undoes the reachability overrides that reachabilityGate sets.
        Reachability::resetForTesting();
    }

    void identityModeChoosesTheAction_data()
    {
        QTest::addColumn<bool>("bound");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("isRegister");
        QTest::addColumn<QString>("action"); // empty: nothing sent, login screen needed
        // In device mode the register flag is ignored and the user info is queried; a serial
        // number alone does the same; otherwise an account logs in or registers, and with no
        // account nothing is sent.
        QTest::newRow("bound, register flag ignored") << true << "" << "acct" << true << "queryUserInfo";
        QTest::newRow("serial number") << false << "SN42" << "" << false << "queryUserInfo";
        QTest::newRow("account login") << false << "" << "acct" << false << "userLogin";
        QTest::newRow("account registration") << false << "" << "acct" << true << "userRegister";
        QTest::newRow("no account") << false << "" << "" << false << "";
    }

    void identityModeChoosesTheAction()
    {
        QFETCH(bool, bound);
        QFETCH(QString, serial);
        QFETCH(QString, account);
        QFETCH(bool, isRegister);
        QFETCH(QString, action);
        DeviceFacts::Facts facts = DeviceFacts::systemFacts();
        // An empty serial becomes nullopt, so those rows see a device without one.
        facts.serialNumber = serial.isEmpty() ? std::nullopt : std::optional<QString>(serial);
        DeviceFacts::setFactsForTesting(facts);
        // Bound rows launch in device mode; the login answer never comes, so the launch's own
        // login never finishes.
        launch(bound, ScriptedAnswer::neverAnswer());
        // Drops the requests made during launch, so only the ones from the start below are
        // counted.
        m_harness->server().clearRecords();

        // With no account the password is left null as well.
        typeAccountAndStart(account, account.isEmpty() ? QString() : kDigest, isRegister);
        if (action.isEmpty()) {
            // The app marks that the login screen is needed and sends nothing for 100 ms.
            QVERIFY(m_harness->app()->isNeedUserLogin());
            TestWait::quietPeriod(100);
            QCOMPARE(m_harness->server().requestCount(), 0);
            return;
        }
        QVERIFY(m_harness->server().waitForRequestCount(action, 1, 3000));
        const RecordedRequest request = m_harness->server().requests(action).first();
        // Fields that every action sends; account actions add the account and the digest.
        QStringList expected{"pappId", "pcreatTime", "psingKey", "puseradkey", "puserKey"};
        if (action != "queryUserInfo") {
            expected << "puseract" << "puserpwd";
            QCOMPARE(request.fields.value("puseract"), account);
            QCOMPARE(request.fields.value("puserpwd"), kDigest);
        }
        expected.sort();
        QCOMPARE(request.fields.keys(), expected);
        // Two separate device identifier sources are sent, one in each key field.
        QCOMPARE(request.fields.value("puseradkey"), AppCore::uniqueDeviceIdentifier());
        QCOMPARE(request.fields.value("puserKey"), GlobalClass::uniqueDeviceIdentifier());
    }

    void answers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("userId");  // after a success
        QTest::addColumn<QString>("tip");     // after a failure
        // The user id is taken from the first record, or from the top level when the record lacks
        // one or the list is empty; a numeric top-level id reads as "45".
        QTest::newRow("success") << QByteArray(R"({"status":"1","item":[{"UserId":"42","NickName":"n"}]})") << "42"
                                 << "";
        QTest::newRow("top-level id, empty item") << QByteArray(R"({"status":"1","UserId":"43","item":[]})") << "43"
                                                  << "";
        QTest::newRow("record without id, top-level id")
            << QByteArray(R"({"status":"1","UserId":"44","item":[{"NickName":"n"}]})") << "44" << "";
        QTest::newRow("numeric top-level id") << QByteArray(R"({"status":"1","UserId":45})") << "45" << "";
        // Without any id, even status "1" counts as a failure with the general tip.
        QTest::newRow("no id anywhere") << QByteArray(R"({"status":"1","item":[{"NickName":"n"}]})") << ""
                                        << "服务器未开启或网络有问题";
        // Status texts 0, 2 and 3 each have their own tip; any other status, a numeric status, a
        // body that is not JSON and an empty body all get the general tip.
        QTest::newRow("status 0") << QByteArray(R"({"status":"0"})") << "" << "数据库连接错误";
        QTest::newRow("status 2") << QByteArray(R"({"status":"2"})") << "" << "注册失败,账号已经存在";
        QTest::newRow("status 3") << QByteArray(R"({"status":"3"})") << "" << "登录失败,账号或密码错误";
        QTest::newRow("status 5") << QByteArray(R"({"status":"5"})") << "" << "服务器未开启或网络有问题";
        QTest::newRow("status as a number") << QByteArray(R"({"status":1,"UserId":"9"})") << ""
                                            << "服务器未开启或网络有问题";
        QTest::newRow("not JSON") << QByteArray("<html>500</html>") << "" << "服务器未开启或网络有问题";
        QTest::newRow("empty body") << QByteArray() << "" << "服务器未开启或网络有问题";
    }

    void answers()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, userId);
        QFETCH(QString, tip);
        // The launch login never answers; the answer set next is the one the typed start receives.
        launch(false, ScriptedAnswer::neverAnswer());
        // Sent as 200 with a JSON content type even when the body is not JSON, so only the body
        // decides the outcome.
        m_harness->answerLogin(ScriptedAnswer::raw(body, 200, "application/json"));
        QSignalSpy notifications(NotificationCenter::defaultCenter(), &NotificationCenter::loginStatusChangedMsg);
        // A busy indicator on the window, as the login screen shows one while it waits.
        auto* busy = new ProgressHud(m_harness->window());
        // Shown before the start; a failure must remove it, which the last check confirms.
        busy->show(false);

        typeAccountAndStart("acct", kDigest, false);
        QVERIFY(m_harness->server().waitForRequestCount("userLogin", 1, 3000));

        ResultInfoClass* user = m_harness->app()->commonUserInfo();
        if (!userId.isEmpty()) {
            // Waits until the success has been applied to the user info.
            QTRY_VERIFY(user->common_userIsOnlineStatus());
            QCOMPARE(user->common_userInfoUserId(), userId);
            // Exactly one status notification, carrying true.
            QCOMPARE(notifications.size(), 1);
            QCOMPARE(notifications.first().first().toBool(), true);
            // A success leaves no login screen presented over the root.
            QVERIFY(m_harness->window()->rootViewController()->presentedViewController() == nullptr);
            return;
        }
        // The tip from the row's last column appears on the window.
        QTRY_COMPARE(windowTip(m_harness->window()), tip);
        QVERIFY(!user->common_userIsOnlineStatus());
        // A failure sends no status notification.
        QCOMPARE(notifications.size(), 0);
        // The failure removes the busy indicator from the window.
        QVERIFY(!ProgressHud::allHUDsForView(m_harness->window()).contains(busy));
    }

    void hangingServerGivesTheGeneralTip()
    {
        // A 0.1 s timeout makes a hanging server fail quickly.
        m_harness->settings().requestTimeoutSeconds = 0.1;
        launch(false, ScriptedAnswer::neverAnswer());
        typeAccountAndStart("acct", kDigest, false);
        QTRY_COMPARE_WITH_TIMEOUT(windowTip(m_harness->window()), QStringLiteral("服务器未开启或网络有问题"), 3000);
        // Three login requests were made: the first plus two more after timeouts, and only then
        // the general tip.
        QCOMPARE(m_harness->server().requestCount("userLogin"), 3);
    }

    void deviceLimited_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // A text msg is shown as it is; a missing msg or one that is not text gets the default
        // message.
        QTest::newRow("with msg") << QByteArray(R"({"status":"4","msg":"账号已冻结"})") << "账号已冻结";
        QTest::newRow("without msg") << QByteArray(R"({"status":"4"})") << "该设备已被限制使用";
        QTest::newRow("msg not a text") << QByteArray(R"({"status":"4","msg":7})") << "该设备已被限制使用";
    }

    void deviceLimited()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        // Device mode with a status "4" answer to the login made at launch.
        launch(true, ScriptedAnswer::json(body));
        QTRY_COMPARE_WITH_TIMEOUT(AlertView::visibleAlerts().size(), 1, 3000);
        AlertView* alert = AlertView::visibleAlerts().first();
        // The limited-device alert carries tag 1002.
        QCOMPARE(alert->tag(), 1002);
        QTEST(alert->message(), "message");
        // The failure appears as the alert only, with no tip on the window.
        QVERIFY(windowTip(m_harness->window()).isEmpty());
        // Pressing the alert's first button ends the app with code 0, recorded once by the
        // harness.
        QTest::mouseClick(alert->buttonAtIndex(0), Qt::LeftButton);
        QCOMPARE(m_harness->terminations(), QList<int>{0});
    }

    void savedLoginIsWrittenAfterSuccessOnlyAndReadBack()
    {
        // The first attempt is rejected with status "3".
        launch(false, ScriptedAnswer::json(QByteArray(R"({"status":"3"})")));
        typeAccountAndStart("小明", kDigest, false);
        QTRY_VERIFY_WITH_TIMEOUT(!windowTip(m_harness->window()).isEmpty(), 3000);
        // Nothing is saved after a failure: no settings entry and no keychain item.
        QVERIFY(!UserDefaults::standardUserDefaults().hasKey("AppUserInfo"));
        QVERIFY(!Keychain::get(m_harness->settings().bundleIdentifier + ".password").has_value());

        // The next attempt succeeds with user id "7".
        m_harness->answerLogin(ScriptedAnswer::json(QByteArray(R"({"status":"1","UserId":"7"})")));
        typeAccountAndStart("小明", kDigest, false);
        QTRY_VERIFY_WITH_TIMEOUT(m_harness->app()->commonUserInfo()->common_userIsOnlineStatus(), 3000);
        // Only the account is written to the settings, under arg1.
        QCOMPARE(UserDefaults::standardUserDefaults().dictionaryForKey("AppUserInfo"),
                 (QVariantMap{{"arg1", "小明"}})); // the digest never goes to the settings file
        // The digest goes to the keychain as its UTF-8 bytes.
        QCOMPARE(*Keychain::get(m_harness->settings().bundleIdentifier + ".password"), kDigest.toUtf8());

        // A second launch reads both back and logs in with them.
        m_harness->launch(); // next process: logs in with the saved account, no login screen
        QCOMPARE(m_harness->app()->commonUserInfo()->common_userInfoAccount(), QStringLiteral("小明"));
        QCOMPARE(m_harness->app()->commonUserInfo()->common_userInfoPassword(), kDigest);
        // No login screen is presented after the saved login is used.
        QVERIFY(m_harness->window()->rootViewController()->presentedViewController() == nullptr);
    }

    void legacyDigestIsReadWhenTheKeychainHasNone()
    {
        // The old layout keeps the digest under arg2 in the settings, with no keychain item.
        UserDefaults::standardUserDefaults().setDictionary("AppUserInfo", {{"arg1", "old"}, {"arg2", kDigest}});
        UserDefaults::standardUserDefaults().synchronize();
        launch(false, ScriptedAnswer::neverAnswer());
        // With no keychain item the digest is read from the settings.
        QCOMPARE(m_harness->app()->commonUserInfo()->common_userInfoPassword(), kDigest);
        // The digest read from the settings is used to log in at launch.
        QVERIFY(m_harness->server().waitForRequestCount("userLogin", 1, 3000));

        // Once the keychain has a digest, the next launch uses it instead of the settings one.
        Keychain::add(m_harness->settings().bundleIdentifier + ".password", "ffffffffffffffffffffffffffffffff");
        m_harness->launch();
        QCOMPARE(m_harness->app()->commonUserInfo()->common_userInfoPassword(),
                 QStringLiteral("ffffffffffffffffffffffffffffffff"));
    }

    void rejectedSavedLoginPresentsTheLoginScreen()
    {
        // A saved account and keychain digest that the server then rejects with status "3".
        UserDefaults::standardUserDefaults().setDictionary("AppUserInfo", {{"arg1", "old"}});
        UserDefaults::standardUserDefaults().synchronize();
        Keychain::add(m_harness->settings().bundleIdentifier + ".password", kDigest.toUtf8());
        launch(false, ScriptedAnswer::json(QByteArray(R"({"status":"3"})")));
        ViewController* root = m_harness->window()->rootViewController();
        // The login screen is not there at once; it appears after the rejection arrives.
        QVERIFY(root->presentedViewController() == nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(root->presentedViewController() != nullptr, 3000);
        ViewController* loginScreen = root->presentedViewController();

        // A second rejection of the saved login does not stack another login screen.
        m_harness->app()->startAsynchronousQueryPersonInfo(false);
        // A second start is rejected in the same way.
        QVERIFY(m_harness->server().waitForRequestCount("userLogin", 2, 3000));
        TestWait::quietPeriod(100);
        // The same login screen stays presented, with nothing stacked on top of it.
        QCOMPARE(root->presentedViewController(), loginScreen);
        QCOMPARE(loginScreen->presentedViewController(), nullptr);
    }

    void deviceModeDoesNotSaveALogin()
    {
        // A device-mode success never saves a login in the settings.
        launch(true, ScriptedAnswer::json(QByteArray(R"({"status":"1","UserId":"7"})")));
        QTRY_VERIFY_WITH_TIMEOUT(m_harness->app()->commonUserInfo()->common_userIsOnlineStatus(), 3000);
        QVERIFY(!UserDefaults::standardUserDefaults().hasKey("AppUserInfo"));
    }

    void successSendsTheReportAndTheUpgradeCheck()
    {
        // With a 3 s wait step, a report within 1.5 s shows that no step was waited.
        m_harness->settings().tokenWaitStepMs = 3000;
        launch(true, ScriptedAnswer::json(QByteArray(R"({"status":"1","UserId":"7"})")));
        // Registration failed at once, so the report does not wait a step for a token.
        QVERIFY(m_harness->server().waitForRequestCount("uploadDeviceInfo", 1, 1500));
        QVERIFY(m_harness->server().waitForRequestCount("queryAppVersionInfo", 1, 2000));
        const RecordedRequest report = m_harness->server().requests("uploadDeviceInfo").first();
        QCOMPARE(report.fields.keys(), (QStringList{"paddrIP", "pappId", "pcreatTime", "pdeviceInfo", "pdevicetoken",
                                                    "psingKey", "puserId", "puserKey", "puseradkey"}));
        QCOMPARE(report.fields.value("puserId"), QStringLiteral("7"));
        // The IP and the token are both sent empty.
        QCOMPARE(report.fields.value("paddrIP"), QString(""));
        QCOMPARE(report.fields.value("pdevicetoken"), QString(""));
        // Each bracketed tag is followed by text without a bracket; serial, OpenID, IDFA, SSID and
        // BSSID read "(null)", IDFV is 36 upper-case hex digits and dashes, NetType is one of
        // three names, and the last part is a month abbreviation, day, year and time followed by
        // _2.3.4.
        const QRegularExpression pattern(QStringLiteral(
            "^\\[Name:\\][^\\[]*\\[Model:\\][^\\[]*\\[System:\\][^\\[]*\\[Version:\\][^\\[]*\\[Serial:\\]\\(null\\)"
            "\\[Mac:\\][^\\[]*\\[OpenID:\\]\\(null\\)\\[IDFA:\\]\\(null\\)\\[IDFV:\\][0-9A-F-]{36}"
            "\\[Integrity:\\]0\\[NetType:\\](Wifi|3G|Unkown)\\[SSID:\\]\\(null\\)\\[BSSID:\\]\\(null\\)"
            "\\[Version:\\][A-Z][a-z]{2} [ 1-3][0-9] \\d{4} \\d{2}:\\d{2}:\\d{2}_2\\.3\\.4$"));
        const QString text = report.fields.value("pdeviceInfo");
        QVERIFY2(pattern.match(text).hasMatch(), qPrintable(text));
        const RecordedRequest version = m_harness->server().requests("queryAppVersionInfo").first();
        // The upgrade check sends only the app id and the sign key.
        QCOMPARE(version.fields.keys(), (QStringList{"pappId", "psingKey"}));
    }

    void savedTokenIsSentWhenRegistrationFailed()
    {
        // A token saved in the settings is sent when registration fails.
        UserDefaults::standardUserDefaults().setString("token", "abcd");
        UserDefaults::standardUserDefaults().synchronize();
        launch(true, ScriptedAnswer::json(QByteArray(R"({"status":"1","UserId":"7"})")));
        QVERIFY(m_harness->server().waitForRequestCount("uploadDeviceInfo", 1, 2000));
        QCOMPARE(m_harness->server().requests("uploadDeviceInfo").first().fields.value("pdevicetoken"),
                 QStringLiteral("abcd"));
    }

    void reportWaitsForTheToken()
    {
        // Registration no longer fails, so the report waits for a token.
        PushRegistry::shared()->setFailsRegistration(false);
        // Up to 100 steps of 100 ms, about 10 s in all, longer than the test waits.
        m_harness->settings().tokenWaitStepMs = 100;
        m_harness->settings().tokenWaitMaxSteps = 100;
        launch(true, ScriptedAnswer::json(QByteArray(R"({"status":"1","UserId":"7"})")));
        QTRY_VERIFY_WITH_TIMEOUT(m_harness->app()->commonUserInfo()->common_userIsOnlineStatus(), 3000);
        // After 300 ms without a token, no report has been sent.
        TestWait::quietPeriod(300);
        QCOMPARE(m_harness->server().requestCount("uploadDeviceInfo"), 0);
        // The token bytes are reported as the hex text "beef".
        PushRegistry::shared()->deliverToken(QByteArray::fromHex("beef"));
        QVERIFY(m_harness->server().waitForRequestCount("uploadDeviceInfo", 1, 2000));
        QCOMPARE(m_harness->server().requests("uploadDeviceInfo").first().fields.value("pdevicetoken"),
                 QStringLiteral("beef"));
    }

    // A registration that never answers holds the report for the whole wait, not for ever.
    void reportGoesAfterTheLastStepWithoutAToken()
    {
        // At most 4 steps of 50 ms, so the report is held for about 200 ms.
        PushRegistry::shared()->setFailsRegistration(false);
        m_harness->settings().tokenWaitStepMs = 50;
        m_harness->settings().tokenWaitMaxSteps = 4;
        launch(true, ScriptedAnswer::json(QByteArray(R"({"status":"1","UserId":"7"})")));
        // The report goes without a token once the last step has passed.
        QVERIFY(m_harness->server().waitForRequestCount("uploadDeviceInfo", 1, 5000));
        // No token answer was recorded, and the report carries an empty token.
        QVERIFY(!m_harness->app()->hasDeviceTokenAnswer());
        QCOMPARE(m_harness->server().requests("uploadDeviceInfo").first().fields.value("pdevicetoken"), QString(""));
    }

    void tickIsSkippedWhileAReportIsInFlight()
    {
        // Ticks every 100 ms.
        m_harness->settings().deviceReportIntervalMs = 100;
        // The first report is held until the test lets it end, however long that takes; no
        // attempt times out (and is sent again) meanwhile.
        m_harness->settings().requestTimeoutSeconds = 30;
        // Queued for the first report only, which then stays unanswered.
        m_harness->server().queueAnswer("uploadDeviceInfo", ScriptedAnswer::neverAnswer());
        launch(true, ScriptedAnswer::json(QByteArray(R"({"status":"1","UserId":"7"})")));
        // The first report must be under way before the ticks are counted.
        QVERIFY(m_harness->server().waitForRequestCount("uploadDeviceInfo", 1, 2000));
        TestWait::quietPeriod(350); // three ticks while the first report is under way
        // The ticks during the held report sent nothing more.
        QCOMPARE(m_harness->server().requestCount("uploadDeviceInfo"), 1);

        // The first report ends (its connection breaks): the next tick reports again.
        m_harness->server().releaseHeldRequests();
        // A second report follows once the first has ended.
        QVERIFY(m_harness->server().waitForRequestCount("uploadDeviceInfo", 2, 2000));
    }

    void oneReportTimerForTheProcess()
    {
        // Ticks every 200 ms.
        m_harness->settings().deviceReportIntervalMs = 200;
        launch(true, ScriptedAnswer::json(QByteArray(R"({"status":"1","UserId":"7"})")));
        QVERIFY(m_harness->server().waitForRequestCount("uploadDeviceInfo", 1, 2000));
        // A second success must not start another report timer.
        m_harness->app()->startAsynchronousQueryPersonInfo(false); // a second success
        QVERIFY(m_harness->server().waitForRequestCount("uploadDeviceInfo", 2, 2000));
        // The single timer is still running after the second success.
        QVERIFY(m_harness->app()->isDeviceReportTimerRunning());

        // The timer goes on reporting, once per interval: a second timer would bring more
        // reports than one timer has ticks in the time they took. A busy machine only makes
        // ticks late, never early, so the bound holds under load; a coarse timer may fire 5 %
        // early, and a report may already be under way when the count starts.
        m_harness->server().clearRecords();
        QElapsedTimer clock;
        clock.start();
        constexpr int kReports = 8;
        QVERIFY(m_harness->server().waitForRequestCount("uploadDeviceInfo", kReports, 10000));
        // Example: 8 reports in 1200 ms give 1200 / 190 + 2 ≈ 8.3, which passes; two timers would
        // reach 8 in about 600 ms, giving 600 / 190 + 2 ≈ 5.2, which fails.
        const double oneTimersReports = double(clock.elapsed()) / (0.95 * 200) + 2;
        QVERIFY2(kReports <= oneTimersReports, qPrintable(QStringLiteral("%1 reports in %2 ms").arg(kReports).arg(clock.elapsed())));
    }

    void reachabilityGate_data()
    {
        QTest::addColumn<int>("local");
        QTest::addColumn<int>("internet");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QString>("type");
        using S = Reachability::Status;
        // The gate passes only when both local Wi-Fi and the internet are reachable; the expected
        // type names are the exact texts the app returns.
        QTest::newRow("wifi with internet") << int(S::ReachableViaWiFi) << int(S::ReachableViaWiFi) << true << "Wifi";
        QTest::newRow("mobile only") << int(S::NotReachable) << int(S::ReachableViaWWAN) << false << "3G";
        QTest::newRow("wifi without internet") << int(S::ReachableViaWiFi) << int(S::NotReachable) << false
                                               << "Unkown";
    }

    void reachabilityGate()
    {
        QFETCH(int, local);
        QFETCH(int, internet);
        QFETCH(bool, passes);
        // Both targets are overridden; cleanup resets them.
        Reachability::setStatusForTesting(Reachability::Target::LocalWiFi, Reachability::Status(local));
        Reachability::setStatusForTesting(Reachability::Target::Internet, Reachability::Status(internet));
        // A shown view for the tip to attach to; it is destroyed at the end of the case.
        QWidget view;
        view.resize(320, 480);
        view.show();
        QCOMPARE(ReachabilityGate::isReachableWithShowView(&view), passes);
        // The network type follows the two statuses set above.
        QTEST(NetWork::currentNetworkType(), "type");
        // The tip appears only when the gate fails.
        QCOMPARE(windowTip(&view), passes ? QString() : QStringLiteral("亲，网络不给力哦！"));
        // Without a view the gate gives the same answer and has nowhere to put a tip.
        QCOMPARE(ReachabilityGate::isReachableWithShowView(nullptr), passes);
    }
};

TASKWALL_TEST_MAIN(TestLogin)
#include "tst_login.moc"
