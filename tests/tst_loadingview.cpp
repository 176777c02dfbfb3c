// Tips and the busy overlay, driven on a real window: what they show, where, for how long,
// whether clicks get through, and how the busy overlay's worker reports back.

#include "Platform/System/DeviceFacts.h"
#include "Platform/UI/ProgressHud.h"
#include "View/LoadingView.h"

#include "support/TestMain.h"
#include "support/TestWait.h"

#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <memory>

namespace {

// A gate the worker waits at, so the overlay stays up while the test looks at it. Shared, so a
// worker that outlives its test case still finds it.
struct Gate
{
    // The semaphore starts with no permits, so each pass() blocks its worker until open() is
    // called; that is what keeps a busy overlay on screen while a test inspects it.
    QSemaphore semaphore;
    // Releases 1000 permits in one call, so every worker already waiting, and later ones up to
    // that count, go through without the test counting them; cleanup calls it so no worker stays
    // blocked after its test case.
    void open() { semaphore.release(1000); }
    // Runs on the worker's thread inside the work lambda and blocks there until a permit exists.
    void pass() { semaphore.acquire(); }
};

// Centre of the HUD's inner box, taken from the box's own geometry; the tests compare it with
// window positions such as y 284 + 130, which relies on the HUD filling the window from its
// origin.
QPointF boxCentre(ProgressHud* hud)
{
    return QRectF(hud->box()->geometry()).center();
}

} // namespace

class TestLoadingView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tipIgnoresMissingViewOrText_data();
    void tipIgnoresMissingViewOrText();
    void tipShowsPlainTextBelowTheCentre();
    void tipHidesAfterItsDelay_data();
    void tipHidesAfterItsDelay();
    void twoTipsStackInCallOrder();
    void tipLetsClicksThrough();

    void busyOverlayLook_data();
    void busyOverlayLook();
    void busyOverlayWithEmptyMessageShowsSpinnerAlone();
    void busyOverlayBlocksClicksUntilWorkReturns();
    void busyOverlayHoldsTheKeyboardUntilWorkReturns();
    void busyOverlayWithoutViewNeverRunsWork();
    void workerResultArrivesOnMainThreadBeforeHiding();
    void resultOnlyReachesLiveReceiver_data();
    void resultOnlyReachesLiveReceiver();

    void hideHudForViewHidesTopmostOnly();

private:
    // Created afresh in init and deleted in cleanup, so each test case starts with a window that
    // has no HUDs.
    QWidget* m_window = nullptr;
    // Child of m_window and deleted with it; its rectangle is placed to lie under the boxes the
    // tests click on.
    QPushButton* m_button = nullptr;
    // Held through a shared_ptr that the work lambdas copy, so a worker still running after
    // cleanup keeps the gate alive.
    std::shared_ptr<Gate> m_gate;
};

void TestLoadingView::init()
{
    m_window = new QWidget;
    // A 320 x 568 window has its centre at (160, 284), the reference point for every box offset
    // checked below.
    m_window->resize(320, 568);
    // Under the tip's box (centre y 284 + 130) and the busy box (centre y 284 - 40).
    m_button = new QPushButton(QStringLiteral("Go"), m_window);
    // The button spans x 60..260 and y 230..430, so it contains the busy box centre (y 244 on a
    // phone), the tip box centre (y 414) and the point (70, 420).
    m_button->setGeometry(60, 230, 200, 200);
    m_window->show();
    // Clicks are sent through the native window handle, which needs the window exposed first.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_gate = std::make_shared<Gate>();
}

void TestLoadingView::cleanup()
{
    // Opened before waiting for workers, so no worker is still blocked at pass() when
    // waitForWorkers is called.
    m_gate->open();
    LoadingView::waitForWorkers();
    // Undoes the device facts that busyOverlayLook sets, so later cases see the system's own
    // facts.
    DeviceFacts::resetForTesting();
    // Deleting the window also deletes its children, including any HUD still showing and the
    // button.
    delete m_window;
    m_window = nullptr;
    // Handles events left queued by the test case before the next case's init builds a new window.
    QCoreApplication::processEvents();
}

