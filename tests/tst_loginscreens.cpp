// The login and registration screens as a user drives them: what they show, the checks of the
// entries, what a submission stores and sends (the digest, never the password), the return
// keys, the links, failures that leave the screen usable, the modal closing after a success,
// the login screen after a rejected saved login, and the whole road against the demo server.
#include "General/GlobalClass.h"
#include "Platform/System/Keychain.h"
#include "Platform/System/UserDefaults.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ProgressHud.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/Window.h"
#include "View/FilterView.h"
#include "ViewControllers/UserLoginViewController.h"
#include "ViewControllers/UserRegisterViewController.h"
#include "support/AppHarness.h"
#include "support/DevServerProcess.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"
#include "support/TestSettings.h"
#include "support/TestWait.h"

#include <QCryptographicHash>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QUrl>

namespace {

// The three actions any login or registration attempt can send; loginRequestCount sums them, so a
// count of zero shows that nothing went out by any of the paths.
const QStringList kLoginActions{"queryUserInfo", "userLogin", "userRegister"};

QString md5(const QString& text)
{
    // Lowercase hex MD5 of the UTF-8 bytes, the form the screens are expected to store and send;
    // for "pa55密码" each Chinese character adds three bytes to the hashed input.
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

ScriptedAnswer userAnswer(const QString& userId)
{
    // An accepting answer: after it the tests expect the current user's id to read back as the
    // given value, such as "42".
    return ScriptedAnswer::json(TestSettings::envelope(QJsonObject{{"UserId", userId}}));
}

// The text field of the screen's row of that name.
QLineEdit* field(ViewController* screen, const char* row)
{
    // Null when the screen has no such row; fill and screensAsTheyAppear rely on this to tell
    // login (no pwd2View) from registration.
    return ScreenDriver::rowField(screen, row);
}

QPushButton* submitButton(ViewController* screen)
{
    QPushButton* login = screen->view()->findChild<QPushButton*>("loginBtn");
    // The login screen's button is loginBtn and the registration screen's is registBtn, so one
    // helper serves both; with neither present it returns null.
    return login ? login : screen->view()->findChild<QPushButton*>("registBtn");
}

QPushButton* agreementButton(UserRegisterViewController* screen, int number)
{
    // In these tests button1 inside agreementView is the agreement toggle and button2 is the link
    // back to the login screen.
    return screen->view()->findChild<FilterView*>("agreementView")->findChild<QPushButton*>(
        QStringLiteral("button%1").arg(number));
}

// The busy overlays (not the tips) over the view.
QList<ProgressHud*> spinners(QWidget* view)
{
    QList<ProgressHud*> busy;
    // Only overlays attached to the given view are listed, so tests pass window() to catch a
    // spinner that covers the whole window rather than one screen.
    for (ProgressHud* hud : ProgressHud::allHUDsForView(view)) {
        if (hud->mode() == ProgressHud::Mode::Indeterminate)
            busy << hud;
    }
    return busy;
}

} // namespace

// Each slot gets a new AppHarness in init and loses it in cleanup, so scripted answers, recorded
// requests and presented screens never carry over from one test to the next.
class TestLoginScreens : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AppHarness> m_harness;

    // Thin views onto the harness; each goes through m_harness and so is usable only between init
    // and cleanup.
    AppDelegate* app() const { return m_harness->app(); }
    LoopbackAppServer& server() const { return m_harness->server(); }
    Window* window() const { return m_harness->window(); }
    ViewController* root() const { return window()->rootViewController(); }
    // Null when nothing is presented over the root or the presented controller is not a navigation
    // controller; loginScreen and openRegistration build on it.
    NavigationController* modal() const { return qobject_cast<NavigationController*>(root()->presentedViewController()); }

    int loginRequestCount() const
    {
        // For example, one userRegister request and nothing else gives 1.
        int count = 0;
        for (const QString& action : kLoginActions)
            count += server().requestCount(action);
        return count;
    }

