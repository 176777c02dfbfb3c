// The form screen base in a real window: the form's content height with the keyboard (also for
// a form covered by another), the tap that hides the keyboard, and the teardown of a screen's
// requests against the loopback app server.

#include "Platform/System/NotificationCenter.h"
#include "Platform/UI/KeyboardNotifier.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "ViewControllers/BaseViewController.h"

#include "support/LoopbackAppServer.h"
#include "support/TestMain.h"
#include "support/TestWait.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

namespace {

constexpr int kFormHeight = 400;     // what the form answers as its content height
constexpr int kKeyBarHeight = 44;
constexpr int kKeyboard = KeyboardNotifier::kKeyboardHeight;

// A form layout as Designer would build it: a scroll view holding an input, a button, a
// disabled button and a caption; optionally a key bar.
struct FormUi
{
    bool withKeyBar = false;
    ScrollView* bgScrollView = nullptr;
    QLineEdit* input = nullptr;
    QPushButton* button = nullptr;
    QPushButton* disabledButton = nullptr;
    QLabel* caption = nullptr;

    void setupUi(QWidget* form)
    {
        auto* mainView = new QWidget(form);
        mainView->setObjectName(QStringLiteral("mainView"));
        mainView->setGeometry(0, 0, 320, 480);
        bgScrollView = new ScrollView(mainView);
        bgScrollView->setObjectName(QStringLiteral("bgScrollView"));
        bgScrollView->setGeometry(0, 0, 320, 480);
        auto* content = new QWidget;
        input = new QLineEdit(content);
        input->setGeometry(20, 20, 280, 36);
        button = new QPushButton(QStringLiteral("提交"), content);
        button->setGeometry(20, 80, 280, 40);
        disabledButton = new QPushButton(QStringLiteral("注册"), content);
        disabledButton->setGeometry(20, 140, 280, 40);
        disabledButton->setEnabled(false);
        caption = new QLabel(QStringLiteral("支付宝账号"), content);
        caption->setGeometry(20, 200, 280, 30);
        bgScrollView->setWidget(content);
        if (withKeyBar) {
            auto* keyBar = new QWidget(form);
            keyBar->setObjectName(QStringLiteral("keyBarView"));
            keyBar->setGeometry(0, 480, 320, kKeyBarHeight);
            keyBar->hide();
        }
    }
};

class Form : public BaseViewController
{
public:
    explicit Form(bool withKeyBar = false) { m_withKeyBar = withKeyBar; }

    std::unique_ptr<FormUi> ui;
    int keyboardRemovals = 0;
    int inputViewInits = 0;
    QList<bool> logins;
    QList<QRect> focusRects;

protected:
    void loadView() override
    {
        QWidget* view = newWhiteWidget();
        ui = std::make_unique<FormUi>();
        ui->withKeyBar = m_withKeyBar;
        ui->setupUi(view);
        setView(view);
    }
    qreal scrollViewHeight() override { return kFormHeight; }
    void autoScrollFocus(const QRect& keyboard) override { focusRects << keyboard; }
    void removeKeyBoardView() override
    {
        ++keyboardRemovals;
        ui->input->clearFocus();
    }
    void initInputView() override { ++inputViewInits; }
    void loginStatusChanged(bool loggedIn) override { logins << loggedIn; }

private:
    bool m_withKeyBar = false;
};

} // namespace

class TestFormBase : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void contentGrowsWithKeyboardAndShrinksAfter_data();
    void contentGrowsWithKeyboardAndShrinksAfter();
    void coveredFormStillFollowsKeyboard();
    void tapOnFormHidesKeyboardButNotOnButtons_data();
    void tapOnFormHidesKeyboardButNotOnButtons();
    void keyboardActionsAndLoginReachHooks();
    void viewTreeGoesBeforeTheScreen();
    void screenGoneWhileRequestRunsGetsNoCompletion_data();
    void screenGoneWhileRequestRunsGetsNoCompletion();

private:
    Form* showForm(bool withKeyBar = false);
    void focusInput(Form* form);

    std::unique_ptr<Window> m_window;
    NavigationController* m_navigation = nullptr;
};

void TestFormBase::cleanup()
{
    m_window.reset();
    m_navigation = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(!KeyboardNotifier::instance()->isKeyboardShown());
}