void TestLoadingView::tipIgnoresMissingViewOrText_data()
{
    QTest::addColumn<bool>("withView");
    QTest::addColumn<QString>("text");
    // One row with no view and two with a view but no text; an empty and a null QString must both
    // be ignored.
    QTest::newRow("no view") << false << QStringLiteral("提示");
    QTest::newRow("empty text") << true << QStringLiteral("");
    QTest::newRow("null text") << true << QString();
}

void TestLoadingView::tipIgnoresMissingViewOrText()
{
    QFETCH(bool, withView);
    QFETCH(QString, text);
    // In the "no view" row nothing has a view to attach to, so the window must still have no HUD
    // afterwards.
    LoadingView::showTipMsgOnView(withView ? m_window : nullptr, text, 1.0);
    QVERIFY(m_window->findChildren<ProgressHud*>().isEmpty());
}

void TestLoadingView::tipShowsPlainTextBelowTheCentre()
{
    // Markup in the text checks that the tip shows it literally rather than rendering it.
    const QString text = QStringLiteral("<b>余额不足</b>");
    // A 0.2 s delay lets the tip go well inside the 3000 ms wait at the end.
    LoadingView::showTipMsgOnView(m_window, text, 0.2);

    const QList<ProgressHud*> huds = ProgressHud::allHUDsForView(m_window);
    QCOMPARE(huds.size(), 1);
    // The QPointer turns null once the HUD is deleted, which is how the end of the test sees it
    // removed.
    QPointer<ProgressHud> hud = huds.first();
    QVERIFY(hud->isVisible());
    QCOMPARE(hud->mode(), ProgressHud::Mode::Text);
    // The HUD covers the whole window, so its box geometry can be compared with window positions.
    QCOMPARE(hud->geometry(), m_window->rect());

    auto* details = hud->findChild<QLabel*>(QStringLiteral("hudDetailsLabel"));
    auto* label = hud->findChild<QLabel*>(QStringLiteral("hudLabel"));
    QVERIFY(details && label);
    QCOMPARE(details->text(), text);
    QCOMPARE(details->textFormat(), Qt::PlainText);
    QVERIFY(details->isVisible());
    QCOMPARE(details->font().pixelSize(), 15);
    // In text mode only the details label shows: the title label is empty and hidden, and the
    // spinner is hidden.
    QVERIFY(label->text().isEmpty());
    QVERIFY(!label->isVisible());
    QVERIFY(!hud->findChild<QWidget*>(QStringLiteral("hudSpinner"))->isVisible());

    const QPointF centre = boxCentre(hud);
    // The tip box sits 130 px below the window centre: 284 + 130 = 414, with 1 px allowed for
    // rounding.
    QVERIFY2(qAbs(centre.y() - (284 + 130)) <= 1, qPrintable(QString::number(centre.y())));
    // Centred horizontally: 320 / 2 = 160.
    QVERIFY(qAbs(centre.x() - 160) <= 1);

    // Removed from the view once hidden.
    QTRY_VERIFY_WITH_TIMEOUT(hud.isNull(), 3000);
    // Once the HUD is deleted, no HUD is left anywhere below the window.
    QVERIFY(m_window->findChildren<ProgressHud*>().isEmpty());
}

void TestLoadingView::tipHidesAfterItsDelay_data()
{
    QTest::addColumn<double>("delay");
    // A zero delay checks a tip that starts going at once; 0.3 s checks one that must stay whole
    // first.
    QTest::newRow("0 s") << 0.0;
    QTest::newRow("0.3 s") << 0.3;
}

