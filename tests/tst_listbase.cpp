// The list screen base in a real window: the pull-to-refresh cycle from a mouse drag, the
// delayed reload, load-more at the exact bottom, delivered pages, heights, and teardown.

#include "Platform/System/DeviceFacts.h"
#include "Platform/System/NotificationCenter.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "ViewControllers/BaseListViewController.h"

#include "support/LoopbackAppServer.h"
#include "support/TestMain.h"
#include "support/TestWait.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// A list layout as Designer would build it: the table fills the screen.
struct ListUi
{
    TableView* baseTableView = nullptr;
    // Nests the table inside a mainView widget, with no margins on either layout, so the table
    // gets the whole screen; the pull test checks that size.
    void setupUi(QWidget* screen)
    {
        auto* layout = new QVBoxLayout(screen);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* mainView = new QWidget(screen);
        mainView->setObjectName(QStringLiteral("mainView"));
        layout->addWidget(mainView);
        auto* inner = new QVBoxLayout(mainView);
        inner->setContentsMargins(0, 0, 0, 0);
        baseTableView = new TableView(mainView);
        baseTableView->setObjectName(QStringLiteral("baseTableView"));
        inner->addWidget(baseTableView);
    }
};

// Builds count maps, each with one title of the form "prefix i". For example, rows(2, "c") gives
// "c 0" and "c 1", so pages from different calls compare as different content.
QVariantList rows(int count, const QString& prefix = QStringLiteral("row"))
{
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list << QVariantMap{{QStringLiteral("title"), QStringLiteral("%1 %2").arg(prefix).arg(i)}};
    return list;
}

// Records each hook the base class calls instead of going to a server: reload times, load-more
// calls with the page asked for, and login changes.
class List : public BaseListViewController
{
public:
    explicit List(bool showPull)
    {
        setIsShowPull(showPull);
    }

    std::unique_ptr<ListUi> ui;
    // Optional; a test sets it just before the moment it wants reload times measured from.
    QElapsedTimer* clock = nullptr;
    QList<qint64> reloadsAt; // ms on `clock` when infoFromServer ran
    // Lives outside the list so the count can still be read after the list has been deleted.
    int* reloadCounter = nullptr;
    int loadMores = 0;
    QList<int> pagesAsked;
    QList<bool> logins;

    using BaseListViewController::reloadTableViewDataSource;

protected:
    void loadView() override { loadViewFromUi(ui); }
    void infoFromServer() override
    {
        // Records 0 when no clock is attached, so tests that do not time reloads still count them.
        reloadsAt << (clock ? clock->elapsed() : 0);
        if (reloadCounter)
            ++*reloadCounter;
    }
    void loadMoreFromServer() override
    {
        ++loadMores;
        // Records the page the base class has already moved to when it asks for more.
        pagesAsked << currentPage();
    }
    void loginStatusChanged(bool loggedIn) override { logins << loggedIn; }
};

// A screen whose own height answers size its section views.
class TallHeaders : public List
{
public:
    // Header 30 and footer 12 for every section, with no pull header.
    TallHeaders()
        : List(false)
    {
    }
    qreal heightForHeaderInSection(TableView*, int) override { return 30; }
    qreal heightForFooterInSection(TableView*, int) override { return 12; }
};

// Matches a last-updated line that ends in a full date and time in the form yyyy-MM-dd hh:mm:ss.
const QRegularExpression kLastUpdated(QStringLiteral("^上次更新: \\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));

} // namespace

class TestListBase : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void pullCycleFromMouseDrag();
    void startFromCodeReloadsAfterDelay();
    void delayedReloadGoesWithScreen();
    void loadMoreOnlyAtExactBottom_data();
    void loadMoreOnlyAtExactBottom();
    void noMoreDataStopsLoadMoreForGood();
    void updateWithContentArrayByPage();
    void stopsWithoutLoadChangeNothing();
    void sectionHeights_data();
    void sectionHeights();
    void sectionViewsFollowScreenHeights();
    void rowsCellsAndSelection();
    void loginNotificationReachesEveryList();
    void screenGoneWhileQueuedRequestRunsGetsNoCompletion();

private:
    // Puts the list under a navigation controller in a new key window and waits until the window
    // is exposed; the new window replaces any earlier one.
    List* show(List* list, int rowCount);
    void drag(QPoint from, int distance);
    void release(QPoint at);
    TableView* table() const { return m_list->baseTableView(); }

    std::unique_ptr<Window> m_window;
    NavigationController* m_navigation = nullptr;
    List* m_list = nullptr;
};

