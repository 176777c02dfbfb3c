// The screen stand-ins driven as widgets: appearance hooks, lazy views, navigation and tab bars,
// modal presentation and alerts.

#include "Platform/UI/AlertView.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/Window.h"
#include "support/TestMain.h"
#include "support/TestWait.h"

#include "Platform/UI/KeyboardNotifier.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QMap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Released screens, views and alerts are deleted later through deferred deletion. Sending the
// pending DeferredDelete events runs those deletions now, so QPointer checks right after can see
// them gone.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A screen that writes its appearance hooks into a shared log ("A wa" = A will appear, ...).
class Recorder : public ViewController
{
    Q_OBJECT
public:
    // The log is not owned, so the caller's list must outlive the recorder.
    Recorder(const QString& name, QStringList* log)
        : m_name(name)
        , m_log(log)
    {
        setTitle(name);
    }
    // Counts viewDidLoad calls, to prove a view is built once and only when first needed.
    int loads = 0;

protected:
    void viewDidLoad() override { ++loads; }
    // Every hook appends one entry, so a test can compare the full order of calls across several
    // screens.
    void viewWillAppear(bool) override { m_log->append(m_name + " wa"); }
    void viewDidAppear(bool) override { m_log->append(m_name + " da"); }
    void viewWillDisappear(bool) override { m_log->append(m_name + " wd"); }
    void viewDidDisappear(bool) override { m_log->append(m_name + " dd"); }

private:
    QString m_name;
    QStringList* m_log;
};

// A Designer-like Ui class.
struct FakeUi
{
    QLabel* label = nullptr;
    // Creates the label as a child of the given widget and names it, so a test can find it with
    // findChild.
    void setupUi(QWidget* widget)
    {
        label = new QLabel(QStringLiteral("from ui"), widget);
        label->setObjectName(QStringLiteral("label"));
    }
};

class UiScreen : public ViewController
{
public:
    // Stays null until the view is first requested; loadViewFromUi creates it while loading.
    std::unique_ptr<FakeUi> ui;

protected:
    void loadView() override { loadViewFromUi(ui); }
};

// A window with a tab bar of two navigation controllers whose root screens are A and B.
struct Stage
{
    QStringList log;
    // The window is a member owned by the stage. The tab bar controller is handed to it as root
    // view controller in the constructor.
    Window window{Window::mainScreenBounds()};
    TabBarController* tabs = new TabBarController;
    // QPointer turns a deleted screen into null, so a released screen is never reached through a
    // dangling pointer.
    QMap<QString, QPointer<ViewController>> screens;

    Stage()
    {
        // navA and navB become tabs 0 and 1 in this order; the "tab 0" and "tab 1" steps refer to
        // them.
        auto* navA = new NavigationController(make(QStringLiteral("A")));
        auto* navB = new NavigationController(make(QStringLiteral("B")));
        tabs->setViewControllers({navA, navB});
        window.setRootViewController(tabs);
    }

    Recorder* make(const QString& name)
    {
        auto* screen = new Recorder(name, &log);
        screens[name] = screen;
        return screen;
    }

    ViewController* screen(const QString& name) const
    {
        // "root" names the tab bar controller. Any other name is looked up among the recorders
        // made so far, giving null if unknown or deleted.
        return name == QLatin1String("root") ? tabs : screens.value(name).data();
    }