void TestLoadingView::tipHidesAfterItsDelay()
{
    QFETCH(double, delay);
    // Started before the tip is shown, so both measured times cover its whole life.
    QElapsedTimer clock;
    clock.start();
    LoadingView::showTipMsgOnView(m_window, QStringLiteral("已提交"), delay);
    // value(0) gives nullptr on an empty list, so a missing HUD fails the QVERIFY instead of
    // crashing.
    QPointer<ProgressHud> hud = ProgressHud::allHUDsForView(m_window).value(0);
    QVERIFY(hud);
    QVERIFY(hud->isVisible());

    // When the tip starts to go (its first step of fading, or its end when there was nothing to
    // fade) and when it is gone, as they happen rather than when the test looks: the tip stays
    // whole for its delay however busy the machine.
    qint64 goingFrom = -1;
    // Both times stay -1 until the matching event is seen.
    qint64 hiddenAt = -1;
    // The test requires the fade to run through an opacity effect, since that effect's signal is
    // what marks the start of going.
    auto* opacity = qobject_cast<QGraphicsOpacityEffect*>(hud->graphicsEffect());
    QVERIFY(opacity != nullptr);
    // Records only the first opacity change made while the HUD is hiding, ignoring changes made
    // while it appears; the HUD as context drops this connection, and its references to locals,
    // when the HUD is deleted.
    connect(opacity, &QGraphicsOpacityEffect::opacityChanged, hud, [&] {
        if (goingFrom < 0 && hud->isHiding())
            goingFrom = clock.elapsed();
    });
    // Also uses the HUD as context; when nothing faded first, the moment of hiding counts as the
    // moment it started to go.
    connect(hud, &ProgressHud::hudWasHidden, hud, [&] {
        hiddenAt = clock.elapsed();
        if (goingFrom < 0)
            goingFrom = hiddenAt;
    });

    QTRY_VERIFY_WITH_TIMEOUT(hiddenAt >= 0, 3000);
    // For the 0.3 s row the tip must not start going before 300 ms.
    QVERIFY2(goingFrom >= qint64(delay * 1000), qPrintable(QString::number(goingFrom)));
    // The delay plus a short fade, not a second longer.
    QVERIFY2(hiddenAt < qint64(delay * 1000) + 1000, qPrintable(QString::number(hiddenAt)));
    // Hiding must be followed by deletion of the HUD.
    QTRY_VERIFY(hud.isNull());
}

void TestLoadingView::twoTipsStackInCallOrder()
{
    // The first tip has the shorter delay, so it should go first although both are shown together.
    LoadingView::showTipMsgOnView(m_window, QStringLiteral("第一"), 0.2);
    LoadingView::showTipMsgOnView(m_window, QStringLiteral("第二"), 0.4);
    // The list comes back in creation order, which the two checks below rely on.
    const QList<ProgressHud*> huds = ProgressHud::allHUDsForView(m_window);
    QCOMPARE(huds.size(), 2);
    QCOMPARE(huds[0]->detailsLabelText(), QStringLiteral("第一"));
    QCOMPARE(huds[1]->detailsLabelText(), QStringLiteral("第二"));
    // The later one is drawn on top of the earlier one.
    QVERIFY(m_window->children().indexOf(huds[1]) > m_window->children().indexOf(huds[0]));

    // QPointers because the raw pointers in huds dangle once each tip deletes itself.
    QPointer<ProgressHud> first = huds[0];
    QPointer<ProgressHud> second = huds[1];
    QStringList hiddenInOrder;
    for (ProgressHud* hud : huds) {
        // hud is captured by value; the slot runs during hudWasHidden while that HUD still exists,
        // so reading its text there is valid.
        connect(hud, &ProgressHud::hudWasHidden, this, [&hiddenInOrder, hud] { hiddenInOrder.append(hud->detailsLabelText()); });
    }
    // Both must be deleted within 3 s, long after the 0.4 s delay.
    QTRY_VERIFY_WITH_TIMEOUT(first.isNull() && second.isNull(), 3000);
    // Each goes after its own delay: the shorter one first.
    QCOMPARE(hiddenInOrder, (QStringList{QStringLiteral("第一"), QStringLiteral("第二")}));
}

void TestLoadingView::tipLetsClicksThrough()
{
    QSignalSpy clicked(m_button, &QPushButton::clicked);
    // A 5 s delay keeps the tip up for the whole check; cleanup deletes it with the window.
    LoadingView::showTipMsgOnView(m_window, QStringLiteral("操作太频繁"), 5.0);
    ProgressHud* hud = ProgressHud::allHUDsForView(m_window).value(0);
    QVERIFY(hud);
    // Used as a window position, which holds because the tip fills the window from its origin.
    const QPoint inBox = hud->box()->geometry().center();
    // Precondition: the click lands where the button lies under the tip's box.
    QVERIFY(m_button->geometry().contains(inBox));

    // Sent through the native window, so the widget under the point is found as for a real click
    // and the tip's box gets its chance to take it.
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, inBox);
    // Exactly one click reached the button through the tip.
    QCOMPARE(clicked.size(), 1);
}

