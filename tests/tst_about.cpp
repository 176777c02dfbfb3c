// The About screen: its labels from the build settings, the help page, and the upgrade check on
// demand with its own state: every outcome reported, both alerts answered, the link opened or
// not, and a check that ends after the screen has gone.
#include "Platform/System/Reachability.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ProgressHud.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/UrlOpener.h"
#include "ViewControllers/AboutViewController.h"
#include "ViewControllers/HelpInfoViewController.h"
#include "ViewControllers/MoreViewController.h"
#include "support/AppHarness.h"
#include "support/ExchangeStage.h"
#include "support/MoreStage.h"
#include "support/TestMain.h"
#include "support/TestSettings.h"
#include "support/TestWait.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

using TestSettings::versionAnswer;

namespace {
// Version checks are scripted and counted under this action; the check after login uses it too, so
// every count already starts at 1.
const QString kAction = QStringLiteral("queryAppVersionInfo");
const QString kUpToDate = QStringLiteral("当前已是最新版本");
const QString kNoAnswer = QStringLiteral("服务器未开启或网络有问题");
const QString kVersion = QStringLiteral("2.3.4"); // the test settings' short version
// Set as the request time-out in init; it is longer than the 0.4 s of the test settings, so the
// 200 ms and 400 ms delayed answers arrive well before it runs out.
constexpr double kTimeoutSeconds = 3.0;
} // namespace

class TestAbout : public QObject
{
    Q_OBJECT

private:
    // Made afresh for each test function in init and destroyed in cleanup.
    std::unique_ptr<AppHarness> m_harness;
    std::unique_ptr<MoreStage> m_stage;
    // Links are recorded here instead of being opened; its canOpen flag decides whether the
    // desktop takes them.
    UrlOpener::Recorder m_opened;

    LoopbackAppServer& server() const { return m_harness->server(); }

    // Launches through the More stage, where versionAfterLogin is the server's answer to the check
    // after login, then pushes a new About screen; returns null if the launch fails. The default
    // {"status":"0"} makes that first check offer nothing.
    AboutViewController* openAbout(const QByteArray& versionAfterLogin = QByteArrayLiteral(R"({"status":"0"})"))
    {
        if (!m_stage->launch(versionAfterLogin))
            return nullptr;
        m_stage->push(new AboutViewController);
        return m_stage->top<AboutViewController>();
    }

    // Widgets are found by object name among the descendants of the screen's view.
    static QPushButton* row(AboutViewController* about, const char* name)
    {
        return about->view()->findChild<QPushButton*>(QLatin1String(name));
    }
    static QString label(AboutViewController* about, const char* name)
    {
        return about->view()->findChild<QLabel*>(QLatin1String(name))->text();
    }
    static QStringList tips(AboutViewController* about) { return ExchangeStage::tipsOn(about->view()); }

    // The version row tapped with this answer waiting; returns once the server has it.
    bool check(AboutViewController* about, const ScriptedAnswer& answer)
    {
        // The answer is set before the tap so that the request the tap sends finds it.
        server().setAnswer(kAction, answer);
        // Counting from the current total lets check run several times on one screen, after the
        // login check has already made one request.
        const int before = server().requestCount(kAction);
        QTest::mouseClick(row(about, "updateCell"), Qt::LeftButton);
        // Only the request's arrival is awaited, not its outcome, so a delayed answer leaves time
        // to look at the busy overlay while it is pending.
        return server().waitForRequestCount(kAction, before + 1);
    }
    bool check(AboutViewController* about, const QByteArray& json) { return check(about, ScriptedAnswer::json(json)); }


private slots:
    void init()
    {
        // Cleared so that links opened by an earlier test function do not show up here.
        m_opened = {};
        UrlOpener::setRecorderForTesting(&m_opened);
        // Both targets reachable lets the version row pass its network gate; gateRefuses turns the
        // local one off afterwards.
        Reachability::setStatusForTesting(Reachability::Target::LocalWiFi, Reachability::Status::ReachableViaWiFi);
        Reachability::setStatusForTesting(Reachability::Target::Internet, Reachability::Status::ReachableViaWiFi);
        m_harness = std::make_unique<AppHarness>();
        // Changed before the stage launches anything, so the launched application sees the 3 s
        // time-out.
        m_harness->settings().requestTimeoutSeconds = kTimeoutSeconds;
        m_stage = std::make_unique<MoreStage>(*m_harness);
    }

    void cleanup()
    {
        // Torn down in the reverse of creation, because the stage was built on the harness.
        m_stage.reset();
        m_harness.reset();
        // These hooks are process-wide, so they are undone for the next test function.
        Reachability::resetForTesting();
        UrlOpener::setRecorderForTesting(nullptr);
    }