// The raw pointers are only cleared here, because the test does not own those screens through
// them.
void TestListBase::cleanup()
{
    m_window.reset();
    m_navigation = nullptr;
    m_list = nullptr;
    // Undoes the facts override that sectionHeights installs.
    DeviceFacts::resetForTesting();
    // Runs pending deleteLater calls now, so objects scheduled for deletion in this test do not
    // outlive it into the next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

List* TestListBase::show(List* list, int rowCount)
{
    m_list = list;
    // Rows go in before the window shows, so the first layout already has them.
    list->setContentArray(rows(rowCount));
    m_window = std::make_unique<Window>(Window::mainScreenBounds());
    m_navigation = new NavigationController(list);
    m_window->setRootViewController(m_navigation);
    m_window->makeKeyAndVisible();
    // QVERIFY returns from the function it fails in, which only compiles in a void function; the
    // lambda gives it one inside this pointer-returning helper.
    [&] { QVERIFY(QTest::qWaitForWindowExposed(m_window.get())); }();
    return list;
}

// A real drag on the table: press, move in small steps; the button stays down.
void TestListBase::drag(QPoint from, int distance)
{
    // Converted to window coordinates because mouse events go to the window handle rather than to
    // the table.
    const QPoint start = table()->mapTo(m_window.get(), from);
    QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, {}, start);
    // Uses 5-pixel steps in the drag's direction, so a distance of 100 gives 20 moves ending at
    // +100. The loop stops once a step would pass |distance|.
    const int step = distance > 0 ? 5 : -5;
    for (int moved = step; std::abs(moved) <= std::abs(distance); moved += step)
        QTest::mouseMove(m_window->windowHandle(), start + QPoint(0, moved));
}

void TestListBase::release(QPoint at)
{
    QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, {}, table()->mapTo(m_window.get(), at));
}

void TestListBase::pullCycleFromMouseDrag()
{
    // Shows 30 rows, more than the table can display, with a pull header.
    show(new List(true), 30);
    PullToRefreshHeader* header = m_list->refreshHeaderView();
    QVERIFY(header);
    QCOMPARE(header->parentWidget(), table());
    // Just above the first row, as large as the table the layout made.
    QCOMPARE(table()->size(), QSize(320, 568 - NavigationBar::barHeight));
    // The header sits directly above the content, as tall and wide as the table, so pulling down
    // reveals its bottom edge.
    QCOMPARE(header->geometry(), QRect(0, -table()->height(), table()->width(), table()->height()));
    QCOMPARE(header->statusText(), QStringLiteral("下拉刷新..."));
    QVERIFY2(kLastUpdated.match(header->lastUpdatedText()).hasMatch(), qPrintable(header->lastUpdatedText()));

    drag(QPoint(160, 50), 100); // half speed past the top: pulled about 50, not enough
    QCOMPARE(header->statusText(), QStringLiteral("下拉刷新..."));
    // Further moves continue the same press down to 250 px, far enough to pass the trigger
    // distance.
    for (int moved = 105; moved <= 250; moved += 5)
        QTest::mouseMove(m_window->windowHandle(), table()->mapTo(m_window.get(), QPoint(160, 50 + moved)));
    QVERIFY(table()->contentOffset().y() < -PullToRefreshHeader::kTriggerDistance);
    QCOMPARE(header->statusText(), QStringLiteral("释放刷新..."));

    QElapsedTimer clock;
    m_list->clock = &clock;
    clock.start(); // before the release, so that the pause cannot start before the clock
    // Released past the trigger: the header switches to loading at once, but the reload itself
    // waits for the delay.
    release(QPoint(160, 300));
    QCOMPARE(header->statusText(), QStringLiteral("正在刷新..."));
    QVERIFY(!m_list->isReloading()); // not before the pause
    QCOMPARE(m_list->currentPage(), 0);

    // A second pull while the header is loading triggers nothing: one reload, and only once the
    // pause since the first release is over (the reload's own time, however late the test
    // looks).
    drag(QPoint(160, 50), 250);
    release(QPoint(160, 300));
    // Polls until the single delayed reload has run, accepting a run up to 10 ms earlier than
    // kReloadDelayMs.
    QTRY_COMPARE(m_list->reloadsAt.size(), 1);
    QVERIFY2(m_list->reloadsAt.first() >= BaseListViewController::kReloadDelayMs - 10,
             qPrintable(QString::number(m_list->reloadsAt.first())));
    QVERIFY(m_list->isReloading());
    // Running the reload moves the list to page 1.
    QCOMPARE(m_list->currentPage(), 1);

    // Pulling during the reload starts nothing either.
    drag(QPoint(160, 50), 250);
    release(QPoint(160, 300));
    // Waits long enough for another delayed reload to have run, had the pull started one.
    TestWait::quietPeriod(700);
    QCOMPARE(m_list->reloadsAt.size(), 1);
    QCOMPARE(header->statusText(), QStringLiteral("正在刷新..."));

    // Ending the reload returns the header to Normal, refreshes its last-updated text and scrolls
    // the table back to offset 0.
    m_list->stopEGOReloading();
    QVERIFY(!m_list->isReloading());
    QCOMPARE(header->state(), PullToRefreshHeader::State::Normal);
    QCOMPARE(header->statusText(), QStringLiteral("下拉刷新..."));
    QVERIFY(kLastUpdated.match(header->lastUpdatedText()).hasMatch());
    QTRY_COMPARE(table()->contentOffset().y(), 0.0);

    // The next pull starts the next cycle.
    drag(QPoint(160, 50), 250);
    release(QPoint(160, 300));
    QTRY_COMPARE(m_list->reloadsAt.size(), 2);
}

