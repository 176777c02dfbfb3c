// The upgrade check after login: the offer rule, the two alerts and the opening of the link.
#include "General/UpgradeCheck.h"
#include "Platform/UI/UrlOpener.h"
#include "support/AppHarness.h"
#include "support/TestMain.h"
#include "support/TestSettings.h"

#include <QAbstractButton>
#include <QPointer>

using TestSettings::versionAnswer;

class TestUpgrade : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AppHarness> m_harness;
    UrlOpener::Recorder m_opened;

    // Logs in by device; the version answer is the given one. The alert that the answer
    // brought, null when none came.
    AlertView* loginAndWaitForAlert(const QByteArray& answer)
    {
        // The answer is set before the query starts, so the next queryAppVersionInfo request gets
        // it and not the one left over from init or an earlier call.
        m_harness->server().setAnswer("queryAppVersionInfo", ScriptedAnswer::json(answer));
        // Alerts already on show are kept as QPointers, so an alert destroyed since then turns
        // null and a new alert placed at the same address is not taken for an old one.
        QList<QPointer<AlertView>> before;
        for (AlertView* alert : AlertView::visibleAlerts())
            before.append(alert);
        // Starts the login flow again, and the version query comes with it; the call returns at
        // once, so the alert is awaited below.
        m_harness->app()->startAsynchronousQueryPersonInfo(false);
        AlertView* shown = nullptr;
        // Polls for up to 3000 ms; the first visible alert missing from the snapshot wins, even if
        // several new ones show.
        const bool came = QTest::qWaitFor([&] {
            for (AlertView* alert : AlertView::visibleAlerts()) {
                if (!before.contains(alert)) {
                    shown = alert;
                    return true;
                }
            }
            return false;
        }, 3000);
        // On a timeout `shown` stays null, so callers check for null before touching the alert.
        return came ? shown : nullptr;
    }