Form* TestFormBase::showForm(bool withKeyBar)
{
    auto* form = new Form(withKeyBar);
    m_window = std::make_unique<Window>(Window::mainScreenBounds());
    m_navigation = new NavigationController(form);
    m_window->setRootViewController(m_navigation);
    m_window->makeKeyAndVisible();
    m_window->activateWindow();
    [&] { QVERIFY(QTest::qWaitForWindowActive(m_window.get())); }();
    // Activating a window focuses its first input; the forms start without a keyboard.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    [&] { QTRY_VERIFY(!KeyboardNotifier::instance()->isKeyboardShown()); }();
    form->focusRects.clear();
    return form;
}

void TestFormBase::focusInput(Form* form)
{
    QTest::mouseClick(form->ui->input, Qt::LeftButton);
    QVERIFY(form->ui->input->hasFocus());
    QVERIFY(KeyboardNotifier::instance()->isKeyboardShown());
}

void TestFormBase::contentGrowsWithKeyboardAndShrinksAfter_data()
{
    QTest::addColumn<bool>("withKeyBar");
    QTest::newRow("with a key bar") << true;
    QTest::newRow("without a key bar") << false;
}

void TestFormBase::contentGrowsWithKeyboardAndShrinksAfter()
{
    QFETCH(bool, withKeyBar);
    Form* form = showForm(withKeyBar);
    ScrollView* scroll = form->bgScrollView();
    QVERIFY(scroll);
    QCOMPARE(form->inputViewInits, 1);
    QCOMPARE(scroll->contentSize(), QSizeF(scroll->width(), kFormHeight));

    focusInput(form);
    const int grown = kFormHeight + kKeyboard + (withKeyBar ? kKeyBarHeight : 0);
    QCOMPARE(scroll->contentSize(), QSizeF(scroll->width(), grown));
    // The keyboard in the screen's coordinates: along the window's bottom, below the
    // navigation bar's height.
    const int viewTop = form->view()->mapTo(m_window.get(), QPoint(0, 0)).y();
    QCOMPARE(viewTop, NavigationBar::barHeight);
    QCOMPARE(form->focusRects, QList<QRect>{QRect(0, 568 - kKeyboard - viewTop, 320, kKeyboard)});

    // Scrolled down while typing; the keyboard's going brings the form back to its top.
    scroll->setContentOffset(QPointF(0, 100));
    QCOMPARE(scroll->contentOffset().y(), 100.0);
    form->ui->input->clearFocus();
    QTRY_VERIFY(!KeyboardNotifier::instance()->isKeyboardShown());
    QCOMPARE(scroll->contentSize(), QSizeF(scroll->width(), kFormHeight));
    QCOMPARE(scroll->contentOffset(), QPointF(0, 0));
}

void TestFormBase::coveredFormStillFollowsKeyboard()
{
    Form* covered = showForm();
    auto* top = new Form(true);
    m_navigation->pushViewController(top, false);
    QTRY_VERIFY(top->view()->isVisible());
    QVERIFY(!covered->view()->isVisible());

    focusInput(top);
    QCOMPARE(top->bgScrollView()->contentSize().height(), kFormHeight + kKeyboard + kKeyBarHeight);
    QCOMPARE(covered->bgScrollView()->contentSize().height(), kFormHeight + kKeyboard);
    QCOMPARE(covered->focusRects.size(), 1);

    covered->bgScrollView()->setContentOffset(QPointF(0, 100));
    top->ui->input->clearFocus();
    QTRY_VERIFY(!KeyboardNotifier::instance()->isKeyboardShown());
    QCOMPARE(covered->bgScrollView()->contentSize().height(), kFormHeight);
    QCOMPARE(covered->bgScrollView()->contentOffset(), QPointF(0, 0));
}

void TestFormBase::tapOnFormHidesKeyboardButNotOnButtons_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("hides");
    QTest::addColumn<int>("clicks");
    QTest::newRow("empty area") << "empty" << true << 0;
    QTest::newRow("caption") << "caption" << true << 0;
    QTest::newRow("button") << "button" << false << 1;
    QTest::newRow("disabled button") << "disabled" << false << 0;
}