void TestListBase::startFromCodeReloadsAfterDelay()
{
    show(new List(true), 3);
    QElapsedTimer clock;
    m_list->clock = &clock;
    clock.start();
    // Started from code rather than by a drag, the header still shows loading at once.
    m_list->startEGOReloading();
    QCOMPARE(m_list->refreshHeaderView()->state(), PullToRefreshHeader::State::Loading);
    QCOMPARE(m_list->refreshHeaderView()->statusText(), QStringLiteral("正在刷新..."));
    QTRY_COMPARE(m_list->reloadsAt.size(), 1);
    // At least 470 ms after the clock started, because the reload waits out the delay.
    QVERIFY(m_list->reloadsAt.first() >= 470);
    QVERIFY(m_list->isReloading());

    m_list->stopEGOReloading();
    QCOMPARE(m_list->refreshHeaderView()->statusText(), QStringLiteral("下拉刷新..."));
    // A stopped cycle schedules nothing more, so there is still one reload after 600 ms.
    TestWait::quietPeriod(600);
    QCOMPARE(m_list->reloadsAt.size(), 1);
}

void TestListBase::delayedReloadGoesWithScreen()
{
    int reloads = 0;
    auto* list = new List(true);
    list->reloadCounter = &reloads;
    // Sized by hand because this list is never shown in a window.
    list->view()->resize(320, 524);
    list->startEGOReloading();
    QCOMPARE(list->refreshHeaderView()->state(), PullToRefreshHeader::State::Loading);
    // Deleted while its reload is still pending; reloads lives on the stack, so the count stays
    // readable.
    delete list;
    TestWait::quietPeriod(700);
    // The pending reload went away with the screen.
    QCOMPARE(reloads, 0);
}

void TestListBase::loadMoreOnlyAtExactBottom_data()
{
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("loadsMore");
    QTest::newRow("scrolled to the very bottom") << 30 << "exact" << true;
    QTest::newRow("half a point above the bottom") << 30 << "almost" << false;
    QTest::newRow("dragged past the end, settles at the bottom") << 30 << "drag" << true;
    QTest::newRow("short list dragged far up") << 5 << "drag" << false;
    QTest::newRow("at the bottom while reloading") << 30 << "reloading" << false;
}