    void labelsFromTheBuildSettings_data()
    {
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("shortVersion");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("rights");
        // The title is the display name followed directly by the short version; the rights line is
        // "@", the name and a fixed suffix.
        QTest::newRow("Chinese name") << "任务墙" << "1.0.0" << "任务墙1.0.0" << "@任务墙 版权所有";
        // Markup must show literally: "<b>Wall</b>" with "2.1" gives "<b>Wall</b>2.1", not bold
        // text, which the textFormat check below also covers.
        QTest::newRow("markup stays text") << "<b>Wall</b>" << "2.1" << "<b>Wall</b>2.1" << "@<b>Wall</b> 版权所有";
    }

    void labelsFromTheBuildSettings()
    {
        QFETCH(QString, displayName);
        QFETCH(QString, shortVersion);
        m_harness->settings().displayName = displayName;
        m_harness->settings().shortVersion = shortVersion;
        AboutViewController* about = openAbout();
        QVERIFY(about != nullptr);
        // The pushed screen's title is fixed, and the tab bar hides while About is on the More
        // stack.
        QCOMPARE(m_stage->moreNavigation()->navigationBar()->titleText(), QString("关于"));
        QVERIFY(m_stage->tabs()->isTabBarHidden());
        QTEST(label(about, "titleLabel"), "title");
        QTEST(label(about, "versionLabel"), "rights");
        QCOMPARE(about->view()->findChild<QLabel*>("titleLabel")->textFormat(), Qt::PlainText);
    }

    void helpRowOpensTheHelpPage()
    {
        AboutViewController* about = openAbout();
        QVERIFY(about != nullptr);
        QTest::mouseClick(row(about, "helpCell"), Qt::LeftButton);
        auto* help = m_stage->top<HelpInfoViewController>();
        QVERIFY(help != nullptr);
        QCOMPARE(help->strTitle(), QString("使用帮助"));
        // The help URL follows the harness server's base URL with "/about.php" added.
        QCOMPARE(help->strUrl(), server().baseUrl() + "/about.php");
        QVERIFY(m_stage->tabs()->isTabBarHidden());
        QCOMPARE(server().requestCount(kAction), 1); // the check after login only
    }

    // The same version offers nothing, yet its forced flag holds for a later offer on the same
    // screen; neither touches the state of the check after login.
    void sameVersionThenForcedAlert()
    {
        AboutViewController* about = openAbout();
        QVERIFY(about != nullptr);
        // The 200 ms delay keeps the answer pending so the busy overlay and its detail text can be
        // checked; the answer is the running version with the forced flag "1".
        QVERIFY(check(about, ScriptedAnswer::json(versionAnswer(kVersion, "http://h/app", "1")).withDelay(200)));
        QVERIFY(ExchangeStage::busyOverlay(about->view()) != nullptr);
        QCOMPARE(ExchangeStage::busyOverlay(about->view())->detailsLabelText(), QString("正在检测中"));
        QTRY_COMPARE(tips(about), QStringList{kUpToDate});
        QVERIFY(MoreStage::visibleAlert() == nullptr);
        // The forced flag lands on the screen's own check even though nothing was offered, while
        // the application's check from login stays unforced.
        QVERIFY(about->upgradeCheck().isForceNeed());
        QVERIFY(!m_harness->app()->upgradeCheck().isForceNeed());

        // The second answer has the forced flag "0", yet the alert below is the forced kind (tag
        // 1000, one button), because the screen's flag from the first answer still holds.
        QVERIFY(check(about, versionAnswer("3.0", "h/app", "0")));
        AlertView* alert = MoreStage::waitForAlert();
        QVERIFY(alert != nullptr);
        QCOMPARE(alert->tag(), 1000);
        QCOMPARE(alert->message(), QString("需升级最新版本后才能使用!"));
        QCOMPARE(alert->numberOfButtons(), 1);
        QCOMPARE(alert->buttonTitleAtIndex(0), QString("立即更新"));
        QTest::mouseClick(alert->buttonAtIndex(0), Qt::LeftButton);
        QCOMPARE(m_opened.opened, QList<QUrl>{QUrl("http://h/app")});
        // Accepting a forced alert ends the program with status 0 after opening the link; the
        // harness records the termination instead of exiting.
        QCOMPARE(m_harness->terminations(), QList<int>{0});
        // The application's own upgrade link stays empty: the screen's check wrote none of the
        // application's state.
        QVERIFY(m_harness->app()->upgradeCheck().strUpgradeUrl().isEmpty());
    }