void TestLoadingView::busyOverlayLook_data()
{
    QTest::addColumn<bool>("pad");
    QTest::addColumn<qreal>("offset");
    // Expected vertical offset of the busy box from the window centre: -40 on a phone, -80 on a
    // pad.
    QTest::newRow("phone") << false << qreal(-40);
    QTest::newRow("pad") << true << qreal(-80);
}

void TestLoadingView::busyOverlayLook()
{
    QFETCH(bool, pad);
    QFETCH(qreal, offset);
    // Starts from the real facts and changes only the interface idiom; cleanup resets the
    // override.
    DeviceFacts::Facts facts = DeviceFacts::systemFacts();
    facts.interfaceIdiom = pad ? DeviceFacts::InterfaceIdiom::Pad : DeviceFacts::InterfaceIdiom::Phone;
    DeviceFacts::setFactsForTesting(facts);
    // The lambda copies the shared_ptr rather than reading m_gate through this, so the worker
    // thread never touches the test object.
    auto gate = m_gate;
    // The work blocks at the gate, so the overlay stays up while the checks below run.
    LoadingView::showLoadingOnView(m_window, QStringLiteral("正在提交..."), [gate] { gate->pass(); });

    ProgressHud* hud = ProgressHud::allHUDsForView(m_window).value(0);
    QVERIFY(hud);
    QCOMPARE(hud->mode(), ProgressHud::Mode::Indeterminate);
    QVERIFY(hud->findChild<QWidget*>(QStringLiteral("hudSpinner"))->isVisible());
    // Background is black at 90 % opacity: 0.9 * 255 = 229.5, which qRound makes 230.
    QCOMPARE(hud->color(), QColor(0, 0, 0, qRound(0.9 * 255)));
    QCOMPARE(hud->textColor(), QColor(Qt::white));
    auto* details = hud->findChild<QLabel*>(QStringLiteral("hudDetailsLabel"));
    QCOMPARE(details->text(), QStringLiteral("正在提交..."));
    QCOMPARE(details->font().pixelSize(), 15);
    // The details text is drawn white like the HUD's text colour.
    QCOMPARE(details->palette().color(QPalette::WindowText), QColor(Qt::white));
    // Phone: 284 - 40 = 244; pad: 284 - 80 = 204, each within 1 px.
    QVERIFY(qAbs(boxCentre(hud).y() - (284 + offset)) <= 1);
}

void TestLoadingView::busyOverlayWithEmptyMessageShowsSpinnerAlone()
{
    auto gate = m_gate;
    // A null message must leave both labels hidden, with only the spinner showing.
    LoadingView::showLoadingOnView(m_window, QString(), [gate] { gate->pass(); });
    ProgressHud* hud = ProgressHud::allHUDsForView(m_window).value(0);
    QVERIFY(hud);
    QVERIFY(hud->findChild<QWidget*>(QStringLiteral("hudSpinner"))->isVisible());
    QVERIFY(!hud->findChild<QLabel*>(QStringLiteral("hudDetailsLabel"))->isVisible());
    QVERIFY(!hud->findChild<QLabel*>(QStringLiteral("hudLabel"))->isVisible());
}

void TestLoadingView::busyOverlayBlocksClicksUntilWorkReturns()
{
    QSignalSpy clicked(m_button, &QPushButton::clicked);
    auto gate = m_gate;
    // The work blocks at the gate, so the overlay stays up through both clicks.
    LoadingView::showLoadingOnView(m_window, QStringLiteral("加载中"), [gate] { gate->pass(); });
    QPointer<ProgressHud> hud = ProgressHud::allHUDsForView(m_window).value(0);
    QVERIFY(hud);

    // Outside the box too: the overlay covers the whole view.
    const QPoint points[] = {hud->box()->geometry().center(), QPoint(70, 420)};
    // Each point lies on the button, so any click that got past the overlay would be counted.
    for (const QPoint& point : points) {
        QVERIFY(m_button->geometry().contains(point));
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, point);
    }
    // Neither click reached the button, including the one outside the box.
    QCOMPARE(clicked.size(), 0);

    // Lets the work return, after which the overlay is removed.
    gate->open();
    QTRY_VERIFY_WITH_TIMEOUT(hud.isNull(), 3000);
    // The same point outside the box now reaches the button.
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, QPoint(70, 420));
    QCOMPARE(clicked.size(), 1);
}

