// The cash-out form: pre-filled fields, the return-key chain, the throttle, the reachability
// gate, the validation order, the local balance check, the exact request, every answer, and
// the spent points, also when the form has gone before the answer. Ends with the whole road
// against the demo app server.
#include "General/GlobalClass.h"
#include "General/MonotonicClock.h"
#include "Platform/System/DeviceFacts.h"
#include "Platform/System/Reachability.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ProgressHud.h"
#include "Platform/UI/Stepper.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/TableView.h"
#include "ViewControllers/ExchangeViewController.h"
#include "ViewControllers/PayInfoViewController.h"
#include "support/AppHarness.h"
#include "support/ExchangeStage.h"
#include "support/DevServerProcess.h"
#include "support/ScreenDriver.h"
#include "support/TestMain.h"
#include "support/TestWait.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

// Drives the cash-out form through a fresh app harness and exchange stage that init builds and
// cleanup tears down. All throttle timing comes from m_now, which initTestCase installs as the
// monotonic clock, so only advance() moves time; real waits such as TestWait::quietPeriod never
// open the one-second window. Each case scripts the server's answer for applySpendInfo, opens a
// form with openForm, taps or types, and then reads the outcome from three places: the tips on the
// form, the requests the loopback server recorded, and the points the ledger counts as spent.
Q_DECLARE_METATYPE(Reachability::Status)

namespace {
// Name under which the loopback server scripts answers and records cash-out requests; every count
// and scripted answer in these cases goes through it.
const QString kAction = QStringLiteral("applySpendInfo");
// Request timeout used by noAnswerMeansOneRequest; at 0.4 s the never-answered request fails well
// within the 5-second default wait of QTRY_COMPARE.
constexpr double kShortTimeoutSeconds = 0.4;

} // namespace

class TestCashOut : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AppHarness> m_harness;
    std::unique_ptr<ExchangeStage> m_stage;
    // Fake monotonic time in milliseconds; it changes only through advance(), and every call here
    // passes a positive step.
    qint64 m_now = 1'000'000;

    AppDelegate* app() const { return m_harness->app(); }
    LoopbackAppServer& server() const { return m_harness->server(); }
    void advance(qint64 ms) { m_now += ms; }

    // Online with this total on the Exchange tab; the form of the row (20 yuan by default).
    PayInfoViewController* openForm(std::uint32_t total, int section = 0, int row = 1,
                                    const ScriptedAnswer& login = ExchangeStage::loginAnswer())
    {
        // Returns null when the online launch fails, so every caller checks the form with QVERIFY
        // before using it.
        if (!m_stage->launchOnline(ExchangeStage::configuration("100"), login))
            return nullptr;
        app()->ledger().setBalance(1, total);
        m_stage->selectTab(1);
        PayInfoViewController* form = m_stage->openForm(section, row);
        // Runs pending events once, so queued work from pushing the form has run before the caller
        // inspects it.
        if (form)
            QCoreApplication::processEvents();
        return form;
    }

    QLineEdit* field(PayInfoViewController* form, const char* name) const { return ExchangeStage::field(form, name); }
    QPushButton* button(PayInfoViewController* form) const { return ExchangeStage::submitButton(form); }
    QStringList tips(PayInfoViewController* form) const { return ScreenDriver::tipsOn(form->view()); }
    void tap(PayInfoViewController* form) const { QTest::mouseClick(button(form), Qt::LeftButton); }

    // typeInto replaces the field's text, as validationOrder checks afterwards, so an empty string
    // clears a pre-filled value.
    void fill(PayInfoViewController* form, const QString& account, const QString& again, const QString& name) const
    {
        ScreenDriver::typeInto(field(form, "accountTextField"), account);
        ScreenDriver::typeInto(field(form, "accountTextField2"), again);
        ScreenDriver::typeInto(field(form, "nameTextField"), name);
    }

    // The cash-outs sent, once whatever a tap would have sent besides has had time to arrive.
    int requestsAfterAWhile() const
    {
        // 150 ms of quiet lets a stray request arrive before the count is read; a zero only means
        // nothing came in that window.
        TestWait::quietPeriod(150);
        return server().requestCount(kAction);
    }