    // One step of a scenario, e.g. "push A C" (push a new screen C onto A's navigation controller).
    void run(const QString& step)
    {
        // Words are split on single blanks: w[0] is the verb and the rest are its screen names or
        // tab index.
        const QStringList w = step.split(QLatin1Char(' '));
        const QString& verb = w.at(0);
        if (verb == QLatin1String("show")) {
            window.makeKeyAndVisible();
        } else if (verb == QLatin1String("minimise")) {
            // Minimising, restoring and reactivating only change the window. Their expected log is
            // empty, so window-level changes must not fire the hooks.
            window.showMinimized();
            window.showNormal();
            window.activateWindow();
        } else if (verb == QLatin1String("tab")) {
            // Taps the tab button as a user would, which also exercises the button wiring rather
            // than only setSelectedIndex.
            QTest::mouseClick(tabs->tabButton(w.at(1).toInt()), Qt::LeftButton);
        } else if (verb == QLatin1String("push")) {
            // "push X Y" makes a new screen Y and pushes it onto the navigation controller that
            // holds X.
            screen(w.at(1))->navigationController()->pushViewController(make(w.at(2)), true);
        } else if (verb == QLatin1String("back")) {
            // "back X" clicks the left bar button of X's navigation controller, which pops its top
            // screen.
            QTest::mouseClick(screen(w.at(1))->navigationController()->navigationBar()->leftButton(), Qt::LeftButton);
        } else if (verb == QLatin1String("present")) { // present M [from X]: M inside a navigation controller
            // Without "from X", the tab bar controller presents. In "present N from M" the word at
            // index 3 is M.
            ViewController* presenter = w.size() > 3 ? screen(w.at(3)) : tabs;
            presenter->presentViewController(new NavigationController(make(w.at(1))), true);
        } else if (verb == QLatin1String("dismiss")) {
            // "dismiss X" asks X itself to dismiss. X can be the presenter, a presented screen or
            // a screen inside a presented navigation controller.
            screen(w.at(1))->dismissViewControllerAnimated(true);
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }
};

// Records each delegate call with its button index. The did call also notes whether the message
// box is still visible, so the tests can require it to be hidden by then.
class Delegate : public QObject, public AlertViewDelegate
{
    Q_OBJECT
public:
    QStringList calls;
    void clickedButtonAtIndex(AlertView*, int index) override { calls << QStringLiteral("clicked %1").arg(index); }
    void willDismissWithButtonIndex(AlertView*, int index) override { calls << QStringLiteral("will %1").arg(index); }
    void didDismissWithButtonIndex(AlertView* alert, int index) override
    {
        calls << QStringLiteral("did %1 %2").arg(index).arg(alert->messageBox() && alert->messageBox()->isVisible() ? "shown" : "hidden");
    }
};

// Returns the first label below the parent whose text matches exactly, or null if there is none.
QLabel* labelWithText(QWidget* parent, const QString& text)
{
    const QList<QLabel*> labels = parent->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

} // namespace

class TestScreens : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void appearanceHooks_data();
    void appearanceHooks();
    void appearanceNeverRepeats();
    void viewsLoadLazily();
    void navigationBar();
    void tabButtonsFollowRootScreens();
    void pushedScreenHidesTabBar();
    void presentationCoversWindow();
    void presentationWithoutWindow();
    void alertButtons_data();
    void alertButtons();
    void alertShowsPlainText_data();
    void alertShowsPlainText();
    void alertAnsweredInCode();
    void alertOutlivesDelegate();
    void noFieldIsFocusedUnasked();

private:
    // The box of the most recently shown alert is the active modal widget, as alertAnsweredInCode
    // checks with two alerts.
    QMessageBox* activeBox()
    {
        return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    }
};

// A failed case must not leave its alert to the next one.
void TestScreens::cleanup()
{
    for (AlertView* alert : AlertView::visibleAlerts())
        delete alert;
    flushDeletes();
}