void TestListBase::loadMoreOnlyAtExactBottom()
{
    QFETCH(int, rowCount);
    QFETCH(QString, how);
    QFETCH(bool, loadsMore);
    show(new List(false), rowCount);
    // This is the content offset at which the last row's bottom meets the frame's bottom.
    const qreal bottom = table()->contentSize().height() - table()->frameHeight();

    if (how == QLatin1String("exact")) {
        table()->setContentOffset(QPointF(0, bottom));
    } else if (how == QLatin1String("almost")) {
        table()->setContentOffset(QPointF(0, bottom - 0.5));
    } else if (how == QLatin1String("reloading")) {
        // Starts a reload first so that reaching the bottom happens while reloading.
        m_list->reloadTableViewDataSource();
        table()->setContentOffset(QPointF(0, bottom));
    } else {
        // Starts 100 px above the bottom, or at 0 for a list shorter than the frame, then drags up
        // 300 px, past the end.
        table()->setContentOffset(QPointF(0, std::max(0.0, bottom - 100)));
        drag(QPoint(160, 400), -300);
        release(QPoint(160, 100));
        // It settles where a list rests: at the bottom, or at the top of a short list.
        QTRY_COMPARE(table()->contentOffset().y(), std::max(0.0, bottom));
    }
    QCOMPARE(m_list->loadMores, loadsMore ? 1 : 0);
    QCOMPARE(m_list->isMoreLoading(), loadsMore);
    if (loadsMore) {
        // The first load-more asks for page 1.
        QCOMPARE(m_list->pagesAsked, QList<int>{1});
        // Reaching the bottom again while loading more starts nothing.
        table()->setContentOffset(QPointF(0, bottom - 50));
        table()->setContentOffset(QPointF(0, bottom));
        QCOMPARE(m_list->loadMores, 1);
    }
}

void TestListBase::noMoreDataStopsLoadMoreForGood()
{
    show(new List(true), 30);
    m_list->startEGOReloading();
    QTRY_VERIFY(m_list->isReloading());
    m_list->stopEGOReloading();
    // After the reload, page 1 replaces the rows with 30 fresh ones.
    m_list->updateWithContentArray(rows(30));
    QCOMPARE(m_list->currentPage(), 1);
    QTRY_COMPARE(table()->contentOffset().y(), 0.0);

    const qreal bottom = table()->contentSize().height() - table()->frameHeight();
    table()->setContentOffset(QPointF(0, bottom));
    // After the reload the page is 1, so load-more asks for page 2.
    QCOMPARE(m_list->pagesAsked, QList<int>{2});
    m_list->stopLoadMore();
    m_list->updateWithContentArray({}); // page 2 brought nothing
    // An empty later page sets the no-more-data flag and keeps the rows already there.
    QVERIFY(m_list->isNoMoreData());
    QCOMPARE(m_list->contentArray().size(), 30);

    // Once the flag is set, moving away and back to the bottom starts nothing.
    table()->setContentOffset(QPointF(0, bottom - 50));
    table()->setContentOffset(QPointF(0, bottom));
    QCOMPARE(m_list->loadMores, 1);

    // A reload replaces the rows but keeps the flag.
    m_list->reloadTableViewDataSource();
    m_list->stopEGOReloading();
    m_list->updateWithContentArray(rows(40, QStringLiteral("fresh")));
    QCOMPARE(m_list->contentArray().size(), 40);
    QVERIFY(m_list->isNoMoreData());
    const qreal newBottom = table()->contentSize().height() - table()->frameHeight();
    table()->setContentOffset(QPointF(0, newBottom));
    // Even at the new bottom of 40 rows no load-more starts, because the reload left the flag set.
    QCOMPARE(m_list->loadMores, 1);
}

void TestListBase::updateWithContentArrayByPage()
{
    show(new List(false), 0);
    // A footer set before any page arrives, to see whether page 0 clears it.
    auto* footer = new QWidget;
    footer->resize(320, 40);
    table()->setTableFooterView(footer);

    // Page 0 and page 1 replace the rows.
    m_list->updateWithContentArray(rows(3, QStringLiteral("a")));
    QCOMPARE(m_list->contentArray(), rows(3, QStringLiteral("a")));
    QCOMPARE(table()->numberOfRowsInSection(0), 3);
    // Page 0 replacing the rows also removes the table footer.
    QCOMPARE(table()->tableFooterView(), nullptr);
    m_list->reloadTableViewDataSource();
    m_list->stopEGOReloading();
    // Page 1 after a reload also replaces, so an empty delivery leaves no rows.
    m_list->updateWithContentArray({});
    QCOMPARE(m_list->contentArray().size(), 0);
    QCOMPARE(table()->numberOfRowsInSection(0), 0);

    m_list->updateWithContentArray(rows(30, QStringLiteral("b")));
    const qreal bottom = table()->contentSize().height() - table()->frameHeight();
    // Reaching the bottom starts a load-more, which moves the list to page 2.
    table()->setContentOffset(QPointF(0, bottom));
    QCOMPARE(m_list->currentPage(), 2);

    // A later page follows the rows already there.
    m_list->updateWithContentArray(rows(2, QStringLiteral("c")));
    // Page 2 appends, giving 30 + 2 = 32 rows.
    QCOMPARE(m_list->contentArray(), rows(30, QStringLiteral("b")) + rows(2, QStringLiteral("c")));
    QCOMPARE(table()->numberOfRowsInSection(0), 32);
    QVERIFY(!m_list->isNoMoreData());
    // An empty later page sets noMoreData and keeps the 32 rows.
    m_list->updateWithContentArray({});
    QCOMPARE(m_list->contentArray().size(), 32);
    QVERIFY(m_list->isNoMoreData());
}

