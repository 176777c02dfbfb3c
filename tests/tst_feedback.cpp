// The feedback form: the prompt and its first editing, the reachability gate before the
// validation, the exact request, one request whatever happens, the thanks for every answer and
// the network tip when none came, and a second suggestion from the same form.
#include "Platform/System/Reachability.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ProgressHud.h"
#include "Platform/UI/TabBarController.h"
#include "ViewControllers/FeedBackViewController.h"
#include "ViewControllers/MoreViewController.h"
#include "support/AppHarness.h"
#include "support/MoreStage.h"
#include "support/ScreenDriver.h"
#include "support/TestMain.h"
#include "support/TestWait.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {
// The action name the loopback server uses to key its scripted answers, request counts and
// recorded requests. Each count in these tests is read under this name.
const QString kAction = QStringLiteral("applySuggestionInfo");
// The grey text the feedback view starts with. gateThenValidation expects it to stay in place when
// the form is submitted without editing the text view.
const QString kPrompt = QStringLiteral("聆听每一位用户的宝贵意见！");
// Expected for every answer the server gives, whatever its status or body, as the rows of
// answers_data show.
const QString kThanks = QStringLiteral("感谢您的支持!");
// The network tip. It shows only when no answer came at all: a closed connection, or a held
// request that outlives the request timeout.
const QString kNoAnswer = QStringLiteral("服务器未开启或网络有问题");
// Written into requestTimeoutSeconds by noAnswerMeansOneRequest, so the unanswered request ends
// well before the QTRY timeout expires.
constexpr double kShortTimeoutSeconds = 0.4;

} // namespace

class TestFeedback : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AppHarness> m_harness;
    // Built on a reference to *m_harness, so it must not outlive the harness.
    std::unique_ptr<MoreStage> m_stage;

    LoopbackAppServer& server() const { return m_harness->server(); }

    // Returns null if the stage fails to launch, and callers QVERIFY against that. Otherwise it
    // returns the stage's top screen after the push, not the pointer it created.
    FeedBackViewController* openForm()
    {
        if (!m_stage->launch())
            return nullptr;
        auto* form = new FeedBackViewController;
        m_stage->push(form);
        return m_stage->top<FeedBackViewController>();
    }

    static QPlainTextEdit* textView(FeedBackViewController* form)
    {
        // Looked up by object name; the result is null if the view has no child with that name.
        return form->view()->findChild<QPlainTextEdit*>("feedTextView");
    }
    static QLineEdit* phone(FeedBackViewController* form) { return form->view()->findChild<QLineEdit*>("phoneTextField"); }
    // Tests compare the whole list, so an extra tip, such as a second refusal, fails the
    // comparison.
    static QStringList tips(FeedBackViewController* form) { return ScreenDriver::tipsOn(form->view()); }

    static void fill(FeedBackViewController* form, const QString& text, const QString& phoneNumber)
    {
        ScreenDriver::typeInto(textView(form), text);
        ScreenDriver::typeInto(phone(form), phoneNumber);
    }

    void submit() const { m_stage->clickRightBarButton(); }

    // Whatever a tap would have sent has had time to arrive.
    int requestsAfterAWhile() const
    {
        // Waits 150 ms before counting, so that a request sent by an earlier tap is already
        // counted. This is how tests prove that no extra request arrived.
        TestWait::quietPeriod(150);
        return server().requestCount(kAction);
    }