// Each row runs the setup steps, clears the log, runs the steps and compares the log. One
// transition logs the old screen's will-disappear, the new one's will-appear, the old one's
// did-disappear, then the new one's did-appear. Only the top screens of stacks are logged, never
// the tab or navigation controllers themselves.
void TestScreens::appearanceHooks_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");

    const QStringList shown{"show"};
    QTest::newRow("first show: the selected tab's top") << QStringList{} << QStringList{"show"} << QStringList{"A wa", "A da"};
    // Showing a window that is already visible, or minimising and restoring it, logs nothing.
    QTest::newRow("show again, minimise, restore: nothing") << shown << QStringList{"minimise", "show"} << QStringList{};
    QTest::newRow("tab switch") << shown << QStringList{"tab 1"} << QStringList{"A wd", "B wa", "A dd", "B da"};
    QTest::newRow("tab back, then the selected tab again")
        << QStringList{"show", "tab 1"} << QStringList{"tab 0", "tab 0"} << QStringList{"B wd", "A wa", "B dd", "A da"};
    QTest::newRow("push") << shown << QStringList{"push A C"} << QStringList{"A wd", "C wa", "A dd", "C da"};
    QTest::newRow("back button pops")
        << QStringList{"show", "push A C"} << QStringList{"back C"} << QStringList{"C wd", "A wa", "C dd", "A da"};
    QTest::newRow("push on a hidden tab shows on selection")
        << QStringList{"show", "tab 1"} << QStringList{"push A C", "tab 0"} << QStringList{"B wd", "C wa", "B dd", "C da"};
    QTest::newRow("present over the tab bar") << shown << QStringList{"present M"} << QStringList{"A wd", "M wa", "A dd", "M da"};
    QTest::newRow("dismiss on the presenter")
        << QStringList{"show", "present M"} << QStringList{"dismiss root"} << QStringList{"M wd", "A wa", "M dd", "A da"};
    QTest::newRow("dismiss from inside the presented navigation")
        << QStringList{"show", "present M"} << QStringList{"dismiss M"} << QStringList{"M wd", "A wa", "M dd", "A da"};
    QTest::newRow("present from a presented screen")
        << QStringList{"show", "present M"} << QStringList{"present N from M"} << QStringList{"M wd", "N wa", "M dd", "N da"};
    QTest::newRow("dismiss the top of two presentations")
        << QStringList{"show", "present M", "present N from M"} << QStringList{"dismiss N"}
        << QStringList{"N wd", "M wa", "N dd", "M da"};
    QTest::newRow("dismiss on the root closes both presentations")
        << QStringList{"show", "present M", "present N from M"} << QStringList{"dismiss root"}
        << QStringList{"N wd", "A wa", "N dd", "A da"};
    QTest::newRow("presented before the window shows")
        << QStringList{"present M"} << QStringList{"show"} << QStringList{"M wa", "M da"};
    QTest::newRow("push and pop inside a presented navigation")
        << QStringList{"show", "present M"} << QStringList{"push M D", "back D"}
        << QStringList{"M wd", "D wa", "M dd", "D da", "D wd", "M wa", "D dd", "M da"};
    QTest::newRow("push behind a presentation shows on dismiss")
        << QStringList{"show", "present M"} << QStringList{"push A C", "dismiss M"}
        << QStringList{"M wd", "C wa", "M dd", "C da"};
    // A has neither a presented screen nor a presenter, so its dismiss call changes nothing.
    QTest::newRow("dismiss with nothing presented: nothing") << shown << QStringList{"dismiss A"} << QStringList{};
}

void TestScreens::appearanceHooks()
{
    QFETCH(QStringList, setup);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);

    Stage stage;
    for (const QString& step : setup)
        stage.run(step);
    // Deferred deletions from the setup run before the log is cleared, so the compared steps start
    // from a settled state.
    flushDeletes();
    stage.log.clear();
    for (const QString& step : steps) {
        stage.run(step);
        // Flushing after each step makes released screens go before the next step runs.
        flushDeletes();
    }
    QCOMPARE(stage.log, expected);
}