void TestListBase::stopsWithoutLoadChangeNothing()
{
    show(new List(true), 30);
    auto* footer = new QWidget;
    footer->resize(320, 40);
    table()->setTableFooterView(footer);

    // No load-more is running, so stopping one leaves the footer in place.
    m_list->stopLoadMore();
    QCOMPARE(table()->tableFooterView(), footer);
    QVERIFY(!m_list->isMoreLoading());

    // Between the trigger and the reload nothing is loading yet: the header stays as it is.
    m_list->startEGOReloading();
    // Stopped before the delay ran out: nothing is reloading yet, so the header stays Loading and
    // the delayed reload still runs and moves to page 1.
    m_list->stopEGOReloading();
    QCOMPARE(m_list->refreshHeaderView()->state(), PullToRefreshHeader::State::Loading);
    QTRY_VERIFY(m_list->isReloading());
    QCOMPARE(m_list->currentPage(), 1);

    // Ending a load-more while none runs leaves the footer; a real one removes it.
    const qreal bottom = table()->contentSize().height() - table()->frameHeight();
    // Ends the reload that has now started, since reaching the bottom while reloading starts no
    // load-more, as loadMoreOnlyAtExactBottom shows.
    m_list->stopEGOReloading();
    table()->setContentOffset(QPointF(0, bottom));
    QVERIFY(m_list->isMoreLoading());
    auto* loadingFooter = new QWidget;
    loadingFooter->resize(320, 40);
    // Set while the load-more runs; stopLoadMore clears the footer whatever widget it is.
    table()->setTableFooterView(loadingFooter);
    m_list->stopLoadMore();
    QCOMPARE(table()->tableFooterView(), nullptr);
    QVERIFY(!m_list->isMoreLoading());
}

void TestListBase::sectionHeights_data()
{
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<double>("systemVersion");
    QTest::addColumn<bool>("showPull");
    QTest::addColumn<double>("header");
    QTest::addColumn<double>("footer");
    QTest::newRow("plain, pull") << false << 8.0 << true << 0.01 << 1.0;
    QTest::newRow("plain, no pull") << false << 8.0 << false << 0.01 << 0.01;
    QTest::newRow("grouped, system 8") << true << 8.0 << false << 0.01 << 0.01;
    // Only a grouped table on system 6 gets 18 for both. Every other row gets 0.01 headers, and
    // the footer is 1.0 only for a plain table with the pull header.
    QTest::newRow("grouped, system 6") << true << 6.0 << true << 18.0 << 18.0;
    QTest::newRow("plain, system 6") << false << 6.0 << true << 0.01 << 1.0;
}

void TestListBase::sectionHeights()
{
    QFETCH(bool, grouped);
    QFETCH(double, systemVersion);
    QFETCH(bool, showPull);
    QFETCH(double, header);
    QFETCH(double, footer);
    // Starts from the real facts and changes only the system version; cleanup restores them.
    DeviceFacts::Facts facts = DeviceFacts::systemFacts();
    facts.systemVersionNumber = systemVersion;
    DeviceFacts::setFactsForTesting(facts);

    List list(showPull);
    // Loads the view so that baseTableView exists, although the list is never shown.
    list.view();
    TableView* table = list.baseTableView();
    table->setTableStyle(grouped ? TableView::Style::Grouped : TableView::Style::Plain);
    QCOMPARE(list.heightForHeaderInSection(table, 0), header);
    QCOMPARE(list.heightForFooterInSection(table, 0), footer);
    // Rows are 50 high and there is one section whatever the style or system version.
    QCOMPARE(list.heightForRowAtIndexPath(table, IndexPath::forRow(0, 0)), 50.0);
    QCOMPARE(list.numberOfSectionsInTableView(table), 1);
}