private slots:
    // From here on MonotonicClock reads m_now; cleanupTestCase hands back an empty function.
    void initTestCase() { MonotonicClock::setNowForTesting([this] { return m_now; }); }
    void cleanupTestCase() { MonotonicClock::setNowForTesting({}); }

    void init()
    {
        // Every case starts well past the last accepted tap of the one before.
        advance(60'000);
        m_harness = std::make_unique<AppHarness>();
        // Both targets start reachable; the gate cases override single targets with
        // setStatusForTesting.
        m_harness->makeNetworkReachable();
        // Lets scripted answers be held back, as neverAnswer does; noAnswerMeansOneRequest
        // releases what it held before cleanup runs.
        m_harness->allowHeldAnswers();
        m_stage = std::make_unique<ExchangeStage>(*m_harness);
    }

    void cleanup()
    {
        // The stage is reset before the harness because it was constructed over a reference to it.
        m_stage.reset();
        m_harness.reset();
        // Undoes the device facts that requestFields overrides, so later cases see the system's
        // own facts.
        DeviceFacts::resetForTesting();
    }

    // The stored account and name come from the login answer; the last row checks that nothing
    // stored gives empty fields.
    void prefilledFromTheCurrentUser_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("name");
        QTest::newRow("account and name") << "pay@example.com" << "张三";
        QTest::newRow("account only") << "pay@example.com" << "";
        QTest::newRow("nothing stored") << "" << "";
    }

    void prefilledFromTheCurrentUser()
    {
        QFETCH(QString, account);
        QFETCH(QString, name);
        PayInfoViewController* form = openForm(5000, 0, 1, ExchangeStage::loginAnswer(account, name));
        QVERIFY(form != nullptr);
        QCOMPARE(field(form, "accountTextField")->text(), account);
        QCOMPARE(field(form, "accountTextField2")->text(), account);
        QCOMPARE(field(form, "nameTextField")->text(), name);
        // The account is shown as readable text, not masked.
        QCOMPARE(field(form, "accountTextField")->echoMode(), QLineEdit::Normal);
        // Focus can arrive after further events have run, hence the polling check.
        QTRY_VERIFY(field(form, "accountTextField")->hasFocus());
        QVERIFY(button(form)->isEnabled());
    }

    // The stored account goes out unchanged next to a name typed in Chinese.
    void storedAccountAndTypedName()
    {
        server().setAnswer(kAction, ScriptedAnswer::jsonStatus("1"));
        PayInfoViewController* form = openForm(5000, 0, 1, ExchangeStage::loginAnswer("pay@example.com", ""));
        QVERIFY(form != nullptr);
        // The name is empty, so this tap stops at the name check; the stored account already
        // passes the account checks.
        tap(form);
        QCOMPARE(tips(form), QStringList{"请输入您的支付宝实名"});
        QCOMPARE(requestsAfterAWhile(), 0);

        ScreenDriver::typeInto(field(form, "nameTextField"), "李四");
        // Moves past the one-second throttle that the refused tap started.
        advance(1000);
        tap(form);
        QVERIFY(server().waitForRequestCount(kAction, 1));
        const RecordedRequest request = server().requests(kAction).first();
        QCOMPARE(request.fields.value("ppayAccount"), QString("pay@example.com"));
        QCOMPARE(request.fields.value("puserName"), QString("李四"));
    }

    void returnKeyWalksTheFields()
    {
        server().setAnswer(kAction, ScriptedAnswer::jsonStatus("1"));
        PayInfoViewController* form = openForm(5000);
        QVERIFY(form != nullptr);
        QLineEdit* account = field(form, "accountTextField");
        QTRY_VERIFY(account->hasFocus());
        // Return in the account field and in the confirmation moves focus on without sending; only
        // Return in the name field submits, using the default pre-filled values.
        QTest::keyClick(account, Qt::Key_Return);
        QVERIFY(field(form, "accountTextField2")->hasFocus());
        QTest::keyClick(field(form, "accountTextField2"), Qt::Key_Return);
        QVERIFY(field(form, "nameTextField")->hasFocus());
        QCOMPARE(server().requestCount(kAction), 0);
        QTest::keyClick(field(form, "nameTextField"), Qt::Key_Return);
        QVERIFY(server().waitForRequestCount(kAction, 1));
        // Submitting from the name field also takes focus off it.
        QVERIFY(!field(form, "nameTextField")->hasFocus());
    }

    // The first failing check speaks; nothing is sent; the button stays usable.
    void validationOrder_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tip"); // empty: the request goes out
        QTest::newRow("all empty") << "" << "" << "" << "请输入您的支付宝账号";
        QTest::newRow("no account") << "" << "a@b.cn" << "张三" << "请输入您的支付宝账号";
        QTest::newRow("no confirmation") << "a@b.cn" << "" << "" << "请再次输入您的支付宝账号";
        QTest::newRow("one character differs") << "a@b.cn" << "a@c.cn" << "" << "支付宝账号前后输入不一致";
        QTest::newRow("trailing blank differs") << "a@b.cn" << "a@b.cn " << "张三" << "支付宝账号前后输入不一致";
        QTest::newRow("no name") << "a@b.cn" << "a@b.cn" << "" << "请输入您的支付宝实名";
        // Text made only of blanks passes every check, so this row expects the request and the
        // success tip.
        QTest::newRow("blanks count as entered") << "  " << "  " << " " << "";
    }

    void validationOrder()
    {
        QFETCH(QString, account);
        QFETCH(QString, again);
        QFETCH(QString, name);
        QFETCH(QString, tip);
        server().setAnswer(kAction, ScriptedAnswer::jsonStatus("1"));
        PayInfoViewController* form = openForm(5000);
        QVERIFY(form != nullptr);
        fill(form, account, again, name);
        tap(form);
        // An empty tip marks the one row in which every check passes.
        if (tip.isEmpty()) {
            QVERIFY(server().waitForRequestCount(kAction, 1));
            QTRY_COMPARE(tips(form), QStringList{"兑换成功"});
            return;
        }
        // Exactly one tip, the first failing check's, never a list of every failure.
        QCOMPARE(tips(form), QStringList{tip});
        QCOMPARE(requestsAfterAWhile(), 0);
        QVERIFY(button(form)->isEnabled());
        // After a refusal the fields keep what was typed.
        QCOMPARE(field(form, "accountTextField")->text(), account);
        QCOMPARE(field(form, "accountTextField2")->text(), again);
        QCOMPARE(field(form, "nameTextField")->text(), name);
    }

    // A tap refused by a check still starts a new second.
    void throttleIgnoresTapsWithinASecond()
    {
        PayInfoViewController* form = openForm(5000);
        QVERIFY(form != nullptr);
        fill(form, "", "", "");
        tap(form);
        QCOMPARE(tips(form).size(), 1);
        // Taps 500 and 999 ms after the first accepted tap are dropped without a new tip; the tap
        // at 1000 ms is accepted and shows the account tip a second time.
        advance(500);
        tap(form);
        QCOMPARE(tips(form).size(), 1);
        advance(499);
        tap(form);
        QCOMPARE(tips(form).size(), 1);
        advance(1); // one second after the first accepted tap
        tap(form);
        QCOMPARE(tips(form), (QStringList{"请输入您的支付宝账号", "请输入您的支付宝账号"}));
    }

    void throttleCoversGateRefusalsAndOtherForms()
    {
        server().setAnswer(kAction, ScriptedAnswer::jsonStatus("1"));
        // 10000 points so that after the first 2000-point cash-out 8000 remain, still enough for
        // the second form's request.
        PayInfoViewController* form = openForm(10000);
        QVERIFY(form != nullptr);
        // The gate refuses this tap, yet the throttle's second starts from it.
        Reachability::setStatusForTesting(Reachability::Target::Internet, Reachability::Status::NotReachable);
        tap(form);
        QCOMPARE(tips(form), QStringList{"亲，网络不给力哦！"});
        Reachability::setStatusForTesting(Reachability::Target::Internet, Reachability::Status::ReachableViaWiFi);
        // The network is back, but 999 ms after the refused tap is still within its second.
        advance(999);
        tap(form);
        QCOMPARE(requestsAfterAWhile(), 0);
        // Exactly 1000 ms after the refused tap: this one sends.
        advance(1);
        tap(form);
        QVERIFY(server().waitForRequestCount(kAction, 1));
        QTRY_VERIFY(button(form)->isEnabled());

        // The answer is in and the button usable again, yet a tap within the second sends nothing.
        tap(form);
        QCOMPARE(requestsAfterAWhile(), 1);

        // Another form shares the same second.
        m_stage->exchangeNavigation()->popViewControllerAnimated(false);
        PayInfoViewController* second = m_stage->openForm(0, 1);
        QVERIFY(second != nullptr && second != form);
        // 500 ms after the last accepted tap the new form is still throttled; at 1000 ms it sends,
        // so the second is shared rather than kept per form.
        advance(500);
        tap(second);
        QCOMPARE(requestsAfterAWhile(), 1);
        advance(500);
        tap(second);
        QVERIFY(server().waitForRequestCount(kAction, 2));
    }

    void reachabilityGateRefuses_data()
    {
        // Columns of Reachability::Status rely on the metatype declared at the top of the file.
        QTest::addColumn<Reachability::Status>("local");
        QTest::addColumn<Reachability::Status>("internet");
        // Each row makes one target unreachable and every row is refused, so both targets must be
        // reachable; mobile data reaching the Internet does not stand in for the local Wi-Fi.
        QTest::newRow("no local network") << Reachability::Status::NotReachable << Reachability::Status::ReachableViaWiFi;
        QTest::newRow("no Internet") << Reachability::Status::ReachableViaWiFi << Reachability::Status::NotReachable;
        QTest::newRow("mobile data only") << Reachability::Status::NotReachable << Reachability::Status::ReachableViaWWAN;
    }

    // The gate comes before the field checks: an empty form shows the gate's tip alone.
    void reachabilityGateRefuses()
    {
        QFETCH(Reachability::Status, local);
        QFETCH(Reachability::Status, internet);
        PayInfoViewController* form = openForm(5000);
        QVERIFY(form != nullptr);
        fill(form, "", "", "");
        Reachability::setStatusForTesting(Reachability::Target::LocalWiFi, local);
        Reachability::setStatusForTesting(Reachability::Target::Internet, internet);
        tap(form);
        QCOMPARE(tips(form), QStringList{"亲，网络不给力哦！"});
        QCOMPARE(requestsAfterAWhile(), 0);
        QVERIFY(button(form)->isEnabled());
    }

    // The total fell after the option was chosen: the "-2" tip, and nothing is sent.
    void totalCheckedAgainBeforeSending()
    {
        server().setAnswer(kAction, ScriptedAnswer::jsonStatus("1"));
        PayInfoViewController* form = openForm(5000);
        QVERIFY(form != nullptr);
        // 1500 is below the 2000 points the 20-yuan row costs, so the form's own balance check
        // refuses before anything is sent.
        app()->ledger().setBalance(1, 1500);
        tap(form);
        QCOMPARE(tips(form), QStringList{"用户余额不足"});
        QCOMPARE(requestsAfterAWhile(), 0);
        QVERIFY(button(form)->isEnabled());
        // A local refusal counts nothing as spent.
        QCOMPARE(app()->ledger().spendUserPoint(), 0u);
    }

    void requestFields_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("row");
        QTest::addColumn<std::uint32_t>("total");
        QTest::addColumn<QString>("payType");
        QTest::addColumn<QString>("spendPoint");
        QTest::addColumn<QString>("payMoney");
        // payMoney is spendPoint over 100 with two decimals: 2000 gives 20.00 and 1234 gives
        // 12.34; the exchange-all row, section 1 row 0, spends the whole total.
        QTest::newRow("20 yuan") << 0 << 1 << 5000u << "支付宝兑现20元:2000金币" << "2000" << "20.00";
        QTest::newRow("exchange-all") << 1 << 0 << 1234u << "支付宝兑现12.34元:1234金币" << "1234" << "12.34";
        // The total here is the largest signed 32-bit value.
        QTest::newRow("exchange-all, whole total")
            << 1 << 0 << 2147483647u << "支付宝兑现21474836.00元:2147483647金币" << "2147483647" << "21474836.00";
    }

    void requestFields()
    {
        QFETCH(int, section);
        QFETCH(int, row);
        QFETCH(std::uint32_t, total);
        QFETCH(QString, payType);
        QFETCH(QString, spendPoint);
        QFETCH(QString, payMoney);
        server().setAnswer(kAction, ScriptedAnswer::jsonStatus("1"));
        PayInfoViewController* form = openForm(total, section, row);
        QVERIFY(form != nullptr);
        fill(form, "13800000000", "13800000000", "王五");
        // The device report is composed when the request is built, not when the form opened.
        DeviceFacts::Facts facts = DeviceFacts::systemFacts();
        facts.deviceName = "cash-out-desk";
        DeviceFacts::setFactsForTesting(facts);
        // The report is read after the override, so it must carry the new device name, and the
        // request's pdeviceInfo has to equal it exactly.
        const QString report = app()->deviceReportText();
        QVERIFY(report.startsWith("[Name:]cash-out-desk[Model:]"));

        tap(form);
        QVERIFY(server().waitForRequestCount(kAction, 1));
        const RecordedRequest request = server().requests(kAction).first();
        QCOMPARE(request.action, kAction);
        // All twelve names in alphabetical order; comparing the whole key list also fails on any
        // extra or missing field.
        const QStringList expected{"paddrIP",     "pappId",    "pcreatTime", "pdeviceInfo", "ppayAccount", "ppayMoney",
                                   "ppayType",    "psingKey",  "pspendPoint", "puserId",    "puserKey",    "puserName"};
        QCOMPARE(request.fields.keys(), expected);
        QCOMPARE(request.fields.value("puserId"), QString("42"));
        QCOMPARE(request.fields.value("puserKey"), GlobalClass::uniqueDeviceIdentifier());
        // Rules out both sides being empty, which would let the comparison above pass without a
        // real identifier.
        QVERIFY(!request.fields.value("puserKey").isEmpty());
        QCOMPARE(request.fields.value("pappId"), m_harness->settings().bundleIdentifier);
        QCOMPARE(request.fields.value("paddrIP"), QString(""));
        QCOMPARE(request.fields.value("ppayType"), payType);
        QCOMPARE(request.fields.value("pspendPoint"), spendPoint);
        QCOMPARE(request.fields.value("ppayMoney"), payMoney);
        QCOMPARE(request.fields.value("ppayAccount"), QString("13800000000"));
        QCOMPARE(request.fields.value("puserName"), QString("王五"));
        QCOMPARE(request.fields.value("pdeviceInfo"), report);
        // Only the timestamp's shape is checked, since its value is not under this test's control.
        QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")
                    .match(request.fields.value("pcreatTime"))
                    .hasMatch());
        QCOMPARE(request.fields.value("psingKey"), app()->requestSignature());
    }

    // Every answer has its tip; only "1" counts the points as spent; the form stays open.
    void answers_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<std::uint32_t>("spent");
        // Only the string "1" counts as success; a numeric 1, a non-JSON body containing 1, an
        // empty body and a dropped connection all show the generic failure tip and spend nothing.
        QTest::newRow("1") << ScriptedAnswer::jsonStatus("1") << "兑换成功" << 2000u;
        QTest::newRow("-1") << ScriptedAnswer::jsonStatus("-1") << "用户不存在" << 0u;
        QTest::newRow("-2") << ScriptedAnswer::jsonStatus("-2") << "用户余额不足" << 0u;
        QTest::newRow("0") << ScriptedAnswer::jsonStatus("0") << "兑换失败" << 0u;
        QTest::newRow("1 as a number") << ScriptedAnswer::json(QByteArray(R"({"status":1})")) << "兑换失败" << 0u;
        QTest::newRow("not JSON") << ScriptedAnswer::raw("<html>status 1</html>") << "兑换失败" << 0u;
        QTest::newRow("empty body") << ScriptedAnswer::json(QByteArray()) << "兑换失败" << 0u;
        QTest::newRow("broken connection") << ScriptedAnswer::closeConnection() << "兑换失败" << 0u;
    }

    void answers()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QString, tip);
        QFETCH(std::uint32_t, spent);
        // The 200 ms delay keeps the request running long enough to see the busy state right after
        // the tap.
        server().setAnswer(kAction, answer.withDelay(200));
        PayInfoViewController* form = openForm(5000);
        QVERIFY(form != nullptr);
        tap(form);
        // Busy while the one request runs: overlay up, button off.
        ProgressHud* busy = ScreenDriver::busyOverlay(form->view());
        QVERIFY(busy != nullptr);
        QCOMPARE(busy->detailsLabelText(), QString("正在提交中"));
        QVERIFY(!button(form)->isEnabled());

        QTRY_COMPARE(tips(form), QStringList{tip});
        QVERIFY(button(form)->isEnabled());
        // On success 2000 of the 5000 points are spent and 3000 remain; on any other answer all
        // 5000 remain.
        QCOMPARE(app()->ledger().spendUserPoint(), spent);
        QCOMPARE(AppCore::currentUserPoint(), 5000u - spent);
        // The form stays the current one after every answer, success or failure.
        QCOMPARE(m_stage->form(), form);
        QTRY_VERIFY(ScreenDriver::busyOverlay(form->view()) == nullptr);
        // One tap, one request: nothing is retried after a failure.
        QCOMPARE(requestsAfterAWhile(), 1);
    }

    // A cash-out that may have reached the server is never sent again.
    void noAnswerMeansOneRequest()
    {
        // A 0.4 s timeout with an answer that never comes makes the request fail by timing out.
        m_harness->settings().requestTimeoutSeconds = kShortTimeoutSeconds;
        server().setAnswer(kAction, ScriptedAnswer::neverAnswer());
        PayInfoViewController* form = openForm(5000);
        QVERIFY(form != nullptr);
        tap(form);
        QTRY_COMPARE(tips(form), QStringList{"兑换失败"});
        QVERIFY(button(form)->isEnabled());
        // The tip comes after the synchronous request has ended: any resend would be counted.
        QCOMPARE(server().requestCount(kAction), 1);
        QCOMPARE(app()->ledger().spendUserPoint(), 0u);
        // Frees the held request before cleanup destroys the harness.
        server().releaseHeldRequests();
    }

    void spentRaisedOncePerSuccess()
    {
        server().setAnswer(kAction, ScriptedAnswer::jsonStatus("1"));
        PayInfoViewController* form = openForm(5000);
        QVERIFY(form != nullptr);
        tap(form);
        QTRY_COMPARE(tips(form), QStringList{"兑换成功"});
        QCOMPARE(app()->ledger().spendUserPoint(), 2000u);
        // Second 20-yuan cash-out: 4000 spent, leaving 1000 of the 5000.
        advance(1000);
        tap(form);
        QTRY_COMPARE(app()->ledger().spendUserPoint(), 4000u);
        // 1000 left: the form refuses by itself.
        advance(1000);
        tap(form);
        QTRY_VERIFY(tips(form).contains("用户余额不足"));
        // Only two requests: the third tap was refused locally.
        QCOMPARE(requestsAfterAWhile(), 2);
        QCOMPARE(app()->ledger().spendUserPoint(), 4000u);

        // Back on the Exchange tab the header shows what is left.
        QTest::mouseClick(m_stage->exchangeNavigation()->navigationBar()->leftButton(), Qt::LeftButton);
        QCOMPARE(m_stage->headerLabel()->text(), QString("1000金币"));
    }

    // While the cash-out runs, neither the keyboard (Tab, Return, Space) nor the name field's
    // return key sends it again, even once the throttle's second has passed.
    void keyboardDuringTheRequestSendsNothingMore()
    {
        // The 800 ms delay keeps the request running through all the keys below.
        server().setAnswer(kAction, ScriptedAnswer::jsonStatus("1").withDelay(800));
        PayInfoViewController* form = openForm(5000);
        QVERIFY(form != nullptr);
        tap(form);
        QVERIFY(ScreenDriver::busyOverlay(form->view()) != nullptr);
        QVERIFY(server().waitForRequestCount(kAction, 1));
        // The throttle's second has passed, so only the running request can keep these keys from
        // sending.
        advance(1000);
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return, Qt::Key_Space, Qt::Key_Tab, Qt::Key_Return}) {
            // Each key goes to whichever widget holds focus, wherever Tab has moved it.
            QTest::keyClick(QApplication::focusWidget(), key);
        }
        QTest::keyClick(field(form, "nameTextField"), Qt::Key_Return);
        QTRY_COMPARE(tips(form), QStringList{"兑换成功"});
        QCOMPARE(requestsAfterAWhile(), 1);
        QCOMPARE(app()->ledger().spendUserPoint(), 2000u);
    }

    // The user leaves the form while its request runs: the success still counts, once.
    void successCountsAfterTheFormHasGone()
    {
        server().setAnswer(kAction, ScriptedAnswer::jsonStatus("1").withDelay(400));
        // QPointer turns null once the form is deleted, so the test can watch it go without
        // holding a dangling pointer.
        QPointer<PayInfoViewController> form = openForm(5000);
        QVERIFY(form);
        tap(form);
        QVERIFY(ScreenDriver::busyOverlay(form->view()) != nullptr);
        // The back button pops the form while its answer is still held back for 400 ms.
        QTest::mouseClick(m_stage->exchangeNavigation()->navigationBar()->leftButton(), Qt::LeftButton);
        QVERIFY(m_stage->form() == nullptr);
        // Still 5000: nothing has been spent yet.
        QCOMPARE(m_stage->headerLabel()->text(), QString("5000金币"));
        QTRY_VERIFY(form.isNull());

        // The answer arrives after the form has gone and still counts 2000 as spent.
        QTRY_COMPARE(app()->ledger().spendUserPoint(), 2000u);
        QCOMPARE(requestsAfterAWhile(), 1);
        QCOMPARE(app()->ledger().spendUserPoint(), 2000u);
        // Leaving and re-entering the Exchange tab refreshes its header to 5000 - 2000 = 3000.
        m_stage->selectTab(0);
        m_stage->selectTab(1);
        QCOMPARE(m_stage->headerLabel()->text(), QString("3000金币"));
    }

    // The whole road against the demo app server: points from the server, a 5-yuan cash-out
    // picked with the stepper, the header falling, the cash-out in the server's history.
    void demoAgainstTheDevServer()
    {
        QProcess devServer;
        // start returns an empty URL when the server could not be started; its stderr then
        // explains why.
        const QString baseUrl = DevServerProcess::start(devServer);
        QVERIFY2(!baseUrl.isEmpty(), qPrintable(devServer.readAllStandardError()));
        m_harness->settings().defaultServerUrl = baseUrl;
        m_harness->launch();
        // Waits up to 5 s for the login against the dev server.
        QTRY_VERIFY_WITH_TIMEOUT(app()->commonUserInfo()->common_userIsOnlineStatus(), 5000);
        app()->startAsynchronousQueryPointInfo(); // what the hub does when it comes on screen
        // More than 500 points are needed for the 500-point cash-out below.
        QTRY_VERIFY_WITH_TIMEOUT(AppCore::currentUserPoint() > 500, 5000);
        const std::uint32_t before = AppCore::currentUserPoint();

        m_stage->selectTab(1);
        QCOMPARE(m_stage->headerLabel()->text(), QString::number(before) + "金币");
        // Four increments on row 0's stepper choose the amount; the form's title then confirms 5
        // yuan.
        for (int i = 0; i < 4; ++i) {
            auto* stepper = qobject_cast<Stepper*>(m_stage->cell(0, 0)->accessoryView());
            QTest::mouseClick(stepper->findChild<QToolButton*>("stepperIncrement"), Qt::LeftButton);
        }
        PayInfoViewController* form = m_stage->openForm(0, 0);
        QVERIFY(form != nullptr);
        QCOMPARE(form->navigationItem()->title(), QString("支付宝兑现5元"));
        fill(form, "demo@alipay.cn", "demo@alipay.cn", "赵六");
        tap(form);
        QTRY_COMPARE_WITH_TIMEOUT(tips(form), QStringList{"兑换成功"}, 5000);
        QCOMPARE(AppCore::currentUserPoint(), before - 500);

        QTest::mouseClick(m_stage->exchangeNavigation()->navigationBar()->leftButton(), Qt::LeftButton);
        QCOMPARE(m_stage->headerLabel()->text(), QString::number(before - 500) + "金币");
        m_stage->selectTab(0);
        // The hub on tab 0 shows the same reduced total in its header.
        QCOMPARE(app()->adVC()->view()->findChild<QLabel*>("label1")->text(), QString::number(before - 500) + "金币");

        // Asks the server for this user's exchange history with the same identity fields the
        // cash-out sent, and expects the new entry in the answer.
        const HttpRequestPtr history = NetWork::queryExchangeListWithPostData({
            {"puserId", app()->commonUserInfo()->common_userInfoUserId()},
            {"puserKey", GlobalClass::uniqueDeviceIdentifier()},
            {"pappId", m_harness->settings().bundleIdentifier},
            {"psingKey", app()->requestSignature()},
        });
        history->startSynchronous();
        QVERIFY(QString::fromUtf8(history->responseData()).contains("支付宝兑现5元:500金币"));

        // Quits the app before stopping the server, then gives the process 3 s to exit.
        m_harness->quit();
        devServer.terminate();
        QVERIFY(devServer.waitForFinished(3000));
    }
};


TASKWALL_TEST_MAIN(TestCashOut)
#include "tst_cashout.moc"