private slots:
    void init()
    {
        m_harness = std::make_unique<AppHarness>();
        // Each test starts reachable, because gateThenValidation switches reachability off for
        // some rows.
        m_harness->makeNetworkReachable();
        // Lets the server hold unanswered requests, as neverAnswer needs; noAnswerMeansOneRequest
        // releases them at its end.
        m_harness->allowHeldAnswers();
        m_stage = std::make_unique<MoreStage>(*m_harness);
    }

    void cleanup()
    {
        // The stage goes first because it refers to the harness.
        m_stage.reset();
        m_harness.reset();
    }

    // The grey prompt goes at the first editing and never comes back; the phone field asks
    // with its placeholder.
    void promptClearedByTheFirstEditing()
    {
        FeedBackViewController* form = openForm();
        QVERIFY(form != nullptr);
        QCOMPARE(m_stage->moreNavigation()->navigationBar()->titleText(), QString("意见反馈"));
        QCOMPARE(m_stage->moreNavigation()->navigationBar()->rightButton()->text(), QString("提交"));
        QVERIFY(m_stage->tabs()->isTabBarHidden());

        QPlainTextEdit* text = textView(form);
        QCOMPARE(text->toPlainText(), kPrompt);
        const QColor promptColor = text->palette().color(QPalette::Text);
        QVERIFY(form->isFirstEdit());
        QCOMPARE(phone(form)->text(), QString());
        QCOMPARE(phone(form)->placeholderText(), QString("请输入您的联系电话"));

        // This click is the first editing: it empties the prompt and ends isFirstEdit.
        ScreenDriver::clickInto(text);
        QTRY_VERIFY(text->hasFocus());
        QCOMPARE(text->toPlainText(), QString());
        QVERIFY(!form->isFirstEdit());
        QVERIFY(text->palette().color(QPalette::Text).lightness() < promptColor.lightness());

        ScreenDriver::typeInto(text, "很好用");
        ScreenDriver::typeInto(phone(form), "138");
        // A second click after typing must not clear the text again.
        ScreenDriver::clickInto(text);
        QCOMPARE(text->toPlainText(), QString("很好用"));
        QVERIFY(!form->isFirstEdit());
    }

    // The gate speaks first; then the keyboard goes and the first failing check speaks.
    void gateThenValidation_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<bool>("editText");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("phoneNumber");
        // This column also decides the path: kThanks means the request goes out, and any other tip
        // means nothing may be sent.
        QTest::addColumn<QString>("tip"); // the thanks: the suggestion goes out
        // Here the text view still holds the prompt, which counts as empty text.
        QTest::newRow("prompt untouched") << true << false << "" << "13800000000" << "请输入您的反馈意见";
        QTest::newRow("prompt cleared, left empty") << true << true << "" << "13800000000" << "请输入您的反馈意见";
        QTest::newRow("both empty") << true << true << "" << "" << "请输入您的反馈意见";
        QTest::newRow("empty phone") << true << true << "很好用" << "" << "请输入您的联系方式";
        QTest::newRow("gate first, both empty") << false << false << "" << "" << "亲，网络不给力哦！";
        // Even with both fields filled, an unreachable network gives the network tip, so the gate
        // is checked before the fields.
        QTest::newRow("gate first, both filled") << false << true << "很好用" << "138" << "亲，网络不给力哦！";
        // A single space in each field passes validation and is sent.
        QTest::newRow("blanks count as entered") << true << true << " " << " " << kThanks;
    }

    void gateThenValidation()
    {
        QFETCH(bool, reachable);
        QFETCH(bool, editText);
        QFETCH(QString, text);
        QFETCH(QString, phoneNumber);
        QFETCH(QString, tip);
        // Every row gets an answer, but only the kThanks row ever sends a request.
        server().setAnswer(kAction, ScriptedAnswer::jsonStatus("1"));
        FeedBackViewController* form = openForm();
        QVERIFY(form != nullptr);
        if (editText)
            ScreenDriver::typeInto(textView(form), text);
        ScreenDriver::typeInto(phone(form), phoneNumber);
        QTRY_VERIFY(phone(form)->hasFocus());
        // Reachability changes after typing and before the tap, so the gate must read it at
        // submission.
        if (!reachable)
            Reachability::setStatusForTesting(Reachability::Target::Internet, Reachability::Status::NotReachable);

        submit();
        // The thanks waits for the server's answer, so it needs QTRY. Refusal tips appear at the
        // tap and are compared directly.
        if (tip == kThanks) {
            QVERIFY(server().waitForRequestCount(kAction, 1));
            QTRY_COMPARE(tips(form), QStringList{kThanks});
            return;
        }
        QCOMPARE(tips(form), QStringList{tip});
        QCOMPARE(requestsAfterAWhile(), 0);
        // A refusal of the gate leaves the keyboard up; the validation comes after hiding it.
        QCOMPARE(phone(form)->hasFocus(), !reachable);
        // A refused submission leaves the entries untouched, and an unedited text view still shows
        // kPrompt.
        QCOMPARE(textView(form)->toPlainText(), editText ? text : kPrompt);
        QCOMPARE(phone(form)->text(), phoneNumber);
    }

    void requestFields()
    {
        // The 300 ms delay keeps the busy overlay up long enough to inspect it right after submit.
        server().setAnswer(kAction, ScriptedAnswer::jsonStatus("1").withDelay(300));
        FeedBackViewController* form = openForm();
        QVERIFY(form != nullptr);
        QPlainTextEdit* text = textView(form);
        ScreenDriver::typeInto(text, "界面清爽");
        QTest::keyClick(text, Qt::Key_Return);
        // Return puts a newline between the two parts, and the '&' and '=' must reach psuggestion
        // exactly as typed.
        QTest::sendKeyEvent(QTest::Click, text, Qt::Key_unknown, "希望任务多些 & 奖励=翻倍", Qt::NoModifier);
        ScreenDriver::typeInto(phone(form), "+86 138-0000-0000");

        submit();
        ProgressHud* busy = ScreenDriver::busyOverlay(form->view());
        QVERIFY(busy != nullptr);
        QCOMPARE(busy->detailsLabelText(), QString("正在提交中"));
        QVERIFY(!phone(form)->hasFocus());
        QVERIFY(server().waitForRequestCount(kAction, 1));

        const RecordedRequest request = server().requests(kAction).first();
        // Compared as a list, so any missing, extra or renamed field fails.
        QCOMPARE(request.fields.keys(), (QStringList{"pappId", "pcreatTime", "pmobilephone", "psingKey", "psuggestion"}));
        QCOMPARE(request.fields.value("pappId"), m_harness->settings().bundleIdentifier);
        QCOMPARE(request.fields.value("psuggestion"), QString("界面清爽\n希望任务多些 & 奖励=翻倍"));
        QCOMPARE(request.fields.value("pmobilephone"), QString("+86 138-0000-0000"));
        // Expects yyyy-MM-dd HH:mm:ss: four-digit year, two digits for each other part, and a
        // single space between date and time.
        QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")
                    .match(request.fields.value("pcreatTime"))
                    .hasMatch());
        QCOMPARE(request.fields.value("psingKey"), m_harness->app()->requestSignature());
        // Without this check, an empty signature would match an empty requestSignature.
        QVERIFY(!request.fields.value("psingKey").isEmpty());

        QTRY_COMPARE(tips(form), QStringList{kThanks});
        QTRY_VERIFY(ScreenDriver::busyOverlay(form->view()) == nullptr);
        // After the thanks the form stays on top with its entries, ready for another suggestion.
        QCOMPARE(m_stage->topScreen(), form);
        QCOMPARE(phone(form)->text(), QString("+86 138-0000-0000"));
    }

    // Every answer is thanked for; only a request without any answer says so.
    void answers_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QString>("tip");
        QTest::newRow("success") << ScriptedAnswer::jsonStatus("1") << kThanks;
        // Even an error status, a 500 page or an empty body is thanked for.
        QTest::newRow("error status") << ScriptedAnswer::jsonStatus("0") << kThanks;
        QTest::newRow("server error page") << ScriptedAnswer::raw("<html>oops</html>", 500) << kThanks;
        QTest::newRow("empty body") << ScriptedAnswer::json(QByteArray()) << kThanks;
        // The only row in which no answer arrives.
        QTest::newRow("broken connection") << ScriptedAnswer::closeConnection() << kNoAnswer;
    }

    void answers()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QString, tip);
        server().setAnswer(kAction, answer);
        FeedBackViewController* form = openForm();
        QVERIFY(form != nullptr);
        fill(form, "建议", "138");
        submit();
        QTRY_COMPARE(tips(form), QStringList{tip});
        // Exactly one request for every answer kind: failures trigger no retry.
        QCOMPARE(requestsAfterAWhile(), 1);
        QCOMPARE(m_stage->topScreen(), form);
    }

    // A suggestion that may have reached the server is never sent again.
    void noAnswerMeansOneRequest()
    {
        // Set before the form is opened and submitted.
        m_harness->settings().requestTimeoutSeconds = kShortTimeoutSeconds;
        server().setAnswer(kAction, ScriptedAnswer::neverAnswer());
        FeedBackViewController* form = openForm();
        QVERIFY(form != nullptr);
        fill(form, "建议", "138");
        submit();
        QTRY_COMPARE(tips(form), QStringList{kNoAnswer});
        // The tip comes after the synchronous request has ended: any resend would be counted.
        QCOMPARE(server().requestCount(kAction), 1);
        // Releases the held request so it does not outlast the test.
        server().releaseHeldRequests();
    }

    // The entries stay for a second suggestion; a tap while one is on its way sends nothing.
    void twoSubmissionsSendTwoSuggestions()
    {
        server().setAnswer(kAction, ScriptedAnswer::jsonStatus("1").withDelay(300));
        FeedBackViewController* form = openForm();
        QVERIFY(form != nullptr);
        fill(form, "第一条建议", "138");
        submit();
        QVERIFY(server().waitForRequestCount(kAction, 1));
        submit();
        QTRY_COMPARE(tips(form), QStringList{kThanks});
        QCOMPARE(requestsAfterAWhile(), 1);

        QCOMPARE(textView(form)->toPlainText(), QString("第一条建议"));
        submit();
        QVERIFY(server().waitForRequestCount(kAction, 2));
        // Two tips, one thanks per completed submission; the tap made during the first one added
        // none.
        QTRY_COMPARE(tips(form).size(), 2);
        const QList<RecordedRequest> requests = server().requests(kAction);
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.at(1).fields.value("psuggestion"), QString("第一条建议"));
        QCOMPARE(requests.at(1).fields.value("pmobilephone"), QString("138"));
    }

    // The user leaves while the suggestion is on its way: it is sent once, and its answer
    // reaches nothing.
    void leavingWhileSubmitting()
    {
        server().setAnswer(kAction, ScriptedAnswer::jsonStatus("1").withDelay(400));
        // A QPointer, so the test can observe the form being deleted after goBack.
        QPointer<FeedBackViewController> form = openForm();
        QVERIFY(form);
        fill(form, "建议", "138");
        submit();
        QVERIFY(ScreenDriver::busyOverlay(form->view()) != nullptr);
        m_stage->goBack();
        QTRY_VERIFY(form.isNull());
        QVERIFY(!m_stage->tabs()->isTabBarHidden());
        QVERIFY(server().waitForRequestCount(kAction, 1));
        // 600 ms runs past the 400 ms answer delay, so the answer arrives after the form is gone
        // and must not cause a resend.
        TestWait::quietPeriod(600);
        QCOMPARE(server().requestCount(kAction), 1);
        QCOMPARE(m_stage->topScreen(), static_cast<ViewController*>(m_stage->more()));
    }
};

TASKWALL_TEST_MAIN(TestFeedback)
#include "tst_feedback.moc"