// A transition into the state a screen is already entering or in is ignored. A second appear while
// appearing, a repeated end, and a disappear after the screen has disappeared add nothing. So
// these eight calls log exactly four entries.
void TestScreens::appearanceNeverRepeats()
{
    QStringList log;
    Recorder screen(QStringLiteral("S"), &log);
    screen.beginAppearanceTransition(true, false);
    screen.beginAppearanceTransition(true, false);
    screen.endAppearanceTransition();
    screen.endAppearanceTransition();
    QVERIFY(screen.isAppearing());
    screen.beginAppearanceTransition(false, false);
    screen.endAppearanceTransition();
    screen.beginAppearanceTransition(false, false);
    screen.endAppearanceTransition();
    QCOMPARE(log, (QStringList{"S wa", "S da", "S wd", "S dd"}));
}

// A view is built on the first view() call. A's view loads when the window shows its selected tab,
// and B's only when tab 1 is chosen. A loaded view gets a white window colour.
void TestScreens::viewsLoadLazily()
{
    Stage stage;
    auto* a = static_cast<Recorder*>(stage.screen("A"));
    auto* b = static_cast<Recorder*>(stage.screen("B"));
    QCOMPARE(b->loads, 0);
    QVERIFY(!b->isViewLoaded());

    stage.window.makeKeyAndVisible();
    QCOMPARE(a->loads, 1);
    QVERIFY(!b->isViewLoaded()); // its tab was never selected
    QCOMPARE(a->view()->palette().color(QPalette::Window), QColor(Qt::white));
    // A second view() call returns the loaded view without calling viewDidLoad again.
    a->view();
    QCOMPARE(a->loads, 1);

    stage.run("tab 1");
    QCOMPARE(b->loads, 1);
    QVERIFY(b->view()->isVisible());

    // The screen's Ui object is created during loading and set up on the new view; before that it
    // is null.
    UiScreen uiScreen;
    QVERIFY(!uiScreen.ui);
    QWidget* uiView = uiScreen.view();
    QVERIFY(uiScreen.ui);
    QCOMPARE(uiView->findChild<QLabel*>("label"), uiScreen.ui->label);

    // A screen takes its view along when it goes.
    auto* screen = new ViewController;
    // The QPointer turns null once the view is destroyed together with its screen.
    const QPointer<QWidget> view = screen->view();
    delete screen;
    QVERIFY(!view);
}

// The bar is a child of the navigation controller's view and shows the top screen's navigation
// item. Bar button items call their callbacks on a tap, and the system Refresh item shows "↻".
void TestScreens::navigationBar()
{
    Stage stage;
    ViewController* a = stage.screen("A");
    int help = 0;
    int refresh = 0;
    a->navigationItem()->setLeftBarButtonItem(new BarButtonItem(QStringLiteral("帮助"), [&help] { ++help; }));
    a->navigationItem()->setRightBarButtonItem(new BarButtonItem(BarButtonItem::SystemItem::Refresh, [&refresh] { ++refresh; }));
    stage.window.makeKeyAndVisible();

    NavigationController* nav = a->navigationController();
    NavigationBar* bar = nav->navigationBar();
    QCOMPARE(bar, nav->view()->findChild<NavigationBar*>());
    QCOMPARE(bar->titleText(), QStringLiteral("A"));
    QCOMPARE(bar->findChild<QPushButton*>("navigationLeftButton")->text(), QStringLiteral("帮助"));
    QCOMPARE(bar->rightButton()->text(), QStringLiteral("↻"));
    QTest::mouseClick(bar->leftButton(), Qt::LeftButton);
    QTest::mouseClick(bar->rightButton(), Qt::LeftButton);
    QCOMPARE(help, 1);
    QCOMPARE(refresh, 1);

    a->navigationItem()->setTitle(QStringLiteral("<b>任务</b>"));
    QCOMPARE(bar->titleText(), QStringLiteral("<b>任务</b>"));
    // The title label uses Qt::PlainText, so markup in a title is shown literally.
    QCOMPARE(bar->titleLabel()->textFormat(), Qt::PlainText);

    stage.run("push A C");
    QPointer<ViewController> c = stage.screen("C");
    const QPointer<QWidget> cView = c->view();
    QCOMPARE(c->navigationController(), nav);
    QCOMPARE(bar->titleText(), QStringLiteral("C"));
    QVERIFY(bar->leftButton()->isVisible());
    // A pushed screen with no left item gets a back button labelled "返回" in place of the root's
    // help button, and the root's right item is hidden.
    QCOMPARE(bar->leftButton()->text(), QStringLiteral("返回"));
    QVERIFY(!bar->rightButton()->isVisible());
    c->setTitle(QStringLiteral("详情"));
    // The bar follows setTitle on the top screen while it is shown.
    QCOMPARE(bar->titleText(), QStringLiteral("详情"));

    QTest::mouseClick(bar->leftButton(), Qt::LeftButton);
    // The tap popped C instead of calling the help callback, which is still at 1.
    QCOMPARE(help, 1);
    QCOMPARE(nav->topViewController(), a);
    QCOMPARE(nav->viewControllers().size(), 1);
    // After the pop, the root's own left item is back on the bar.
    QCOMPARE(bar->leftButton()->text(), QStringLiteral("帮助"));
    QVERIFY(c); // released, deleted later
    flushDeletes();
    QVERIFY(!c);
    QVERIFY(!cView);

    // popToRoot from two levels deep; the root never pops.
    stage.run("push A D");
    stage.run("push A E");
    nav->popToRootViewControllerAnimated(false);
    QCOMPARE(nav->topViewController(), a);
    // With only the root left, pop does nothing and its result tests false.
    QVERIFY(!nav->popViewControllerAnimated(false));
    // The bar shows the title the root's navigation item was given earlier again.
    QCOMPARE(bar->titleText(), QStringLiteral("<b>任务</b>"));
}