// Keys go to whatever has the focus: while the busy overlay is up that is the overlay, so
// typing, Tab, Space and Return reach none of the controls it covers.
void TestLoadingView::busyOverlayHoldsTheKeyboardUntilWorkReturns()
{
    // The field sits above the button (y 40..70) and starts with the focus, so typing into it
    // would show as text.
    auto* field = new QLineEdit(m_window);
    field->setGeometry(60, 40, 200, 30);
    field->show();
    // StrongFocus lets Tab move the focus to the button, and Space or Return would then click it,
    // so any leaked key would show.
    m_button->setFocusPolicy(Qt::StrongFocus);
    QSignalSpy clicked(m_button, &QPushButton::clicked);
    // Focus and key delivery need the window to be active.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    field->setFocus();
    // Precondition: the field has the keyboard before the overlay appears.
    QCOMPARE(QApplication::focusWidget(), field);

    auto gate = m_gate;
    LoadingView::showLoadingOnView(m_window, QStringLiteral("加载中"), [gate] { gate->pass(); });
    QPointer<ProgressHud> hud = ProgressHud::allHUDsForView(m_window).value(0);
    QVERIFY(hud);
    // Each key goes to whatever has the focus at that moment, so a Tab that moved the focus would
    // let the following Space or Return click the button.
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_Tab, Qt::Key_Space, Qt::Key_Return, Qt::Key_Tab, Qt::Key_Return}) {
        QTest::keyClick(QApplication::focusWidget(), key);
    }
    // No character reached the field, no click reached the button, and the focus never moved onto
    // the button.
    QVERIFY(field->text().isEmpty());
    QCOMPARE(clicked.size(), 0);
    QVERIFY(QApplication::focusWidget() != m_button);

    gate->open();
    QTRY_VERIFY_WITH_TIMEOUT(hud.isNull(), 3000);
    QCOMPARE(QApplication::focusWidget(), field); // the keyboard goes back where it was
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    // Typing works again once the overlay is gone.
    QCOMPARE(field->text(), QStringLiteral("a"));
}

void TestLoadingView::busyOverlayWithoutViewNeverRunsWork()
{
    // Atomic and shared because the lambdas may run on a worker thread and own their copy of the
    // counter.
    auto ran = std::make_shared<std::atomic_int>(0);
    QObject receiver;
    // Both forms are called with no view: one without a result, and one whose work returns an int
    // for a receiver.
    LoadingView::showLoadingOnView(nullptr, QStringLiteral("加载中"), [ran] { ++*ran; });
    LoadingView::showLoadingOnView(
        nullptr, QStringLiteral("加载中"), [ran] { return ++*ran; }, &receiver, [ran](int) { ++*ran; });
    // Gives any worker that was wrongly started time to run.
    TestWait::quietPeriod(50);
    // Waits for any workers and handles queued deliveries before counting, so a late run would
    // still be counted.
    LoadingView::waitForWorkers();
    QCoreApplication::processEvents();
    // Any of the three lambdas running would have made the count nonzero.
    QCOMPARE(ran->load(), 0);
}

void TestLoadingView::workerResultArrivesOnMainThreadBeforeHiding()
{
    QObject receiver;
    QThread* const mainThread = QThread::currentThread();
    QThread* workerThread = nullptr;
    QThread* deliveryThread = nullptr;
    // -1 until delivery, so the wait below sees when the result has arrived.
    int delivered = -1;
    bool overlayUpAtDelivery = false;
    QWidget* const view = m_window;

    // The work returns its own thread together with 42; the result lambda records its own thread
    // and whether the overlay still exists when it runs.
    LoadingView::showLoadingOnView(
        m_window, QStringLiteral("查询中"),
        [] { return std::make_pair(QThread::currentThread(), 42); }, &receiver,
        [&](std::pair<QThread*, int> result) {
            workerThread = result.first;
            delivered = result.second;
            deliveryThread = QThread::currentThread();
            // Read at the moment of delivery: exactly one HUD must still be on the view, so the
            // result arrives before the overlay is removed.
            overlayUpAtDelivery = ProgressHud::allHUDsForView(view).size() == 1;
        });

    QTRY_COMPARE_WITH_TIMEOUT(delivered, 42, 3000);
    QVERIFY(workerThread != nullptr);
    // The work ran off the main thread.
    QVERIFY(workerThread != mainThread);
    // The result was handed over on the main thread.
    QCOMPARE(deliveryThread, mainThread);
    QVERIFY(overlayUpAtDelivery);
    // The overlay goes after the result has been delivered.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->findChildren<ProgressHud*>().isEmpty(), 3000);
}

