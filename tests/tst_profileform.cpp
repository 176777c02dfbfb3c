// The profile form: its two modes as the user sees them, the return-key chain, the reachability
// gate and the one check, the exact request, every answer with its tip and its effect on the
// current user (the user id kept when the answer leaves it out), the merge after the form has
// gone, and the cash-out form pre-filled with what was changed.
#include "Platform/System/Reachability.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ProgressHud.h"
#include "Platform/UI/TabBarController.h"
#include "ViewControllers/PayInfoViewController.h"
#include "ViewControllers/UserInfoViewController.h"
#include "support/AppHarness.h"
#include "support/ExchangeStage.h"
#include "support/ScreenDriver.h"
#include "support/TestMain.h"
#include "support/TestSettings.h"
#include "support/TestWait.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Registers Reachability::Status with Qt's meta-type system so that
// reachabilityGateComesFirst_data can add it as a column and the test can read it back with
// QFETCH.
Q_DECLARE_METATYPE(Reachability::Status)

namespace {

// The action name under which the loopback server answers, counts and records the form's submit
// requests, so every request count in this file is for this action only.
const QString kAction = QStringLiteral("applyAccountInfo");
// Index of the User tab. openForm selects it and pushes the form onto that tab's navigation
// controller, and the Back and submit buttons are taken from its navigation bar.
constexpr int kUserTab = 2;

// The fields in the order of the form's panels.
const char* const kPanels[] = {"nickView", "phoneView", "qqView", "zhifuView", "nameiew"};

// User id and the five profile texts of the current user, in that order.
QStringList profileOf(const ResultInfoClass* user)
{
    // Uses the same order as userRecord's keys and as kStored and kChanged. Index 0 is the user id
    // and indexes 1 to 5 line up with kPanels, so tests can compare this list to those constants
    // as a whole.
    return {user->common_userInfoUserId(), user->userInfo_nick(),     user->userInfo_phone(),
            user->userInfo_qqCount(),      user->userInfo_payCount(), user->userInfo_payName()};
}

// Builds the user record that a scripted answer carries, pairing each profile entry with the key
// at the same index. A round trip through the server therefore gives back the same list from
// profileOf.
QJsonObject userRecord(const QStringList& profile)
{
    const char* const keys[] = {"UserId", "NickName", "Phone", "QQ", "PayAccount", "UserName"};
    QJsonObject record;
    for (int i = 0; i < profile.size(); ++i) {
        // A null QString leaves its key out, while an empty "" is inserted as an empty value.
        // answers_data relies on this to tell a record without UserId (QString()) from one with an
        // empty UserId (""), and kStored's "" phone and QQ are sent as empty values.
        if (!profile.at(i).isNull())
            record.insert(keys[i], profile.at(i));
    }
    return record;
}

// The profile the server hands back at launch: user 42 with an empty phone and QQ. Both mode tests
// expect the form to show entries 1 to 5 of this list.
const QStringList kStored{"42", "老昵称", "", "", "old@pay.cn", "张三"};
// The same user id with every text changed. Tests whose answer carries this record expect the
// current user to become exactly this list.
const QStringList kChanged{"42", "新昵称", "13900000000", "10001", "new@pay.cn", "李四"};

} // namespace

// Qt Test class. init builds a fresh harness and stage for every test row and cleanup drops them,
// so no server answer, pushed screen or current user carries over between rows.
class TestProfileForm : public QObject
{
    Q_OBJECT

private:
    // Owns the app, the loopback server and the window that the accessors below reach through.
    std::unique_ptr<AppHarness> m_harness;
    // Built on *m_harness, so it must not outlive it.
    std::unique_ptr<ExchangeStage> m_stage;

    AppDelegate* app() const { return m_harness->app(); }
    LoopbackAppServer& server() const { return m_harness->server(); }
    NavigationController* userNavigation() const { return m_stage->navigation(kUserTab); }

    // Online as user 42 with this stored profile, the form pushed on the User tab in the mode given.
    UserInfoViewController* openForm(bool readOnly, const QStringList& stored = kStored)
    {
        // Launches online with configuration "100" and an answer that supplies the stored user
        // record. A failed launch yields nullptr, so the caller's QVERIFY stops the test before
        // anything is touched.
        if (!m_stage->launchOnline(ExchangeStage::configuration("100"),
                                   ScriptedAnswer::json(TestSettings::envelope(userRecord(stored)))))
            return nullptr;
        m_stage->selectTab(kUserTab);
        // The mode is set before the push, so the form is already in that mode when it is shown.
        auto* form = new UserInfoViewController;
        form->setIsDisableEdit(readOnly);
        m_stage->push(kUserTab, form);
        // Returns the form only if it actually ended up on top of the User tab's stack; a push
        // that did not land gives nullptr.
        return userNavigation()->topViewController() == form ? form : nullptr;
    }