// Tab buttons are named tabButton plus the index. A's text comes from setTitle and its image from
// a name set on its item. B's text and image come from a whole tab bar item.
void TestScreens::tabButtonsFollowRootScreens()
{
    Stage stage;
    ViewController* a = stage.screen("A");
    a->setTitle(QStringLiteral("任务"));
    a->tabBarItem().imageName = QStringLiteral("tab1.png");
    stage.screen("B")->setTabBarItem({QStringLiteral("兑换"), QStringLiteral("tab2.png")});
    stage.window.makeKeyAndVisible();

    QToolButton* first = stage.window.findChild<QToolButton*>("tabButton0");
    QToolButton* second = stage.window.findChild<QToolButton*>("tabButton1");
    QVERIFY(first && second);
    QCOMPARE(first->text(), QStringLiteral("任务"));
    QCOMPARE(second->text(), QStringLiteral("兑换"));
    QVERIFY(!first->icon().isNull());
    QVERIFY(!second->icon().isNull());
    // The first tab's button starts checked because tab 0 is selected.
    QVERIFY(first->isChecked());

    // A tap checks only the tapped button and shows that tab's screen while hiding the other.
    QTest::mouseClick(second, Qt::LeftButton);
    QCOMPARE(stage.tabs->selectedIndex(), 1);
    QVERIFY(second->isChecked() && !first->isChecked());
    QVERIFY(stage.screen("B")->view()->isVisible());
    QVERIFY(!a->view()->isVisible());

    // imageNamed loads an image by file name; adwall.png is 40 by 40. An unknown or empty name
    // gives a null image.
    QCOMPARE(imageNamed("adwall.png").size(), QSize(40, 40));
    QVERIFY(imageNamed("no-such-image.png").isNull());
    QVERIFY(imageNamed("").isNull());
}