void TestFormBase::tapOnFormHidesKeyboardButNotOnButtons()
{
    QFETCH(QString, target);
    QFETCH(bool, hides);
    QFETCH(int, clicks);
    Form* form = showForm();
    focusInput(form);
    QSignalSpy clicked(form->ui->button, &QPushButton::clicked);

    QWidget* viewport = form->bgScrollView()->viewport();
    QPoint at;
    if (target == QLatin1String("empty"))
        at = viewport->mapTo(m_window.get(), QPoint(160, 330));
    else if (target == QLatin1String("caption"))
        at = form->ui->caption->mapTo(m_window.get(), QPoint(10, 10));
    else if (target == QLatin1String("button"))
        at = form->ui->button->mapTo(m_window.get(), form->ui->button->rect().center());
    else
        at = form->ui->disabledButton->mapTo(m_window.get(), form->ui->disabledButton->rect().center());
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, at);

    QCOMPARE(clicked.size(), clicks);
    QCOMPARE(form->keyboardRemovals, hides ? 1 : 0);
    if (hides)
        QTRY_VERIFY(!KeyboardNotifier::instance()->isKeyboardShown());
    else
        QVERIFY(form->ui->input->hasFocus());

    // A press that travels is a drag, not a tap.
    if (hides) {
        focusInput(form);
        const QPoint from = viewport->mapTo(m_window.get(), QPoint(160, 330));
        QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, {}, from);
        QTest::mouseMove(m_window->windowHandle(), from + QPoint(0, 60));
        QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, {}, from + QPoint(0, 60));
        QCOMPARE(form->keyboardRemovals, 1);
    }
}

void TestFormBase::keyboardActionsAndLoginReachHooks()
{
    Form form;
    form.view();
    form.hideKeyboardBtnAction();
    form.talkInputBtnAction();
    QCOMPARE(form.keyboardRemovals, 2);

    // Observed from creation on, whether the view is loaded or not.
    Form unloaded;
    NotificationCenter::defaultCenter()->postLoginStatusChanged(true);
    QCOMPARE(form.logins, QList<bool>{true});
    QCOMPARE(unloaded.logins, QList<bool>{true});
    QVERIFY(!unloaded.isViewLoaded());
}

// A container deletes a form's view tree while the form lives on, as navigation and tab
// containers do when they go before their screens. The viewport's last events reach the form
// while the scroll view around it is half destroyed; the form must not touch that scroll view
// then (the sanitizer build reports it). The form goes on without a view.
void TestFormBase::viewTreeGoesBeforeTheScreen()
{
    Form* form = showForm();
    focusInput(form);
    const QPointer<ScrollView> scroll = form->bgScrollView();
    delete form->view();
    QVERIFY(scroll.isNull());
    QCOMPARE(form->bgScrollView(), nullptr);
    QVERIFY(!form->isViewLoaded());

    // The keyboard went with the focused input; the form without a view only notes it.
    QTRY_VERIFY(!KeyboardNotifier::instance()->isKeyboardShown());
    QCOMPARE(form->focusRects.size(), 1);
    NotificationCenter::defaultCenter()->postLoginStatusChanged(true);
    QCOMPARE(form->logins, QList<bool>{true});
}

void TestFormBase::screenGoneWhileRequestRunsGetsNoCompletion_data()
{
    QTest::addColumn<bool>("queued");
    QTest::addColumn<bool>("screenGoes");
    QTest::newRow("queue, screen goes") << true << true;
    QTest::newRow("single request, screen goes") << false << true;
    QTest::newRow("queue, screen stays") << true << false;
    QTest::newRow("single request, screen stays") << false << false;
}

void TestFormBase::screenGoneWhileRequestRunsGetsNoCompletion()
{
    QFETCH(bool, queued);
    QFETCH(bool, screenGoes);
    LoopbackAppServer server;
    server.setAnswer(QStringLiteral("slowList"), ScriptedAnswer::json(QByteArray(R"({"status":"1"})")).withDelay(300));

    auto* form = new Form;
    int completions = 0;
    // No delegate: only the screen's teardown can keep these callbacks from running.
    const HttpRequestPtr request = HttpRequest::create(QUrl(server.baseUrl() + QStringLiteral("/?act=slowList")));
    request->addPostValue(QStringLiteral("pappId"), QStringLiteral("x"));
    request->setDidFinishCallback([&completions](HttpRequest*) { ++completions; });
    request->setDidFailCallback([&completions](HttpRequest*) { ++completions; });
    if (queued) {
        form->setNetWorkQueue(std::make_unique<RequestQueue>());
        form->netWorkQueue()->addOperation(request);
        form->netWorkQueue()->go();
    } else {
        form->setListRequest(request);
        request->startAsynchronous();
    }
    QVERIFY(server.waitForRequestCount(QStringLiteral("slowList"), 1));

    if (screenGoes) {
        delete form;
        QVERIFY(request->isCancelled());
        TestWait::quietPeriod(600); // past the moment the answer comes
        QCOMPARE(completions, 0);
    } else {
        QTRY_COMPARE(completions, 1);
        QCOMPARE(request->responseStatusCode(), 200);
        delete form;
    }
}

TASKWALL_TEST_MAIN(TestFormBase)
#include "tst_formbase.moc"