    static QLineEdit* field(UserInfoViewController* form, int panel)
    {
        // panel must be 0 to 4 and indexes kPanels. rowField looks up the line edit inside the
        // named panel.
        return ScreenDriver::rowField(form, kPanels[panel]);
    }
    static QStringList texts(UserInfoViewController* form)
    {
        QStringList result;
        // Reads the five panels in kPanels order, so the result matches profile entries 1 to 5.
        // That is why tests compare it with kStored.mid(1).
        for (int panel = 0; panel < 5; ++panel)
            result << field(form, panel)->text();
        return result;
    }
    void fill(UserInfoViewController* form, const QStringList& values) const
    {
        // values needs at least five entries, starting with the nickname and not the user id.
        // Callers therefore pass five texts or kChanged.mid(1), never a whole profile.
        for (int panel = 0; panel < 5; ++panel)
            ScreenDriver::typeInto(field(form, panel), values.at(panel));
    }
    // Submit is the navigation bar's right button; readOnlyMode expects it to be hidden.
    QPushButton* submitButton() const { return userNavigation()->navigationBar()->rightButton(); }
    void submit() const { QTest::mouseClick(submitButton(), Qt::LeftButton); }
    // Returns every tip on the form's view as a list, so a comparison with one entry also proves
    // that no second tip is shown.
    static QStringList tips(UserInfoViewController* form) { return ScreenDriver::tipsOn(form->view()); }
    // Whatever a tap would have sent has had time to arrive.
    int requestsAfterAWhile() const
    {
        // Waits 150 ms without any condition and then reads the count. This is used where zero
        // requests are expected, so that a late request would still be counted.
        TestWait::quietPeriod(150);
        return server().requestCount(kAction);
    }

private slots:
    void init()
    {
        m_harness = std::make_unique<AppHarness>();
        // Reachability starts out reachable; reachabilityGateComesFirst overrides it per row only
        // after the form is open.
        m_harness->makeNetworkReachable();
        m_harness->allowHeldAnswers();
        m_stage = std::make_unique<ExchangeStage>(*m_harness);
    }

    void cleanup()
    {
        // The stage goes first because it was constructed on *m_harness.
        m_stage.reset();
        m_harness.reset();
    }

    void editableMode()
    {
        UserInfoViewController* form = openForm(false);
        QVERIFY(form != nullptr);
        QCOMPARE(userNavigation()->navigationBar()->titleText(), QString("账号设置"));
        QVERIFY(submitButton()->isVisible());
        QCOMPARE(submitButton()->text(), QString("修改"));
        // mid(1) drops the user id, which the form does not show.
        QCOMPARE(texts(form), kStored.mid(1));
        for (int panel = 0; panel < 5; ++panel) {
            QVERIFY(field(form, panel)->isEnabled());
            QVERIFY(!field(form, panel)->placeholderText().isEmpty());
        }
        QVERIFY(form->view()->findChild<QLabel*>("tipLabel")->isVisible());
        // QTRY_VERIFY is used because the first field gets focus some time after the push, not at
        // once.
        QTRY_VERIFY(field(form, 0)->hasFocus());
        // The tab bar stays hidden while the form is on the User tab's stack.
        QVERIFY(m_stage->tabs()->isTabBarHidden());
    }

    void readOnlyMode()
    {
        UserInfoViewController* form = openForm(true);
        QVERIFY(form != nullptr);
        QCOMPARE(userNavigation()->navigationBar()->titleText(), QString("个人资料"));
        QVERIFY(!submitButton()->isVisible());
        QCOMPARE(texts(form), kStored.mid(1));
        for (int panel = 0; panel < 5; ++panel) {
            QVERIFY(!field(form, panel)->isEnabled());
            QCOMPARE(field(form, panel)->placeholderText(), QString());
        }
        QVERIFY(!form->view()->findChild<QLabel*>("tipLabel")->isVisible());
        // No keyboard: nothing in the form takes the focus, now or once it has settled.
        TestWait::quietPeriod(100);
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(!focused || !form->view()->isAncestorOf(focused));
        // Return in a disabled field must not start a submit; requestsAfterAWhile gives any such
        // request time to arrive before the count is read.
        QTest::keyClick(field(form, 2), Qt::Key_Return);
        QCOMPARE(requestsAfterAWhile(), 0);
    }