// A pushed screen with setHidesBottomBarWhenPushed(true) hides the tab bar while its own tab is
// selected.
void TestScreens::pushedScreenHidesTabBar()
{
    Stage stage;
    stage.window.makeKeyAndVisible();
    QWidget* tabBar = stage.window.findChild<QWidget*>("tabBar");
    QVERIFY(tabBar->isVisible());

    Recorder* help = stage.make("H");
    help->setHidesBottomBarWhenPushed(true);
    stage.screen("A")->navigationController()->pushViewController(help, true);
    QVERIFY(!tabBar->isVisible());
    QVERIFY(stage.tabs->isTabBarHidden());
    // The tab bar hides with the tab whose stack asks for it, not with the others.
    stage.run("tab 1");
    QVERIFY(tabBar->isVisible());
    // Selecting the tab in code has the same effect as tapping its button.
    stage.tabs->setSelectedIndex(0);
    QVERIFY(!tabBar->isVisible());
    // Still hidden while a further screen sits on top of it.
    stage.run("push H I");
    QVERIFY(!tabBar->isVisible());
    stage.run("back I");
    stage.run("back H");
    QVERIFY(tabBar->isVisible());
}

void TestScreens::presentationCoversWindow()
{
    Stage stage;
    stage.window.makeKeyAndVisible();
    Recorder* m = stage.make("M");
    QPointer<NavigationController> presented = new NavigationController(m);

    bool presentedDone = false;
    // The completion runs within the call, after presentedViewController is set, so presentedDone
    // is already true on the next line.
    stage.tabs->presentViewController(presented, true, [&] {
        presentedDone = stage.tabs->presentedViewController() == presented;
    });
    QVERIFY(presentedDone);
    QCOMPARE(presented->presentingViewController(), stage.tabs);
    // A screen inside the presented navigation reports the presenter's window as its own.
    QCOMPARE(m->window(), &stage.window);
    QCOMPARE(stage.window.visibleViewController(), presented.data());
    QVERIFY(presented->view()->isVisible());
    // The presented view covers the whole window rect, including the tab bar, and follows a
    // resize.
    QCOMPARE(presented->view()->geometry(), stage.window.rect());
    QVERIFY(presented->view()->isAncestorOf(stage.window.childAt(160, 540))); // over the tab bar
    stage.window.resize(360, 640);
    QCOMPARE(presented->view()->geometry(), stage.window.rect());

    // A second presentation from the same presenter is refused.
    QPointer<ViewController> refused = new ViewController;
    stage.tabs->presentViewController(refused, true);
    QCOMPARE(stage.tabs->presentedViewController(), presented.data());
    flushDeletes();
    // The refused controller is not kept: it is deleted with the deferred deletions.
    QVERIFY(!refused);

    int dismissed = 0;
    // Dismissing on a screen inside the presented navigation closes the whole presentation and
    // runs the completion once, within the call.
    m->dismissViewControllerAnimated(true, [&] { ++dismissed; });
    QCOMPARE(dismissed, 1);
    QVERIFY(!stage.tabs->presentedViewController());
    QVERIFY(!presented->view()->isVisible());
    flushDeletes();
    QVERIFY(!presented);
    // With nothing presented, dismissing does not run the completion.
    stage.tabs->dismissViewControllerAnimated(true, [&] { ++dismissed; });
    QCOMPARE(dismissed, 1);
}

// Without a window, presentation still links presenter and presented both ways, but the presented
// view is not loaded. Dismissal runs the completion and releases the presented controller for
// deferred deletion.
void TestScreens::presentationWithoutWindow()
{
    ViewController presenter;
    QPointer<ViewController> presented = new ViewController;
    presenter.presentViewController(presented, false);
    QCOMPARE(presenter.presentedViewController(), presented.data());
    QCOMPARE(presented->presentingViewController(), &presenter);
    QVERIFY(!presented->window());
    QVERIFY(!presented->isViewLoaded());

    bool done = false;
    presented->dismissViewControllerAnimated(false, [&] { done = true; });
    QVERIFY(done);
    QVERIFY(!presenter.presentedViewController());
    flushDeletes();
    QVERIFY(!presented);
}