private slots:
    void init()
    {
        // Clears the links recorded and any canOpen change made by the previous test, before the
        // recorder is installed again.
        m_opened = {};
        UrlOpener::setRecorderForTesting(&m_opened);
        m_harness = std::make_unique<AppHarness>();
        m_harness->answerConfiguration({{"isUseServer", "1"}, {"isUnKeepPoint", "1"}});
        m_harness->answerLogin(ScriptedAnswer::json(QByteArray(R"({"status":"1","UserId":"7"})")));
        m_harness->server().setAnswer("uploadDeviceInfo", ScriptedAnswer::json(QByteArray(R"({"status":"1"})")));
        // The launch-time check gets a failed status, which offers nothing (see the "failed
        // status" row), so no alert is left on show when a test starts.
        m_harness->server().setAnswer("queryAppVersionInfo", ScriptedAnswer::json(QByteArray(R"({"status":"0"})")));
        m_harness->launch();
        // Waits for the launch's own version query, so a test's scripted answer is not used up by
        // the launch.
        QVERIFY(m_harness->server().waitForRequestCount("queryAppVersionInfo", 1, 3000));
    }

    void cleanup()
    {
        // The harness goes first; only then is the recorder detached from UrlOpener.
        m_harness.reset();
        UrlOpener::setRecorderForTesting(nullptr);
    }

    void offerRule_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("offered");
        // Equal versions offer nothing, even with the force flag set.
        QTest::newRow("same version") << versionAnswer("2.3.4", "http://h/app", "1") << false;
        QTest::newRow("another form of the same version") << versionAnswer("2.3.4.0", "http://h/app") << true;
        QTest::newRow("lower version") << versionAnswer("1.0", "http://h/app") << true;
        QTest::newRow("no link") << versionAnswer("3.0", "") << false;
        QTest::newRow("no version") << versionAnswer("", "http://h/app") << false;
        // The item is valid, yet a status other than "1" rejects the whole answer.
        QTest::newRow("failed status") << QByteArray(R"({"status":"0","item":[{"AppVersion":"3","UpgradeUrl":"u"}]})")
                                       << false;
        QTest::newRow("not JSON") << QByteArray("<html>") << false;
        // AppVersion is a JSON number here, not a string, so it is not read as a version.
        QTest::newRow("numbers are not texts") << QByteArray(R"({"status":"1","item":[{"AppVersion":3,"UpgradeUrl":"u"}]})")
                                               << false;
    }

    void offerRule()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, offered);
        UpgradeCheck check;
        QCOMPARE(check.evaluateAnswer(answer, QStringLiteral("2.3.4")), offered);
        // The upgrade URL is kept only when an offer is made; a rejected answer leaves it empty.
        QCOMPARE(check.strUpgradeUrl().isEmpty(), !offered);
    }

    void optionalUpgrade()
    {
        // The third argument is the force flag ("1" in the forced tests), the fourth the
        // online-install flag, and the fifth the alert text; "0" gives the optional alert, tag
        // 1001.
        AlertView* alert = loginAndWaitForAlert(versionAnswer("3.0", " https://example.org/app ", "0", "0", "新版本"));
        QVERIFY(alert != nullptr);
        QCOMPARE(alert->tag(), 1001);
        QCOMPARE(alert->message(), QStringLiteral("新版本"));
        QCOMPARE(alert->buttonTitleAtIndex(0), QStringLiteral("稍后再说"));
        QCOMPARE(alert->buttonTitleAtIndex(1), QStringLiteral("立即更新"));
        // "稍后再说" only closes the alert: nothing is opened.
        QTest::mouseClick(alert->buttonAtIndex(0), Qt::LeftButton);
        QVERIFY(m_opened.opened.isEmpty());

        // With no message in the answer, the alert falls back to its default text.
        alert = loginAndWaitForAlert(versionAnswer("3.0", " https://example.org/app "));
        QVERIFY(alert != nullptr);
        QCOMPARE(alert->message(), QStringLiteral("发现新版本是否立即更新?"));
        QTest::mouseClick(alert->buttonAtIndex(1), Qt::LeftButton);
        // The spaces around the link are trimmed and the https scheme is kept.
        QCOMPARE(m_opened.opened, QList<QUrl>{QUrl("https://example.org/app")}); // a secure link stays secure
        // An optional upgrade never ends the process, even after its link opens.
        QVERIFY(m_harness->terminations().isEmpty());
    }

    void forcedUpgradeEndsTheProcessOnceItsLinkOpened()
    {
        // The link has no scheme and a non-ASCII path; the forced alert is tag 1000 with the one
        // button.
        AlertView* alert = loginAndWaitForAlert(versionAnswer("3.0", "example.org/新版", "1"));
        QVERIFY(alert != nullptr);
        QCOMPARE(alert->tag(), 1000);
        QCOMPARE(alert->message(), QStringLiteral("需升级最新版本后才能使用!"));
        QCOMPARE(alert->numberOfButtons(), 1);
        QCOMPARE(alert->buttonTitleAtIndex(0), QStringLiteral("立即更新"));
        QTest::mouseClick(alert->buttonAtIndex(0), Qt::LeftButton);
        QCOMPARE(m_opened.opened.size(), 1);
        QCOMPARE(m_opened.opened.first().toEncoded(), QByteArray("http://example.org/%E6%96%B0%E7%89%88"));
        // One termination, with exit code 0, comes after the link opened.
        QCOMPARE(m_harness->terminations(), QList<int>{0});
    }

    void forcedUpgradeThatCannotOpenGoesOn()
    {
        // The opener refuses: no link is recorded and no termination follows, yet the alert still
        // closes.
        m_opened.canOpen = false;
        AlertView* alert = loginAndWaitForAlert(versionAnswer("3.0", "http://h/app", "1"));
        QVERIFY(alert != nullptr);
        QTest::mouseClick(alert->buttonAtIndex(0), Qt::LeftButton);
        QVERIFY(m_opened.opened.isEmpty());
        QVERIFY(m_harness->terminations().isEmpty());
        QVERIFY(AlertView::visibleAlerts().isEmpty());
    }

    void flagsStayRaisedForLaterOffers()
    {
        // The same version offers nothing, yet the answer's flags rise; no alert comes.
        m_harness->server().setAnswer("queryAppVersionInfo",
                                      ScriptedAnswer::json(versionAnswer("2.3.4", "http://h/m.plist", "1", "1")));
        m_harness->app()->startAsynchronousQueryPersonInfo(false);
        // The flags are set once the answer arrives, so this polls; isForceNeed is checked once
        // isOnlineInstall is seen.
        QTRY_VERIFY(m_harness->app()->upgradeCheck().isOnlineInstall());
        QVERIFY(m_harness->app()->upgradeCheck().isForceNeed());
        QVERIFY(AlertView::visibleAlerts().isEmpty());

        // This answer clears both flags, yet the alert is still the forced one: flags raised by an
        // earlier answer stay raised.
        AlertView* alert = loginAndWaitForAlert(versionAnswer("3.0", "http://h/m.plist", "0", "0"));
        QVERIFY(alert != nullptr);
        QCOMPARE(alert->tag(), 1000); // still forced
        const UpgradeCheck& check = m_harness->app()->upgradeCheck();
        QVERIFY(check.isOnlineInstall());
        // With online install the link becomes the manifest-install form, and the manifest's http
        // becomes https.
        QCOMPARE(check.escapedLink(), QByteArray("itms-services://?action=download-manifest&url=https://h/m.plist"));
        // The manifest install is no web link: it cannot be opened here, and the program goes on.
        QTest::mouseClick(alert->buttonAtIndex(0), Qt::LeftButton);
        QVERIFY(m_opened.opened.isEmpty());
        QVERIFY(m_harness->terminations().isEmpty());
    }

    void webLinks_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QByteArray>("link");
        QTest::newRow("no scheme") << "h/a b" << QByteArray("http://h/a%20b");
        QTest::newRow("https kept") << "https://h/a" << QByteArray("https://h/a");
        // The scheme is lowercased; any scheme other than https is replaced by http.
        QTest::newRow("HTTPS kept") << "HTTPS://h/a" << QByteArray("https://h/a");
        QTest::newRow("other scheme becomes http") << "ftp://h/a" << QByteArray("http://h/a");
        // A trailing line break is escaped, not dropped.
        QTest::newRow("line break escaped") << "http://h/a\n" << QByteArray("http://h/a%0A");
    }

    void webLinks()
    {
        QFETCH(QString, url);
        UpgradeCheck check;
        // The current version "1" differs from "9", so every row is offered and a link is built.
        QVERIFY(check.evaluateAnswer(versionAnswer("9", url), "1"));
        QTEST(check.escapedLink(), "link");
    }
};

TASKWALL_TEST_MAIN(TestUpgrade)
#include "tst_upgrade.moc"