    // Account mode (points not bound to the device) with the user system on.
    void answerAccountMode(const ScriptedAnswer& login)
    {
        // Every caller runs this before launch, so the configuration and login answers are in
        // place when the launching app asks for them.
        m_harness->answerConfiguration({{"isUseServer", "1"}, {"isUnKeepPoint", "0"}});
        // launchToLoginScreen defaults this to an answer that never comes, so a submission stays
        // pending with its spinner up, which the digest and return-key tests depend on.
        m_harness->answerLogin(login);
        m_harness->answerAfterLogin();
    }

    // A launch without a saved login: the login screen comes up over the tabs.
    UserLoginViewController* launchToLoginScreen(const ScriptedAnswer& login = ScriptedAnswer::neverAnswer())
    {
        answerAccountMode(login);
        m_harness->launch();
        // Null when no login screen was presented; callers check it with QVERIFY before going on.
        return loginScreen();
    }

    UserLoginViewController* loginScreen() const
    {
        NavigationController* navigation = modal();
        // Only the navigation's root counts, so with registration pushed on top this still yields
        // the login screen underneath.
        return navigation ? qobject_cast<UserLoginViewController*>(navigation->rootViewController()) : nullptr;
    }

    UserRegisterViewController* openRegistration() const
    {
        // The bar button is shown only while the login screen is on top, so with registration
        // already pushed this returns null instead of pushing a second one.
        auto* button = modal()->navigationBar()->findChild<QPushButton*>("registerBarButton");
        if (!button || !button->isVisible())
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        // The click pushes the registration screen; the result is null if the new top is anything
        // else.
        return qobject_cast<UserRegisterViewController*>(modal()->topViewController());
    }

    static void fill(ViewController* screen, const QString& account, const QString& password,
                     const QString& confirmation = QString())
    {
        // Each entry goes through ScreenDriver::typeInto, as a user would type it.
        ScreenDriver::typeInto(field(screen, "nameView"), account);
        ScreenDriver::typeInto(field(screen, "pwdView"), password);
        // Only screens with a confirmation row take the third value, so on the login screen the
        // confirmation argument is ignored.
        if (QLineEdit* again = field(screen, "pwd2View"))
            ScreenDriver::typeInto(again, confirmation);
    }

    ViewController* screenOf(const QString& name) const
    {
        // "login" gives the login screen itself; any other name pushes and returns the
        // registration screen, a side effect callers rely on.
        UserLoginViewController* login = loginScreen();
        if (name == "login")
            return login;
        return login ? openRegistration() : nullptr;
    }

private slots:
    void init()
    {
        m_harness = std::make_unique<AppHarness>();
        m_harness->allowHeldAnswers();
    }

    // Dropping the harness here means the next init always starts with a new one.
    void cleanup() { m_harness.reset(); }