    void returnKeyWalksTheFieldsThenSubmits()
    {
        // The answer is set before opening the form so that the submit at the end of the chain
        // gets the stored record back.
        server().setAnswer(kAction, ScriptedAnswer::json(TestSettings::envelope(userRecord(kStored))));
        UserInfoViewController* form = openForm(false);
        QVERIFY(form != nullptr);
        QTRY_VERIFY(field(form, 0)->hasFocus());
        // Return in panels 0 to 3 moves focus to the next panel. The count check below proves that
        // none of these four keys sent anything.
        for (int panel = 0; panel < 4; ++panel) {
            QTest::keyClick(field(form, panel), Qt::Key_Return);
            QVERIFY(field(form, panel + 1)->hasFocus());
        }
        QCOMPARE(server().requestCount(kAction), 0);
        QTest::keyClick(field(form, 4), Qt::Key_Return);
        QVERIFY(server().waitForRequestCount(kAction, 1));
        // After the last Return has submitted, focus leaves the last field.
        QVERIFY(!field(form, 4)->hasFocus());
        QTRY_COMPARE(tips(form), QStringList{"账号信息修改成功"});
    }

    // Blanks count as entered; only five empty fields are refused.
    void atLeastOneField_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<bool>("sent");
        // With five empty texts the form refuses, while a single space in one field counts as
        // entered and the request goes out.
        QTest::newRow("all empty") << QStringList{"", "", "", "", ""} << false;
        QTest::newRow("one blank") << QStringList{"", "", "", "", " "} << true;
        QTest::newRow("QQ only") << QStringList{"", "", "10001", "", ""} << true;
    }

    void atLeastOneField()
    {
        QFETCH(QStringList, values);
        QFETCH(bool, sent);
        server().setAnswer(kAction, ScriptedAnswer::json(TestSettings::envelope(userRecord(kStored))));
        UserInfoViewController* form = openForm(false);
        QVERIFY(form != nullptr);
        fill(form, values);
        submit();
        if (sent) {
            QVERIFY(server().waitForRequestCount(kAction, 1));
            QTRY_COMPARE(tips(form), QStringList{"账号信息修改成功"});
            return;
        }
        // A refusal is local: it shows only its tip, sends no request and leaves the current user
        // as stored.
        QCOMPARE(tips(form), QStringList{"请至少填写一项"});
        QCOMPARE(requestsAfterAWhile(), 0);
        QCOMPARE(profileOf(app()->commonUserInfo()), kStored);
    }

    void reachabilityGateComesFirst_data()
    {
        QTest::addColumn<Reachability::Status>("local");
        QTest::addColumn<Reachability::Status>("internet");
        // Each row makes exactly one of the two targets unreachable while the other stays
        // reachable.
        QTest::newRow("no local network") << Reachability::Status::NotReachable << Reachability::Status::ReachableViaWiFi;
        QTest::newRow("no Internet") << Reachability::Status::ReachableViaWiFi << Reachability::Status::NotReachable;
    }

    void reachabilityGateComesFirst()
    {
        QFETCH(Reachability::Status, local);
        QFETCH(Reachability::Status, internet);
        UserInfoViewController* form = openForm(false);
        QVERIFY(form != nullptr);
        // With all fields empty, the one-field check would refuse. Seeing the network tip instead
        // shows that the reachability gate runs before that check.
        fill(form, {"", "", "", "", ""});
        // Reachability is overridden only after openForm, so the launch itself still went online.
        Reachability::setStatusForTesting(Reachability::Target::LocalWiFi, local);
        Reachability::setStatusForTesting(Reachability::Target::Internet, internet);
        submit();
        QCOMPARE(tips(form), QStringList{"亲，网络不给力哦！"});
        QCOMPARE(requestsAfterAWhile(), 0);
    }

    // Only the phone filled: the four other texts go out empty; no time stamp, no user key.
    void requestWithOnlyThePhone()
    {
        server().setAnswer(kAction, ScriptedAnswer::json(TestSettings::envelope(userRecord(kStored))));
        // The stored profile has every text empty, so the phone typed below (panel 1) is the only
        // non-empty field sent.
        UserInfoViewController* form = openForm(false, {"42", "", "", "", "", ""});
        QVERIFY(form != nullptr);
        ScreenDriver::typeInto(field(form, 1), "13800000000");
        submit();
        QVERIFY(server().waitForRequestCount(kAction, 1));
        const RecordedRequest request = server().requests(kAction).first();
        // Exactly these eight keys are expected, so any extra field, such as a time stamp or a
        // user key, would fail the comparison.
        const QStringList expected{"pappId",     "pmobilephone", "pnickname", "ppayAccount",
                                   "pqqAccount", "psingKey",     "puserId",   "puserName"};
        QCOMPARE(request.fields.keys(), expected);
        QCOMPARE(request.fields.value("pmobilephone"), QString("13800000000"));
        for (const char* empty : {"pnickname", "pqqAccount", "ppayAccount", "puserName"})
            QCOMPARE(request.fields.value(empty), QString(""));
        QCOMPARE(request.fields.value("puserId"), QString("42"));
        QCOMPARE(request.fields.value("pappId"), m_harness->settings().bundleIdentifier);
        // The signature is taken from the app itself rather than recomputed here.
        QCOMPARE(request.fields.value("psingKey"), app()->requestSignature());
    }

    // Every answer has its tip; only a record under "1" changes the current user, and a record
    // without a user id keeps the current one.
    void answers_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QStringList>("after");

        // Copies kChanged with another user id. QString() gives a null entry that userRecord
        // drops, while "" gives an empty UserId value; in both cases the expected result keeps id
        // 42.
        const auto changedWithId = [](const QString& id) {
            QStringList profile = kChanged;
            profile[0] = id;
            return profile;
        };
        QTest::newRow("1 with a record") << ScriptedAnswer::json(TestSettings::envelope(userRecord(kChanged)))
                                         << "账号信息修改成功" << kChanged;
        QTest::newRow("1 with another user id") << ScriptedAnswer::json(TestSettings::envelope(userRecord(changedWithId("43"))))
                                                << "账号信息修改成功" << changedWithId("43");
        QTest::newRow("1, record without UserId keeps the id")
            << ScriptedAnswer::json(TestSettings::envelope(userRecord(changedWithId(QString())))) << "账号信息修改成功" << kChanged;
        QTest::newRow("1, record with an empty UserId keeps the id")
            << ScriptedAnswer::json(TestSettings::envelope(userRecord(changedWithId("")))) << "账号信息修改成功" << kChanged;
        // The merge replaces the whole record: texts whose keys are missing become empty, so only
        // the id and the phone "139" remain.
        QTest::newRow("1, keys missing from the record clear their fields")
            << ScriptedAnswer::json(TestSettings::envelope(QJsonObject{{"UserId", "42"}, {"Phone", "139"}})) << "账号信息修改成功"
            << QStringList{"42", "", "139", "", "", ""};
        // item holds two records, and the later one (kChanged) is the one applied.
        QTest::newRow("1, the last element is the record")
            << ScriptedAnswer::json(QJsonObject{{"status", "1"}, {"item", QJsonArray{userRecord(kStored), userRecord(kChanged)}}})
            << "账号信息修改成功" << kChanged;
        // A success status with no record, or with an empty one, shows the success tip but leaves
        // the stored profile unchanged.
        QTest::newRow("1 without item") << ScriptedAnswer::json(QJsonObject{{"status", "1"}}) << "账号信息修改成功" << kStored;
        QTest::newRow("1 with an empty last record") << ScriptedAnswer::json(TestSettings::envelope(QJsonObject{}))
                                                     << "账号信息修改成功" << kStored;
        // Status "-1" and "0" each have their own tip, and both ignore the record they carry.
        QTest::newRow("-1") << ScriptedAnswer::json(TestSettings::envelope(userRecord(kChanged), "-1")) << "用户不存在" << kStored;
        QTest::newRow("0") << ScriptedAnswer::json(TestSettings::envelope(userRecord(kChanged), "0")) << "账号信息修改失败"
                           << kStored;
        // A numeric 1 is not the string "1", so the answer counts as a failure.
        QTest::newRow("1 as a number") << ScriptedAnswer::json(QByteArray(R"({"status":1,"item":[{"UserId":"9"}]})"))
                                       << "账号信息修改失败" << kStored;
        // A body that is not JSON, an empty body and a dropped connection all fall to the same
        // failure tip.
        QTest::newRow("not JSON") << ScriptedAnswer::raw("<html>status 1</html>") << "账号信息修改失败" << kStored;
        QTest::newRow("empty body") << ScriptedAnswer::json(QByteArray()) << "账号信息修改失败" << kStored;
        QTest::newRow("broken connection") << ScriptedAnswer::closeConnection() << "账号信息修改失败" << kStored;
    }

    void answers()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QString, tip);
        QFETCH(QStringList, after);
        // The 200 ms delay leaves time to see the busy overlay and the unchanged current user
        // before the answer lands.
        server().setAnswer(kAction, answer.withDelay(200));
        UserInfoViewController* form = openForm(false);
        QVERIFY(form != nullptr);
        // QQ is left empty on purpose; the success rows still expect the server's record, not
        // these texts.
        const QStringList typed{"新昵称", "13900000000", "", "new@pay.cn", "李四"};
        fill(form, typed);
        submit();
        ProgressHud* busy = ScreenDriver::busyOverlay(form->view());
        QVERIFY(busy != nullptr);
        QCOMPARE(busy->detailsLabelText(), QString("正在修改中"));
        // Nothing is merged while the request is still running.
        QCOMPARE(profileOf(app()->commonUserInfo()), kStored);

        QTRY_COMPARE(tips(form), QStringList{tip});
        QCOMPARE(profileOf(app()->commonUserInfo()), after);
        // The form stays open with the texts as typed.
        QCOMPARE(userNavigation()->topViewController(), form);
        QCOMPARE(texts(form), typed);
        // QTRY_VERIFY is used because the overlay is removed only some time after the tip appears.
        QTRY_VERIFY(ScreenDriver::busyOverlay(form->view()) == nullptr);
    }

    // The server has stored the profile: the current user follows even when the user has left
    // the form before the answer.
    void mergedAfterTheFormHasGone()
    {
        // The 400 ms delay is long enough for the Back tap to remove the form before the answer
        // arrives.
        server().setAnswer(kAction, ScriptedAnswer::json(TestSettings::envelope(userRecord(kChanged))).withDelay(400));
        // A QPointer becomes null once the form is deleted, which is how the test sees that it has
        // gone.
        QPointer<UserInfoViewController> form = openForm(false);
        QVERIFY(form);
        submit();
        QVERIFY(ScreenDriver::busyOverlay(form->view()) != nullptr);
        // The left navigation button is Back, which pops the form while its request is still
        // running.
        QTest::mouseClick(userNavigation()->navigationBar()->leftButton(), Qt::LeftButton);
        QTRY_VERIFY(form.isNull());
        // The current user still takes kChanged, although the form that sent the request no longer
        // exists.
        QTRY_COMPARE(profileOf(app()->commonUserInfo()), kChanged);
    }

    // What was changed is what a new cash-out form offers.
    void cashOutFormPrefilledAfterAChange()
    {
        server().setAnswer(kAction, ScriptedAnswer::json(TestSettings::envelope(userRecord(kChanged))));
        UserInfoViewController* form = openForm(false);
        QVERIFY(form != nullptr);
        // mid(1) drops the id, so the five texts land in kPanels order.
        fill(form, kChanged.mid(1));
        submit();
        QTRY_COMPARE(tips(form), QStringList{"账号信息修改成功"});

        // Gives the ledger a balance before the cash-out form is opened on tab 1.
        app()->ledger().setBalance(1, 5000);
        m_stage->selectTab(1);
        PayInfoViewController* cashOut = m_stage->openForm(0, 1);
        QVERIFY(cashOut != nullptr);
        // Both account fields show the changed pay account and the name field shows the changed
        // name, taken from the current user that the successful answer updated.
        QCOMPARE(ExchangeStage::field(cashOut, "accountTextField")->text(), QString("new@pay.cn"));
        QCOMPARE(ExchangeStage::field(cashOut, "accountTextField2")->text(), QString("new@pay.cn"));
        QCOMPARE(ExchangeStage::field(cashOut, "nameTextField")->text(), QString("李四"));
    }
};

// Entry point that runs every private slot of this class as a test.
TASKWALL_TEST_MAIN(TestProfileForm)
#include "tst_profileform.moc"