void TestLoadingView::resultOnlyReachesLiveReceiver_data()
{
    QTest::addColumn<bool>("destroyReceiver");
    QTest::addColumn<bool>("destroyView");
    // Covers a deleted receiver, a deleted view with a live receiver, and both deleted.
    QTest::newRow("receiver gone") << true << false;
    QTest::newRow("view gone, receiver alive") << false << true;
    QTest::newRow("both gone") << true << true;
}

void TestLoadingView::resultOnlyReachesLiveReceiver()
{
    QFETCH(bool, destroyReceiver);
    QFETCH(bool, destroyView);
    // On the heap so the test can delete it while the work is blocked; nothing else owns it.
    auto* receiver = new QObject;
    // A child of m_window, so cleanup deletes it in the rows that keep it.
    auto* view = new QWidget(m_window);
    view->resize(320, 568);
    view->show();
    // Adds 1 for the expected status "1" and 100 for anything else, so a wrong value shows as a
    // count of 100 or more.
    auto calls = std::make_shared<int>(0);
    auto gate = m_gate;
    // Atomic because the worker thread sets it and the main thread reads it.
    auto finished = std::make_shared<std::atomic_bool>(false);

    LoadingView::showLoadingOnView(
        view, QStringLiteral("提交中"),
        [gate, finished] {
            // Blocks until the deletions below are done, so they happen while the work is still
            // running.
            gate->pass();
            *finished = true;
            return QStringLiteral("1");
        },
        receiver, [calls](const QString& status) { *calls += status == QStringLiteral("1") ? 1 : 100; });

    // The deletions happen while the worker is blocked at the gate.
    if (destroyReceiver)
        delete receiver;
    if (destroyView)
        delete view;
    gate->open();
    // Waits until the worker has passed the gate and produced its result.
    QTRY_VERIFY_WITH_TIMEOUT(finished->load(), 3000);
    // Makes sure the worker has fully ended before the delivery is checked.
    LoadingView::waitForWorkers();

    if (destroyReceiver) {
        TestWait::quietPeriod(50); // the queued delivery would have come by now
        QCOMPARE(*calls, 0);
    } else {
        // With the receiver alive, exactly one delivery arrives, even in the row where the view
        // was deleted.
        QTRY_COMPARE(*calls, 1);
    }
    if (!destroyView)
        QTRY_VERIFY(view->findChildren<ProgressHud*>().isEmpty());
    // Deleted here only when the test did not already delete it.
    if (!destroyReceiver)
        delete receiver;
}

void TestLoadingView::hideHudForViewHidesTopmostOnly()
{
    // With no view, or a view without a HUD, nothing is hidden and nullptr is returned.
    QCOMPARE(ProgressHud::hideHUDForView(nullptr, false), nullptr);
    QCOMPARE(ProgressHud::hideHUDForView(m_window, false), nullptr);

    // Two HUDs shown directly; the later one is above the earlier one.
    auto* lower = new ProgressHud(m_window);
    lower->show(false);
    auto* upper = new ProgressHud(m_window);
    upper->show(false);
    // The list is in creation order, lower before upper.
    QCOMPARE(ProgressHud::allHUDsForView(m_window), (QList<ProgressHud*>{lower, upper}));

    // Hides the topmost HUD, the one created last, and leaves the other alone.
    QPointer<ProgressHud> hidden = ProgressHud::hideHUDForView(m_window, false);
    QCOMPARE(hidden.data(), upper);
    QVERIFY(!upper->isVisible());
    QVERIFY(lower->isVisible());
    QCOMPARE(ProgressHud::allHUDsForView(m_window), QList<ProgressHud*>{lower});
    // The hidden HUD is deleted afterwards.
    QTRY_VERIFY(hidden.isNull()); // removed from the view

    // Called with true, the call returns the remaining HUD, and the list is empty straight after
    // the call.
    QCOMPARE(ProgressHud::hideHUDForView(m_window, true), lower);
    QVERIFY(ProgressHud::allHUDsForView(m_window).isEmpty());
}

TASKWALL_TEST_MAIN(TestLoadingView)
#include "tst_loadingview.moc"