    // What one check on a fresh screen shows.
    void outcomes_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<int>("tag");         // 0: no alert
        QTest::addColumn<QString>("message"); // the alert's, or the tip
        const auto json = [](const QByteArray& body) { return ScriptedAnswer::json(body); };
        QTest::newRow("written differently") << json(versionAnswer("2.3.4.0", "http://h/a")) << 1001
                                             << "发现新版本是否立即更新?";
        QTest::newRow("lower version") << json(versionAnswer("1.0", "http://h/a", "0", "0", "")) << 1001
                                       << "发现新版本是否立即更新?";
        // A forced answer with its own tip shows that tip as the message, markup kept as text.
        QTest::newRow("own tip") << json(versionAnswer("3.0", "http://h/a", "1", "0", "<b>请更新</b>")) << 1000
                                 << "<b>请更新</b>";
        QTest::newRow("same version") << json(versionAnswer(kVersion, "http://h/a")) << 0 << kUpToDate;
        // An empty link offers nothing, even for a newer version.
        QTest::newRow("no link") << json(versionAnswer("3.0", "")) << 0 << kUpToDate;
        // A status other than "1", an empty body and a 500 page all end like an up-to-date answer;
        // only a dropped connection shows the no-answer tip.
        QTest::newRow("failed status") << json(R"({"status":"0","item":[{"AppVersion":"3","UpgradeUrl":"u"}]})") << 0
                                       << kUpToDate;
        QTest::newRow("empty body") << json(QByteArray()) << 0 << kUpToDate;
        QTest::newRow("server error page") << ScriptedAnswer::raw("<html>", 500) << 0 << kUpToDate;
        QTest::newRow("broken connection") << ScriptedAnswer::closeConnection() << 0 << kNoAnswer;
    }

    void outcomes()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(int, tag);
        QFETCH(QString, message);
        AboutViewController* about = openAbout();
        QVERIFY(about != nullptr);
        QVERIFY(check(about, answer));
        // Rows with tag 0 expect a tip and no alert; the others expect an alert and no tip.
        if (tag == 0) {
            QTRY_COMPARE(tips(about), QStringList{message});
            QVERIFY(MoreStage::visibleAlert() == nullptr);
            return;
        }
        AlertView* alert = MoreStage::waitForAlert();
        QVERIFY(alert != nullptr);
        QCOMPARE(alert->tag(), tag);
        QCOMPARE(alert->message(), message);
        QCOMPARE(alert->messageBox()->textFormat(), Qt::PlainText);
        QVERIFY(tips(about).isEmpty());
    }

    void optionalAlert()
    {
        AboutViewController* about = openAbout();
        QVERIFY(about != nullptr);
        // A link with surrounding spaces and a non-ASCII path: it opens trimmed and
        // percent-encoded as UTF-8.
        QVERIFY(check(about, versionAnswer("3.0", " https://example.org/新版 ")));
        AlertView* alert = MoreStage::waitForAlert();
        QVERIFY(alert != nullptr);
        // The optional alert has two buttons: index 0 declines and opens nothing, index 1 opens
        // the link.
        QCOMPARE(alert->buttonTitleAtIndex(0), QString("稍后再说"));
        QTest::mouseClick(alert->buttonAtIndex(0), Qt::LeftButton);
        QVERIFY(m_opened.opened.isEmpty());

        QVERIFY(check(about, versionAnswer("3.0", " https://example.org/新版 ")));
        alert = MoreStage::waitForAlert();
        QVERIFY(alert != nullptr);
        QCOMPARE(alert->buttonTitleAtIndex(1), QString("立即更新"));
        QTest::mouseClick(alert->buttonAtIndex(1), Qt::LeftButton);
        QCOMPARE(m_opened.opened.size(), 1);
        QCOMPARE(m_opened.opened.first().toEncoded(), QByteArray("https://example.org/%E6%96%B0%E7%89%88"));
        // Unlike the forced alert, accepting an optional one leaves the program running and the
        // About screen on top.
        QVERIFY(m_harness->terminations().isEmpty());
        QCOMPARE(m_stage->topScreen(), about);
    }

    // "立即更新" on a forced alert whose link cannot be opened: the alert goes, the program and
    // the screen go on.
    void forcedLinkThatCannotOpen_data()
    {
        QTest::addColumn<bool>("desktopTakesLinks");
        QTest::addColumn<QString>("online");
        QTest::newRow("the desktop refuses") << false << "0";
        QTest::newRow("manifest install") << true << "1";
    }

    void forcedLinkThatCannotOpen()
    {
        QFETCH(bool, desktopTakesLinks);
        QFETCH(QString, online);
        // With canOpen false the recorder reports the link as unopenable; with online "1" the link
        // counts as a manifest install, which opens nothing either.
        m_opened.canOpen = desktopTakesLinks;
        AboutViewController* about = openAbout();
        QVERIFY(about != nullptr);
        QVERIFY(check(about, versionAnswer("3.0", "http://h/m.plist", "1", online)));
        AlertView* alert = MoreStage::waitForAlert();
        QVERIFY(alert != nullptr);
        QCOMPARE(alert->tag(), 1000);
        QTest::mouseClick(alert->buttonAtIndex(0), Qt::LeftButton);
        QVERIFY(m_opened.opened.isEmpty());
        QVERIFY(m_harness->terminations().isEmpty());
        QVERIFY(AlertView::visibleAlerts().isEmpty());

        // The screen still works afterwards: a later check reports up to date.
        QVERIFY(check(about, versionAnswer(kVersion, "http://h/m.plist")));
        QTRY_COMPARE(tips(about), QStringList{kUpToDate});
    }

    // The flags raised by the check after login do not reach the screen's alerts.
    void afterLoginStateNotRead()
    {
        // The login check's answer is the running version with forced "1" and online "1": it sets
        // both flags on the application's check without offering anything.
        AboutViewController* about = openAbout(versionAnswer(kVersion, "http://h/app", "1", "1"));
        QVERIFY(about != nullptr);
        QTRY_VERIFY(m_harness->app()->upgradeCheck().isForceNeed());
        QVERIFY(m_harness->app()->upgradeCheck().isOnlineInstall());

        QVERIFY(check(about, versionAnswer("3.0", "http://h/app")));
        AlertView* alert = MoreStage::waitForAlert();
        QVERIFY(alert != nullptr);
        // The screen's offer is optional (1001) despite the application's forced flag, and it
        // opens a plain web link despite the online flag.
        QCOMPARE(alert->tag(), 1001);
        QTest::mouseClick(alert->buttonAtIndex(1), Qt::LeftButton);
        QCOMPARE(m_opened.opened, QList<QUrl>{QUrl("http://h/app")}); // a web link, no manifest install
        QVERIFY(m_harness->terminations().isEmpty());
    }

    void gateRefuses()
    {
        AboutViewController* about = openAbout();
        QVERIFY(about != nullptr);
        // Turned off only after launch, so the check after login still ran; the tap then fails the
        // gate before any request is made.
        Reachability::setStatusForTesting(Reachability::Target::LocalWiFi, Reachability::Status::NotReachable);
        QTest::mouseClick(row(about, "updateCell"), Qt::LeftButton);
        // The refusal shows at once, without QTRY, and no busy overlay ever appears.
        QCOMPARE(tips(about), QStringList{"亲，网络不给力哦！"});
        QVERIFY(ExchangeStage::busyOverlay(about->view()) == nullptr);
        // Gives a stray request time to reach the server before the count is checked.
        TestWait::quietPeriod(150);
        QCOMPARE(server().requestCount(kAction), 1); // the check after login only
    }

    // The user leaves while the check runs: an offer still gets its alert, which answers by
    // itself; anything else shows nothing.
    void screenClosedDuringTheCheck_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<bool>("offer");
        QTest::newRow("forced offer") << ScriptedAnswer::json(versionAnswer("3.0", "http://h/app", "1")) << true;
        QTest::newRow("nothing offered") << ScriptedAnswer::json(versionAnswer(kVersion, "http://h/app")) << false;
        QTest::newRow("no answer") << ScriptedAnswer::closeConnection() << false;
    }

    void screenClosedDuringTheCheck()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(bool, offer);
        // The QPointer turns null once the closed screen is deleted, which QTRY_VERIFY waits for.
        QPointer<AboutViewController> about = openAbout();
        QVERIFY(about);
        // The 400 ms delay keeps the check in flight while the screen is closed.
        QVERIFY(check(about, answer.withDelay(400)));
        QVERIFY(ExchangeStage::busyOverlay(about->view()) != nullptr);
        m_stage->goBack();
        QTRY_VERIFY(about.isNull());
        QVERIFY(!m_stage->tabs()->isTabBarHidden());

        if (!offer) {
            // 800 ms is twice the 400 ms delay, so a late tip or alert would have shown by then.
            TestWait::quietPeriod(800);
            QVERIFY(MoreStage::visibleAlert() == nullptr);
            // Tips must not land on the More screen either.
            QVERIFY(ExchangeStage::tipsOn(m_stage->more()->view()).isEmpty());
            return;
        }
        AlertView* alert = MoreStage::waitForAlert();
        QVERIFY(alert != nullptr);
        // A forced offer still alerts after the screen has gone; accepting it opens the link and
        // ends with status 0.
        QCOMPARE(alert->tag(), 1000);
        QTest::mouseClick(alert->buttonAtIndex(0), Qt::LeftButton);
        QCOMPARE(m_opened.opened, QList<QUrl>{QUrl("http://h/app")});
        QCOMPARE(m_harness->terminations(), QList<int>{0});
    }
};

// Expands to main: prepares the process environment, runs the slots under QApplication and then
// removes the temporary XDG folders.
TASKWALL_TEST_MAIN(TestAbout)
#include "tst_about.moc"