// Button indexes put the cancel button at 0 and the others after it. Example: "更新" is the second
// of the others, so its index is 2. With an empty cancel, the others start at 0 and
// cancelButtonIndex is -1.
void TestScreens::alertButtons_data()
{
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<QString>("tapped");
    QTest::addColumn<int>("index");

    QTest::newRow("cancel is 0") << "取消" << QStringList{"确定"} << "取消" << 0;
    QTest::newRow("others follow cancel") << "取消" << QStringList{"确定", "更新"} << "更新" << 2;
    QTest::newRow("no cancel: others from 0") << "" << QStringList{"确定", "更新"} << "确定" << 0;
    QTest::newRow("one button") << "确定" << QStringList{} << "确定" << 0;
}

void TestScreens::alertButtons()
{
    QFETCH(QString, cancel);
    QFETCH(QStringList, others);
    QFETCH(QString, tapped);
    QFETCH(int, index);

    Window window(Window::mainScreenBounds());
    window.makeKeyAndVisible();
    Delegate delegate;
    QPointer<AlertView> alert = new AlertView(QString(), QStringLiteral("消息"), &delegate, cancel, others);
    QCOMPARE(alert->numberOfButtons(), int(others.size()) + (cancel.isEmpty() ? 0 : 1));
    QCOMPARE(alert->cancelButtonIndex(), cancel.isEmpty() ? -1 : 0);
    alert->show();

    QCOMPARE(AlertView::visibleAlerts(), QList<AlertView*>{alert});
    QMessageBox* box = activeBox();
    QVERIFY(box);
    QCOMPARE(box, alert->messageBox());
    // The box is a child of the key window and has an empty window title, since the alert title is
    // empty.
    QCOMPARE(box->parentWidget(), &window);
    QVERIFY(box->windowTitle().isEmpty());
    QAbstractButton* button = nullptr;
    for (QAbstractButton* b : box->buttons()) {
        if (b->text() == tapped)
            button = b;
    }
    QVERIFY(button);
    // Each button is named alertButton plus its index, so the object name shows which index a
    // button was given.
    QCOMPARE(button->objectName(), QStringLiteral("alertButton%1").arg(index));
    QTest::mouseClick(button, Qt::LeftButton);

    // One tap gives clicked, will-dismiss and did-dismiss in this order, and the box is already
    // hidden when did-dismiss runs. The alert then leaves visibleAlerts and is deleted later.
    QCOMPARE(delegate.calls, (QStringList{QStringLiteral("clicked %1").arg(index), QStringLiteral("will %1").arg(index),
                                          QStringLiteral("did %1 hidden").arg(index)}));
    QVERIFY(AlertView::visibleAlerts().isEmpty());
    QVERIFY(!activeBox());
    flushDeletes();
    QVERIFY(!alert);
}

void TestScreens::alertShowsPlainText_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::newRow("message only") << "" << "<b>x</b>";
    QTest::newRow("title and message") << "<i>t</i>" << "<b>x</b><br>y";
}

// The message label, and the title label when there is a title, use plain text, so tags appear
// literally. This alert has no delegate.
void TestScreens::alertShowsPlainText()
{
    QFETCH(QString, title);
    QFETCH(QString, message);

    auto* alert = new AlertView(title, message, nullptr, QStringLiteral("确定"));
    alert->show();
    QMessageBox* box = activeBox();
    QVERIFY(box);
    QStringList texts{message};
    if (!title.isEmpty())
        texts << title;
    for (const QString& text : texts) {
        QLabel* label = labelWithText(box, text);
        QVERIFY2(label, qPrintable(text));
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }
    // Dismissing without animation and then flushing deletes the alert, so cleanup finds none
    // left.
    alert->dismissWithClickedButtonIndex(0, false);
    flushDeletes();
}