void TestListBase::sectionViewsFollowScreenHeights()
{
    TallHeaders list;
    list.view();
    TableView* table = list.baseTableView();
    // The test takes the returned section views and deletes them when the unique_ptrs go out of
    // scope.
    std::unique_ptr<QWidget> header(list.viewForHeaderInSection(table, 0));
    std::unique_ptr<QWidget> footer(list.viewForFooterInSection(table, 0));
    // Each view spans the table's width, with the height from the screen's own override.
    QCOMPARE(header->size(), QSize(table->width(), 30));
    QCOMPARE(footer->size(), QSize(table->width(), 12));
    QVERIFY(!header->autoFillBackground());
}

void TestListBase::rowsCellsAndSelection()
{
    show(new List(false), 4);
    QCOMPARE(table()->numberOfRowsInSection(0), 4);
    TableViewCell* cell = table()->cellForRowAtIndexPath(IndexPath::forRow(0, 0));
    QVERIFY(cell);
    QCOMPARE(cell->reuseIdentifier(), QStringLiteral("CellIdentifier"));
    QCOMPARE(table()->rectForRowAtIndexPath(IndexPath::forRow(1, 0)).height(), 50.0);
    QVERIFY(m_list->refreshHeaderView() == nullptr);

    // A tapped row stays selected until the list comes back on screen.
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, table()->mapTo(m_window.get(), QPoint(100, 75)));
    QCOMPARE(table()->indexPathForSelectedRow(), IndexPath::forRow(1, 0));
    // Covering the list with another screen keeps the selection; coming back clears it.
    m_navigation->pushViewController(new ViewController, false);
    QCOMPARE(table()->indexPathForSelectedRow(), IndexPath::forRow(1, 0));
    m_navigation->popViewControllerAnimated(false);
    QVERIFY(!table()->indexPathForSelectedRow().isValid());

    // No rows at all: an empty list.
    m_list->setContentArray({});
    table()->reloadData();
    QCOMPARE(table()->numberOfRowsInSection(0), 0);
}

void TestListBase::loginNotificationReachesEveryList()
{
    // One list has its view loaded and the other never does, yet both receive the login change.
    List loaded(false);
    loaded.view();
    List unloaded(true);
    NotificationCenter::defaultCenter()->postLoginStatusChanged(true);
    QCOMPARE(loaded.logins, QList<bool>{true});
    QCOMPARE(unloaded.logins, QList<bool>{true});
}

void TestListBase::screenGoneWhileQueuedRequestRunsGetsNoCompletion()
{
    LoopbackAppServer server;
    // The server holds its answer for 300 ms, so the request is still open when the list is
    // deleted.
    server.setAnswer(QStringLiteral("queryTaskList"),
                     ScriptedAnswer::json(QByteArray(R"({"status":"1","item":[]})")).withDelay(300));
    auto* list = new List(true);
    // The queue is given to the list, and deleting the list below cancels the request queued on
    // it.
    list->setNetWorkQueue(std::make_unique<RequestQueue>());
    int completions = 0;
    const HttpRequestPtr request = HttpRequest::create(QUrl(server.baseUrl() + QStringLiteral("/?act=queryTaskList")));
    request->setDidFinishCallback([&completions](HttpRequest*) { ++completions; });
    request->setDidFailCallback([&completions](HttpRequest*) { ++completions; });
    list->netWorkQueue()->addOperation(request);
    list->netWorkQueue()->go();
    // Waits until the server has the request, so the delete happens mid-flight rather than before
    // sending.
    QVERIFY(server.waitForRequestCount(QStringLiteral("queryTaskList"), 1));
    delete list;
    QVERIFY(request->isCancelled());
    // 600 ms outlasts the 300 ms delay, so a late answer would have reached a callback by now.
    TestWait::quietPeriod(600);
    QCOMPARE(completions, 0);
}

TASKWALL_TEST_MAIN(TestListBase)
#include "tst_listbase.moc"