    void screensAsTheyAppear_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("passwordRows");
        QTest::addColumn<QString>("linkName");
        QTest::addColumn<QString>("linkText");
        QTest::addColumn<int>("linkSize");
        // Columns per screen: the title, the password rows, the link's object name, its text and
        // its pixel size; the registration link is button2, the same one agreementButton(…, 2)
        // clicks.
        QTest::newRow("login") << "login" << "登录" << QStringList{"pwdView"} << "findPwdBtn" << "找回密码" << 15;
        QTest::newRow("registration") << "register" << "注册" << QStringList{"pwdView", "pwd2View"} << "button2"
                                      << "已经是会员?直接登录" << 11;
    }

    void screensAsTheyAppear()
    {
        QFETCH(QString, screen);
        QFETCH(QStringList, passwordRows);
        QFETCH(QString, linkName);
        QVERIFY(launchToLoginScreen() != nullptr);
        // The bar tint is compared exactly, component by component.
        QCOMPARE(modal()->navigationBar()->barTintColor(), QColor(246, 246, 246));
        // For "register" this pushes registration, so the top-controller check below also proves
        // the push happened.
        ViewController* shown = screenOf(screen);
        QVERIFY(shown != nullptr);
        QCOMPARE(modal()->topViewController(), shown);
        QTEST(modal()->navigationBar()->titleText(), "title");

        QCOMPARE(field(shown, "nameView")->echoMode(), QLineEdit::Normal);
        for (const QString& row : passwordRows)
            QCOMPARE(field(shown, row.toLatin1())->echoMode(), QLineEdit::Password);
        // The confirmation row exists exactly when two password rows are listed: absent on login,
        // present on registration.
        QCOMPARE(field(shown, "pwd2View") != nullptr, passwordRows.size() == 2);
        // QTRY because focus lands only once the window is active and the screen has appeared.
        QTRY_VERIFY(field(shown, "nameView")->hasFocus());

        auto* link = shown->view()->findChild<QPushButton*>(linkName);
        QTEST(link->text(), "linkText");
        QVERIFY(link->font().italic());
        QVERIFY(link->font().underline());
        QTEST(link->font().pixelSize(), "linkSize");

        // Only the login screen has the bar button; the registration screen has the back button.
        auto* registerButton = modal()->navigationBar()->findChild<QPushButton*>("registerBarButton");
        // The bar button exists in both cases; only its visibility differs, so text and size are
        // checked even while it is hidden.
        QCOMPARE(registerButton->isVisible(), screen == "login");
        QCOMPARE(modal()->navigationBar()->leftButton()->isVisible(), screen == "register");
        QCOMPARE(registerButton->text(), QStringLiteral("注册"));
        QCOMPARE(registerButton->size(), QSize(44, 44));
    }

    // The first failing check speaks on the screen's view; then nothing is stored or sent.
    void validation_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("tip"); // empty: the attempt goes out
        // Checks run in order (account, password, confirmation, match) and only the first failure
        // shows: a missing account wins even with a password typed. Blanks are not trimmed and the
        // comparison is exact, so "secret " against "secret" fails to match.
        QTest::newRow("login, all empty") << "login" << "" << "" << "" << "请输入您的账号";
        QTest::newRow("login, no account") << "login" << "" << "secret" << "" << "请输入您的账号";
        QTest::newRow("login, no password") << "login" << "小明" << "" << "" << "请输入您的密码";
        QTest::newRow("login, blanks count as entered") << "login" << "  " << " " << "" << "";
        QTest::newRow("register, all empty") << "register" << "" << "" << "" << "请输入您的账号";
        QTest::newRow("register, no password") << "register" << "小明" << "" << "secret" << "请输入您的密码";
        QTest::newRow("register, no confirmation") << "register" << "小明" << "secret" << "" << "请确认您的密码";
        QTest::newRow("register, other confirmation") << "register" << "小明" << "secret" << "Secret"
                                                      << "前后密码不匹配";
        QTest::newRow("register, confirmation with a trailing blank")
            << "register" << "小明" << "secret" << "secret " << "前后密码不匹配";
        QTest::newRow("register, matching") << "register" << "小明" << "secret" << "secret" << "";
        QTest::newRow("register, blanks count as entered") << "register" << " " << "  " << "  " << "";
    }

    void validation()
    {
        QFETCH(QString, screen);
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, tip);
        QVERIFY(launchToLoginScreen() != nullptr);
        ViewController* shown = screenOf(screen);
        QVERIFY(shown != nullptr);
        fill(shown, account, password, confirmation);
        QTest::mouseClick(submitButton(shown), Qt::LeftButton);

        // Taken once and read after the click, since the submission writes into this same object.
        const ResultInfoClass* user = app()->commonUserInfo();
        const QString action = screen == "login" ? "userLogin" : "userRegister";
        // The passing path: the request carries the account as typed and the password's digest,
        // the current user's account is set, and no tip shows.
        if (tip.isEmpty()) {
            // The request goes out asynchronously, so the test waits for it instead of counting at
            // once.
            QVERIFY(server().waitForRequestCount(action, 1));
            const RecordedRequest request = server().requests(action).first();
            QCOMPARE(request.fields.value("puseract"), account);
            QCOMPARE(request.fields.value("puserpwd"), md5(password));
            QCOMPARE(user->common_userInfoAccount(), account);
            QVERIFY(ScreenDriver::tipsOn(shown->view()).isEmpty());
            return;
        }
        QCOMPARE(ScreenDriver::tipsOn(shown->view()), QStringList{tip});
        // The tip belongs to the screen's view and not the window, and no spinner is started for a
        // failed check.
        QVERIFY(ScreenDriver::tipsOn(window()).isEmpty());
        QVERIFY(spinners(window()).isEmpty());
        QVERIFY(user->common_userInfoAccount().isEmpty());
        QVERIFY(user->common_userInfoPassword().isEmpty());
        // Gives a late request 150 ms to arrive, so a count of zero really means nothing was sent.
        TestWait::quietPeriod(150);
        QCOMPARE(loginRequestCount(), 0);
        // The tip goes by itself and the screen takes a correction.
        QTRY_VERIFY_WITH_TIMEOUT(ScreenDriver::tipsOn(shown->view()).isEmpty(), 3000);
    }

    void submissionStoresAndSendsOnlyTheDigest_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("action");
        QTest::newRow("login") << "login" << "userLogin";
        QTest::newRow("registration") << "register" << "userRegister";
    }

    void submissionStoresAndSendsOnlyTheDigest()
    {
        QFETCH(QString, screen);
        QFETCH(QString, action);
        // Leading and trailing blanks in the account must survive unchanged into storage and the
        // request; the password mixes ASCII and CJK so the digest is taken over multibyte UTF-8.
        const QString account = QStringLiteral(" 小明 ");
        const QString password = QStringLiteral("pa55密码");
        QVERIFY(launchToLoginScreen() != nullptr);
        ViewController* shown = screenOf(screen);
        QVERIFY(shown != nullptr);
        // Focus is awaited first so that the later check that the fields lost focus means
        // something.
        QTRY_VERIFY(field(shown, "nameView")->hasFocus());
        fill(shown, account, password, password);
        QTest::mouseClick(submitButton(shown), Qt::LeftButton);

        // The account as typed and the digest, in the current user and in the request.
        QCOMPARE(app()->commonUserInfo()->common_userInfoAccount(), account);
        // The stored password is the digest, never the typed text.
        QCOMPARE(app()->commonUserInfo()->common_userInfoPassword(), md5(password));
        QVERIFY(server().waitForRequestCount(action, 1));
        const RecordedRequest request = server().requests(action).first();
        QCOMPARE(request.fields.value("puseract"), account);
        QCOMPARE(request.fields.value("puserpwd"), md5(password));
        // The device identifier travels with every login or registration request as puserKey.
        QCOMPARE(request.fields.value("puserKey"), GlobalClass::uniqueDeviceIdentifier());
        // Every field value and the raw body are searched for the ASCII part of the password, so
        // the plain text shows up under no name; a failing field's key is printed.
        for (auto it = request.fields.cbegin(); it != request.fields.cend(); ++it)
            QVERIFY2(!it.value().contains(QStringLiteral("pa55")), qPrintable(it.key()));
        QVERIFY(!request.rawBody.contains("pa55"));
        // Exactly one request across all three actions, so no extra query went out with the
        // submission.
        QCOMPARE(loginRequestCount(), 1);

        // The keyboard has gone; a spinner without text covers the whole window until the answer.
        QVERIFY(!field(shown, "nameView")->hasFocus() && !field(shown, "pwdView")->hasFocus());
        // The login answer never comes, so the spinner is still up when checked.
        const QList<ProgressHud*> busy = spinners(window());
        QCOMPARE(busy.size(), 1);
        QVERIFY(busy.first()->labelText().isEmpty());
        QVERIFY(busy.first()->detailsLabelText().isEmpty());
        // The spinner's geometry equals the window's rectangle, not just the screen's view.
        QCOMPARE(busy.first()->geometry(), window()->rect());
        // The password entry keeps its text while the request is pending.
        QCOMPARE(field(shown, "pwdView")->text(), password);
    }

    void returnKeyChains_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("action");
        // Rows in chain order: Return on each row but the last moves focus to the next; Return on
        // the last submits.
        QTest::newRow("login") << "login" << QStringList{"nameView", "pwdView"} << "userLogin";
        QTest::newRow("registration") << "register" << QStringList{"nameView", "pwdView", "pwd2View"}
                                      << "userRegister";
    }

    void returnKeyChains()
    {
        QFETCH(QString, screen);
        QFETCH(QStringList, rows);
        QFETCH(QString, action);
        QVERIFY(launchToLoginScreen() != nullptr);
        ViewController* shown = screenOf(screen);
        QVERIFY(shown != nullptr);
        QTRY_VERIFY(field(shown, "nameView")->hasFocus()); // the window is active
        fill(shown, "acct", "pw", "pw");
        // Focus is put back on the first row so the chain starts there, wherever fill left it.
        field(shown, "nameView")->setFocus();
        // The loop stops one row short: one step on login (name to password), two on registration.
        for (qsizetype i = 0; i + 1 < rows.size(); ++i) {
            QLineEdit* from = field(shown, rows.at(i).toLatin1());
            QTest::keyClick(from, Qt::Key_Return);
            QVERIFY2(field(shown, rows.at(i + 1).toLatin1())->hasFocus(), qPrintable(rows.at(i + 1)));
            QVERIFY(!from->hasFocus());
        }
        // After stepping through every row but the last, nothing may have been sent.
        TestWait::quietPeriod(100);
        QCOMPARE(loginRequestCount(), 0);
        QLineEdit* last = field(shown, rows.last().toLatin1());
        // Return on the last row submits just like the button and takes focus away from that row.
        QTest::keyClick(last, Qt::Key_Return);
        QVERIFY(server().waitForRequestCount(action, 1));
        QVERIFY(!last->hasFocus());
        QCOMPARE(loginRequestCount(), 1);
    }

    void findPasswordAndTheAgreementToggle()
    {
        UserLoginViewController* login = launchToLoginScreen();
        QVERIFY(login != nullptr);
        QTRY_VERIFY(field(login, "nameView")->hasFocus());
        // The find-password link shows its tip on the window rather than the login view, and the
        // account field loses focus.
        QTest::mouseClick(login->view()->findChild<QPushButton*>("findPwdBtn"), Qt::LeftButton);
        QCOMPARE(ScreenDriver::tipsOn(window()), QStringList{"请联系客服处理!"});
        QVERIFY(ScreenDriver::tipsOn(login->view()).isEmpty());
        QVERIFY(!field(login, "nameView")->hasFocus());

        // The toggle flips itself, and registration goes out in either state.
        UserRegisterViewController* registration = openRegistration();
        QVERIFY(registration != nullptr);
        QPushButton* toggle = agreementButton(registration, 1);
        // The toggle keeps its state in the dynamic "selected" property, which the clicks flip.
        const bool before = toggle->property("selected").toBool();
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(toggle->property("selected").toBool(), !before);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(toggle->property("selected").toBool(), before);
        // A third click leaves the toggle opposite to where it started; the submission below still
        // goes out, so neither state blocks registration.
        QTest::mouseClick(toggle, Qt::LeftButton);
        fill(registration, "acct", "pw", "pw");
        QTest::mouseClick(submitButton(registration), Qt::LeftButton);
        QVERIFY(server().waitForRequestCount("userRegister", 1));
        QCOMPARE(loginRequestCount(), 1);
    }

    void backToTheLoginScreenFocusesItsAccountField_data()
    {
        QTest::addColumn<bool>("byLink");
        QTest::newRow("link") << true;
        QTest::newRow("back button") << false;
    }

    void backToTheLoginScreenFocusesItsAccountField()
    {
        QFETCH(bool, byLink);
        UserLoginViewController* login = launchToLoginScreen();
        QVERIFY(login != nullptr);
        QTRY_VERIFY(field(login, "nameView")->hasFocus());
        UserRegisterViewController* registration = openRegistration();
        QVERIFY(registration != nullptr);
        // Registration's own focus is awaited so that focus returning to the login screen later is
        // a real change.
        QTRY_VERIFY(field(registration, "nameView")->hasFocus());
        // A typed entry does not hold the screen back: it is popped all the same.
        ScreenDriver::typeInto(field(registration, "pwdView"), "pw");

        // Watching for destruction proves the popped screen is deleted, not just hidden; gone.wait
        // lets the event loop run until that happens.
        QSignalSpy gone(registration, &QObject::destroyed);
        if (byLink)
            QTest::mouseClick(agreementButton(registration, 2), Qt::LeftButton);
        else
            QTest::mouseClick(modal()->navigationBar()->leftButton(), Qt::LeftButton);
        QCOMPARE(modal()->topViewController(), login);
        // Only one controller remains, so going back pops registration rather than pushing a new
        // login screen.
        QCOMPARE(modal()->viewControllers().size(), 1);
        QTRY_VERIFY(field(login, "nameView")->hasFocus());
        QVERIFY(gone.wait());
        QCOMPARE(loginRequestCount(), 0);
    }

    void registrationIsSentOnceWhenTheServerNeverAnswers()
    {
        // A one-second request timeout makes the failure tip arrive well inside the five-second
        // wait below.
        m_harness->settings().requestTimeoutSeconds = 1.0;
        UserLoginViewController* login = launchToLoginScreen();
        QVERIFY(login != nullptr);
        UserRegisterViewController* registration = openRegistration();
        QVERIFY(registration != nullptr);
        fill(registration, "acct", "pw", "pw");
        QTest::mouseClick(submitButton(registration), Qt::LeftButton);

        QTRY_COMPARE_WITH_TIMEOUT(ScreenDriver::tipsOn(window()), QStringList{"服务器未开启或网络有问题"}, 5000);
        QVERIFY(spinners(window()).isEmpty());
        // A single request: the timeout reports failure without resending.
        QCOMPARE(server().requestCount("userRegister"), 1);
        // The screen stays, with the entries as typed, and takes another attempt.
        QCOMPARE(modal()->topViewController(), registration);
        QCOMPARE(field(registration, "nameView")->text(), QStringLiteral("acct"));
        QCOMPARE(field(registration, "pwd2View")->text(), QStringLiteral("pw"));
        QTest::mouseClick(submitButton(registration), Qt::LeftButton);
        // Another click on the same screen sends a second request.
        QVERIFY(server().waitForRequestCount("userRegister", 2));
    }

    void failedLoginLeavesTheScreenUsable()
    {
        UserLoginViewController* login = launchToLoginScreen();
        QVERIFY(login != nullptr);
        // The test expects the queued refusal to serve the first userLogin and the set answer,
        // accepting with id 42, to serve later ones.
        server().queueAnswer("userLogin", ScriptedAnswer::jsonStatus("3"));
        server().setAnswer("userLogin", userAnswer("42"));
        fill(login, "alice", "wrong");
        QTest::mouseClick(submitButton(login), Qt::LeftButton);

        QTRY_COMPARE_WITH_TIMEOUT(ScreenDriver::tipsOn(window()), QStringList{"登录失败,账号或密码错误"}, 3000);
        QVERIFY(spinners(window()).isEmpty());
        QCOMPARE(loginScreen(), login);
        QCOMPARE(field(login, "nameView")->text(), QStringLiteral("alice"));
        QCOMPARE(field(login, "pwdView")->text(), QStringLiteral("wrong"));
        // After the refusal the digest of the refused password is still stored, and the user is
        // not online.
        QCOMPARE(app()->commonUserInfo()->common_userInfoPassword(), md5("wrong"));
        QVERIFY(!app()->commonUserInfo()->common_userIsOnlineStatus());

        // The next attempt replaces the stored digest and, accepted, closes the screen.
        ScreenDriver::typeInto(field(login, "pwdView"), "right");
        QTest::mouseClick(submitButton(login), Qt::LeftButton);
        QVERIFY(server().waitForRequestCount("userLogin", 2));
        QCOMPARE(server().requests("userLogin").at(1).fields.value("puserpwd"), md5("right"));
        QTRY_VERIFY_WITH_TIMEOUT(root()->presentedViewController() == nullptr, 3000);
        QCOMPARE(app()->commonUserInfo()->common_userInfoUserId(), QStringLiteral("42"));
    }

    // With the registration screen on top, both screens and the login state ask for the close:
    // the one modal goes, the tabs stay, and the spinner is gone.
    void successfulRegistrationClosesTheWholeModalOnce()
    {
        // The accepting answer is given at launch, so the registration submitted below is
        // accepted.
        UserLoginViewController* login = launchToLoginScreen(userAnswer("42"));
        QVERIFY(login != nullptr);
        // The root must be the tab bar controller; it is kept to check that the same one stays
        // after the close.
        auto* tabs = qobject_cast<TabBarController*>(root());
        QVERIFY(tabs != nullptr);
        NavigationController* navigation = modal();
        UserRegisterViewController* registration = openRegistration();
        QVERIFY(registration != nullptr);
        // A spy on the navigation and on both screens lets the test count each destruction exactly
        // once.
        QSignalSpy navigationGone(navigation, &QObject::destroyed);
        QSignalSpy loginGone(login, &QObject::destroyed);
        QSignalSpy registrationGone(registration, &QObject::destroyed);

        fill(registration, "newcomer", "pw", "pw");
        QTest::mouseClick(submitButton(registration), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(app()->commonUserInfo()->common_userIsOnlineStatus(), 3000);
        // Checked at the moment the user goes online: by then nothing is presented over the tabs.
        QCOMPARE(root()->presentedViewController(), nullptr);
        QVERIFY(window()->presentedViewControllers().isEmpty());
        QCOMPARE(window()->rootViewController(), tabs);
        QCOMPARE(window()->visibleViewController(), tabs);
        QCOMPARE(tabs->selectedIndex(), 0);
        // Each of the three is destroyed exactly once; QTRY since deletion can trail the close.
        QTRY_VERIFY(navigationGone.size() == 1 && loginGone.size() == 1 && registrationGone.size() == 1);
        QTRY_VERIFY(spinners(window()).isEmpty());
        // A single registration request, so the close did not come from a resent submission.
        QCOMPARE(server().requestCount("userRegister"), 1);
        QCOMPARE(app()->commonUserInfo()->common_userInfoUserId(), QStringLiteral("42"));
    }

    // A saved login that the server now refuses brings up the login screen, and a refusal while
    // it is up (the user retyping the old password, or the User tab's refresh) adds no second one.
    void rejectedSavedLoginPresentsOneLoginScreen()
    {
        // A saved login: AppUserInfo with arg1 in the defaults and the digest under
        // bundleIdentifier + ".password" in the keychain; synchronize so the launch reads them.
        UserDefaults::standardUserDefaults().setDictionary("AppUserInfo", {{"arg1", "old"}});
        UserDefaults::standardUserDefaults().synchronize();
        Keychain::add(m_harness->settings().bundleIdentifier + ".password", md5("oldpass").toUtf8());
        // Every login is answered with status "3", so the saved login is refused.
        answerAccountMode(ScriptedAnswer::jsonStatus("3"));
        m_harness->launch();
        // Right after launch nothing is presented; the login screen comes only after the refusal,
        // hence the QTRY below.
        QCOMPARE(root()->presentedViewController(), nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(loginScreen() != nullptr, 3000);
        UserLoginViewController* login = loginScreen();
        NavigationController* navigation = modal();
        QCOMPARE(navigation->navigationBar()->barTintColor(), QColor(246, 246, 246));
        QTRY_VERIFY(field(login, "nameView")->hasFocus());

        fill(login, "old", "oldpass");
        QTest::mouseClick(submitButton(login), Qt::LeftButton);
        // The saved login was request one, this submission is request two.
        QVERIFY(server().waitForRequestCount("userLogin", 2));
        // The spinner going away marks the refusal as handled.
        QTRY_VERIFY_WITH_TIMEOUT(spinners(window()).isEmpty(), 3000);
        // This query sends a third userLogin, which is refused as well while the login screen is
        // up.
        app()->startAsynchronousQueryPersonInfo(false);
        QVERIFY(server().waitForRequestCount("userLogin", 3));
        // The quiet period lets any second presentation appear before checking that exactly one
        // navigation is up, holding only the login screen.
        TestWait::quietPeriod(150);
        QCOMPARE(window()->presentedViewControllers(), QList<ViewController*>{navigation});
        QCOMPARE(modal(), navigation);
        QCOMPARE(navigation->viewControllers(), QList<ViewController*>{login});

        server().setAnswer("userLogin", userAnswer("42"));
        ScreenDriver::typeInto(field(login, "pwdView"), "newpass");
        QTest::mouseClick(submitButton(login), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(root()->presentedViewController() == nullptr, 3000);
        // The keychain now holds the digest of the new password in place of the old one.
        QCOMPARE(*Keychain::get(m_harness->settings().bundleIdentifier + ".password"), md5("newpass").toUtf8());
    }

    // The run command in account mode: register, log in again with the saved account in the next
    // process, and on a fresh installation fail and then succeed with the same account.
    void accountModeAgainstTheDevServer()
    {
        QProcess devServer;
        // Port 0 lets the system pick a free port; an empty base URL means the start failed, and
        // the server's stderr is printed.
        const QString baseUrl = DevServerProcess::start(devServer, {"--port", "0", "--account-mode"});
        QVERIFY2(!baseUrl.isEmpty(), qPrintable(devServer.readAllStandardError()));
        m_harness->settings().defaultServerUrl = baseUrl;
        // The fixed prefix, a blank and the chosen port: port 8123 would give the prefix followed
        // by " 8123".
        const QString account = QStringLiteral("演示 ") + QString::number(QUrl(baseUrl).port());

        // No answers are scripted here: with defaultServerUrl pointing at the dev server, real
        // replies drive the screens.
        m_harness->launch();
        UserLoginViewController* login = loginScreen();
        QVERIFY(login != nullptr);
        UserRegisterViewController* registration = openRegistration();
        QVERIFY(registration != nullptr);
        fill(registration, account, "pw 1", "pw 1");
        QTest::mouseClick(submitButton(registration), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(app()->commonUserInfo()->common_userIsOnlineStatus(), 5000);
        QCOMPARE(root()->presentedViewController(), nullptr);
        const QString userId = app()->commonUserInfo()->common_userInfoUserId();
        QVERIFY(!userId.isEmpty());

        // The same harness and stored data: this launch logs in by itself, so nothing is presented
        // and the same user id comes back.
        m_harness->launch(); // the next process logs in with the saved account by itself
        QCOMPARE(root()->presentedViewController(), nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(app()->commonUserInfo()->common_userInfoUserId(), userId, 5000);

        // With fresh folders the saved login is gone, so the login screen appears again; a wrong
        // password and a second registration of the same account are both refused before the
        // original password succeeds.
        TestEnvironment::freshXdgFolders();
        m_harness->launch();
        login = loginScreen();
        QVERIFY(login != nullptr);
        fill(login, account, "pw 2");
        QTest::mouseClick(submitButton(login), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(ScreenDriver::tipsOn(window()), QStringList{"登录失败,账号或密码错误"}, 5000);
        registration = openRegistration();
        QVERIFY(registration != nullptr);
        fill(registration, account, "pw 2", "pw 2");
        QTest::mouseClick(submitButton(registration), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(ScreenDriver::tipsOn(window()).contains("注册失败,账号已经存在"), 5000);
        // The link pops back to the login screen found above, so its fields are still reachable
        // through login.
        QTest::mouseClick(agreementButton(registration, 2), Qt::LeftButton);
        ScreenDriver::typeInto(field(login, "pwdView"), "pw 1");
        QTest::mouseClick(submitButton(login), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(root()->presentedViewController() == nullptr, 5000);
        QCOMPARE(app()->commonUserInfo()->common_userInfoUserId(), userId);

        // The app quits before the dev server is stopped, and the process must finish within three
        // seconds.
        m_harness->quit();
        devServer.terminate();
        QVERIFY(devServer.waitForFinished(3000));
    }
};

TASKWALL_TEST_MAIN(TestLoginScreens)
#include "tst_loginscreens.moc"