// Two alerts can be shown at once; visibleAlerts keeps them in show order, and the last one shown
// is active. The first has a cancel button, so index 1 is "确定". The second has none, so its index
// 0 is "确定".
void TestScreens::alertAnsweredInCode()
{
    Delegate delegate;
    auto* first = new AlertView(QString(), QStringLiteral("one"), &delegate, QStringLiteral("取消"), {QStringLiteral("确定")});
    auto* second = new AlertView(QString(), QStringLiteral("two"), &delegate, QString(), {QStringLiteral("确定")});
    first->show();
    second->show();
    QCOMPARE(AlertView::visibleAlerts(), (QList<AlertView*>{first, second}));
    QCOMPARE(activeBox(), second->messageBox());

    // Dismissing in code runs the same three delegate calls as a tap.
    first->dismissWithClickedButtonIndex(1, true);
    QCOMPARE(delegate.calls, (QStringList{"clicked 1", "will 1", "did 1 hidden"}));
    QCOMPARE(AlertView::visibleAlerts(), QList<AlertView*>{second});
    first->dismissWithClickedButtonIndex(0, true); // answered once only
    QCOMPARE(delegate.calls.size(), 3);

    QTest::mouseClick(second->buttonAtIndex(0), Qt::LeftButton);
    // Tapping the second alert adds its own three calls, six in all.
    QCOMPARE(delegate.calls.size(), 6);
    QVERIFY(AlertView::visibleAlerts().isEmpty());
    flushDeletes();
}

// After the delegate is deleted, a tap still closes the alert. The alert leaves visibleAlerts and
// is deleted like any other.
void TestScreens::alertOutlivesDelegate()
{
    auto* delegate = new Delegate;
    QPointer<AlertView> alert = new AlertView(QString(), QStringLiteral("m"), delegate, QStringLiteral("确定"));
    alert->show();
    delete delegate;
    QTest::mouseClick(alert->buttonAtIndex(0), Qt::LeftButton);
    QVERIFY(AlertView::visibleAlerts().isEmpty());
    flushDeletes();
    QVERIFY(!alert);
}

namespace {
// A screen with one text field.
class FieldScreen : public ViewController
{
public:
    // Held as a QPointer so it reads null once the screen's view, and the field with it, is
    // destroyed.
    QPointer<QLineEdit> field;

protected:
    void loadView() override
    {
        auto* view = new QWidget();
        field = new QLineEdit(view);
        field->setGeometry(10, 10, 200, 30);
        // The field is created as a child of the view before setView hands the view to the screen.
        setView(view);
    }
};
} // namespace

// As on the phone, a field takes the focus (and raises the keyboard) only when asked: not when
// the window is activated, nor when the screen that had the focused field goes away.
void TestScreens::noFieldIsFocusedUnasked()
{
    auto* first = new FieldScreen();
    auto* navigation = new NavigationController(first);
    Window window(Window::mainScreenBounds());
    window.setRootViewController(navigation);
    // Counts keyboardWillShow signals, which stand for the keyboard rising.
    QSignalSpy shows(KeyboardNotifier::instance(), &KeyboardNotifier::keyboardWillShow);
    window.makeKeyAndVisible();
    // Waiting for activation makes sure any automatic focus on activation would have happened
    // before the checks.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(QApplication::focusWidget() != first->field);
    QCOMPARE(shows.size(), 0);

    // A click focuses the field and raises the keyboard once.
    QTest::mouseClick(first->field, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), first->field.data());
    QCOMPARE(shows.size(), 1);

    auto* second = new FieldScreen();
    // Pushing a second field screen does not focus its field.
    navigation->pushViewController(second, false);
    QVERIFY(QApplication::focusWidget() != second->field);
    navigation->popViewControllerAnimated(false);
    // Pending events get time to run. The count must still be 1, so returning to the first screen
    // does not focus its field again.
    TestWait::quietPeriod(20);
    QCOMPARE(shows.size(), 1);
}

TASKWALL_TEST_MAIN(TestScreens)
#include "tst_screens.moc"
