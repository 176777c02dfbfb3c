// The table stand-in and its pull-to-refresh header, driven with real mouse input on an
// offscreen window: which cells are asked for, reuse, selection, the footer, speed, and the
// pull cycle (drag past the top, release, loading, done).

#include "Platform/UI/PullToRefreshHeader.h"
#include "Platform/UI/TableView.h"

#include "support/TestMain.h"
#include "support/TestWait.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>

namespace {

// Every row is this tall, so the row at content y is y / 50 rounded down. The tests work out
// visible rows from this and the 568-point table height.
constexpr qreal kRowHeight = 50;
// All cells share this one identifier, so a cell dequeued for any row can serve any other row.
const QString kReuseId = QStringLiteral("CellIndent");

// A list screen in miniature: rows "row N", a selection log, and a pull-to-refresh header fed
// from the table's scroll events the way the list screens feed it.
class Rows : public TableViewDataSource, public TableViewDelegate, public PullToRefreshHeaderDelegate
{
public:
    // This is returned for every section. Tests change it and then call reloadData to shrink or
    // grow the table.
    int rowCount = 0;
    // Holds every path the table asked a cell for, in call order. rowsOf sorts these rows before
    // they are compared.
    QList<IndexPath> asked;
    // Counts only newly built cells. If this stays put while asked grows, the table served the
    // extra rows from the reuse pool.
    int cellsMade = 0;
    QList<IndexPath> selected;
    int scrollEvents = 0;
    // Holds the content offset y at each scroll event. pullWithMouse compares the last entry with
    // the offset where the drag rests.
    QList<qreal> scrolledTo;
    int dragEnds = 0;
    int triggers = 0;
    // This is what isDataSourceLoading reports. didTriggerRefresh sets it, and tests also set it
    // directly to fake a reload already under way.
    bool loading = false;
    // showTable sets this only when it builds a header. While it is null, the scroll callbacks
    // below forward nothing.
    PullToRefreshHeader* header = nullptr;
    QPushButton* accessoryInRow0 = nullptr;

    int numberOfRowsInSection(TableView*, int) override { return rowCount; }
    // Dequeues first and builds a new Subtitle cell with a disclosure indicator only when the pool
    // gives none. Both texts are set on every call, because a dequeued cell still shows its
    // previous row.
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& path) override
    {
        asked << path;
        TableViewCell* cell = table->dequeueReusableCellWithIdentifier(kReuseId);
        if (!cell) {
            cell = new TableViewCell(TableViewCell::Style::Subtitle, kReuseId);
            cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
            ++cellsMade;
        }
        cell->textLabel()->setText(QStringLiteral("row %1").arg(path.row));
        // The detail is written as markup. cellContentIsPlainTextWithAccessories expects the label
        // in plain-text format, so the tags are not rendered.
        cell->detailTextLabel()->setText(QStringLiteral("<i>detail</i>"));
        // The button is made on the first request for row 0 only, so later requests for row 0
        // never make a second one.
        if (path.row == 0 && !accessoryInRow0) {
            accessoryInRow0 = new QPushButton(QStringLiteral("+"));
            cell->setAccessoryView(accessoryInRow0);
        }
        return cell;
    }
    qreal heightForRowAtIndexPath(TableView*, const IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(TableView*, const IndexPath& path) override { selected << path; }
    // The header learns of scrolling only through this forward. The offset is recorded first so
    // tests can compare it with what the header saw.
    void scrollViewDidScroll(TableView* table) override
    {
        ++scrollEvents;
        scrolledTo << table->contentOffset().y();
        if (header)
            header->scrollViewDidScroll(table);
    }
    void scrollViewDidEndDragging(TableView* table, bool) override
    {
        ++dragEnds;
        if (header)
            header->scrollViewDidEndDragging(table);
    }
    // Setting loading here makes isDataSourceLoading report true. The second pull in pullWithMouse
    // relies on this so it does not trigger again.
    void didTriggerRefresh(PullToRefreshHeader*) override
    {
        ++triggers;
        loading = true;
    }
    bool isDataSourceLoading(PullToRefreshHeader*) override { return loading; }
};

// Sorting makes the comparisons ignore the order the table asked in. Duplicates are kept, so a row
// asked twice fails a comparison with range.
QList<int> rowsOf(const QList<IndexPath>& paths)
{
    QList<int> rows;
    for (const IndexPath& path : paths)
        rows << path.row;
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Both ends are included: range(0, 11) gives twelve rows.
QList<int> range(int from, int to)
{
    QList<int> rows;
    for (int row = from; row <= to; ++row)
        rows << row;
    return rows;
}

} // namespace

class TestTableView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void asksOnlyForVisibleRowsAndReusesCells();
    void cellContentIsPlainTextWithAccessories();
    void clickSelectsRowAndDeselectClearsIt();
    void clickOnAccessoryWidgetDoesNotSelect();
    void reloadRowsAsksForThoseRowsAgain();
    void footerViewAddsToContentAndIsRemoved();
    void buildAndShowThousandRowsIsFast();

    void pullWithMouse_data();
    void pullWithMouse();
    void startFromCode();

private:
    void showTable(int rows, bool withHeader = false);
    void drag(QPoint from, int distance);

    QWidget* m_window = nullptr;
    TableView* m_table = nullptr;
    Rows* m_rows = nullptr;
    PullToRefreshHeader* m_header = nullptr;
};

// Each test function gets a fresh Rows with empty logs. The window and table come later, from
// showTable.
void TestTableView::init()
{
    m_rows = new Rows;
}

void TestTableView::cleanup()
{
    // The data source and delegate are cleared before the window is deleted. The table is a child
    // of m_window and is destroyed with it, so its teardown cannot call back into m_rows.
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
    delete m_window;
    m_window = nullptr;
    m_table = nullptr;
    m_header = nullptr;
    // m_rows goes last, once the table that referred to it is gone.
    delete m_rows;
    m_rows = nullptr;
}

// The window and table are the same size, 320 by 568, so table and window coordinates coincide for
// the mouse tests.
void TestTableView::showTable(int rows, bool withHeader)
{
    m_window = new QWidget;
    m_window->resize(320, 568);
    m_table = new TableView(m_window);
    m_table->setGeometry(0, 0, 320, 568);
    m_rows->rowCount = rows;
    m_table->setDataSource(m_rows);
    m_table->setDelegate(m_rows);
    if (withHeader) {
        // As the list screens place it: just above the first row, as high as the table.
        m_header = new PullToRefreshHeader;
        m_header->setDelegate(m_rows);
        // The header's rect runs from y -568 to 0, so its bottom edge meets the top of row 0.
        // Pulling the content down by d points brings the header's lowest d points into view.
        m_table->addSubview(m_header, QRectF(0, -m_table->height(), m_table->width(), m_table->height()));
        m_header->refreshLastUpdatedDate();
        m_rows->header = m_header;
    }
    m_window->show();
    // A failure here returns from showTable only. The calling test still records it as failed.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

// A real drag through the window: press, move in small steps, keep the button down.
void TestTableView::drag(QPoint from, int distance)
{
    // Events are sent to the QWindow so they travel Qt's normal delivery path to the table, as a
    // real pointer's would.
    QWindow* window = m_window->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    // Moves in 5-point steps from 5 up to distance. A distance of 250 gives 50 moves ending at
    // 250, and 80 gives 16 ending at 80. A distance that is not a multiple of 5 stops short of it.
    // The button stays down, so callers must release it.
    for (int moved = 5; moved <= distance; moved += 5)
        QTest::mouseMove(window, from + QPoint(0, moved));
}

void TestTableView::asksOnlyForVisibleRowsAndReusesCells()
{
    showTable(1000);
    // 568 points show rows 0..11 (the twelfth only in part).
    QCOMPARE(rowsOf(m_rows->asked), range(0, 11));
    QCOMPARE(m_rows->cellsMade, 12);
    QCOMPARE(m_table->contentSize(), QSizeF(320, 1000 * kRowHeight));

    m_rows->asked.clear();
    // The offset is 5010. Row 100 spans 5000 to 5050, so it appears at y -10. The bottom edge at
    // 5578 falls in row 111, which spans 5550 to 5600.
    m_table->setContentOffset(QPointF(0, 100 * kRowHeight + 10));
    QCOMPARE(rowsOf(m_rows->asked), range(100, 111));
    QCOMPARE(m_rows->cellsMade, 12); // all from the reuse pool
    QCOMPARE(m_table->visibleCells().first()->textLabel()->text(), QStringLiteral("row 100"));
    QCOMPARE(m_table->visibleCells().first()->y(), -10);

    // Scrolling by a few points asks for nothing new.
    m_rows->asked.clear();
    // The view now covers 5020 to 5588, still rows 100 to 111, so no cell is requested.
    m_table->setContentOffset(QPointF(0, 100 * kRowHeight + 20));
    QVERIFY(m_rows->asked.isEmpty());
    // Exactly one scroll event is expected per setContentOffset call, and none from first showing
    // the table.
    QCOMPARE(m_rows->scrollEvents, 2);
}

void TestTableView::cellContentIsPlainTextWithAccessories()
{
    showTable(3);
    TableViewCell* cell = m_table->cellForRowAtIndexPath(IndexPath::forRow(1, 0));
    QVERIFY(cell);
    auto* title = cell->findChild<QLabel*>(QStringLiteral("cellTextLabel"));
    auto* detail = cell->findChild<QLabel*>(QStringLiteral("cellDetailTextLabel"));
    QVERIFY(title && detail);
    // The markup from the data source must therefore show as literal text.
    QCOMPARE(detail->textFormat(), Qt::PlainText);
    QVERIFY(title->isVisible() && detail->isVisible());
    QVERIFY(detail->geometry().top() >= title->geometry().bottom()); // subtitle below the title
    auto* indicator = cell->findChild<QWidget*>(QStringLiteral("cellDisclosureIndicator"));
    QVERIFY(indicator && indicator->isVisible());
    QVERIFY(title->geometry().right() < indicator->geometry().left());

    // Row 0 carries a widget of its own in place of the indicator.
    TableViewCell* first = m_table->cellForRowAtIndexPath(IndexPath::forRow(0, 0));
    QCOMPARE(first->accessoryView(), m_rows->accessoryInRow0);
    QVERIFY(m_rows->accessoryInRow0->isVisible());
    // The indicator is still a child of the cell, only hidden while a custom accessory view is
    // set.
    QVERIFY(!first->findChild<QWidget*>(QStringLiteral("cellDisclosureIndicator"))->isVisible());

    // A default-style cell has no detail text.
    TableViewCell plain(TableViewCell::Style::Default, QString());
    QCOMPARE(plain.detailTextLabel(), nullptr);
}

void TestTableView::clickSelectsRowAndDeselectClearsIt()
{
    showTable(20);
    // y = 175 lies inside row 3, which spans 150 to 200.
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, QPoint(100, int(3.5 * kRowHeight)));
    QCOMPARE(m_rows->selected, QList<IndexPath>{IndexPath::forRow(3, 0)});
    QCOMPARE(m_table->indexPathForSelectedRow(), IndexPath::forRow(3, 0));
    QVERIFY(m_table->cellForRowAtIndexPath(IndexPath::forRow(3, 0))->isSelected());

    m_table->deselectRowAtIndexPath(IndexPath::forRow(3, 0), true);
    QVERIFY(!m_table->indexPathForSelectedRow().isValid());
    QVERIFY(!m_table->cellForRowAtIndexPath(IndexPath::forRow(3, 0))->isSelected());

    // Below the last row there is nothing to select.
    m_rows->selected.clear();
    m_rows->rowCount = 2;
    m_table->reloadData();
    // With two rows the content ends at y 100, so y 400 hits empty table area.
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, QPoint(100, 400));
    QVERIFY(m_rows->selected.isEmpty());
}

void TestTableView::clickOnAccessoryWidgetDoesNotSelect()
{
    showTable(5);
    QSignalSpy clicked(m_rows->accessoryInRow0, &QPushButton::clicked);
    // The centre is mapped into window coordinates because the click is delivered through the
    // window.
    const QPoint centre = m_rows->accessoryInRow0->mapTo(m_window, m_rows->accessoryInRow0->rect().center());
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, centre);
    QCOMPARE(clicked.size(), 1);
    QVERIFY(m_rows->selected.isEmpty());
}

void TestTableView::reloadRowsAsksForThoseRowsAgain()
{
    showTable(5);
    m_rows->asked.clear();
    m_table->reloadRowsAtIndexPaths({IndexPath::forRow(2, 0)});
    QCOMPARE(m_rows->asked, QList<IndexPath>{IndexPath::forRow(2, 0)});
    // The count stays at 5, so the reloaded row reused a cell rather than building one.
    QCOMPARE(m_rows->cellsMade, 5);

    m_rows->asked.clear();
    m_table->reloadData();
    QCOMPARE(rowsOf(m_rows->asked), range(0, 4));
    QCOMPARE(m_rows->cellsMade, 5);
}

void TestTableView::footerViewAddsToContentAndIsRemoved()
{
    showTable(4);
    auto* footer = new QWidget;
    footer->resize(320, 40);
    m_table->setTableFooterView(footer);
    // 4 × 50 + 40 = 240.
    QCOMPARE(m_table->contentSize().height(), 4 * kRowHeight + 40);
    QCOMPARE(footer->parentWidget(), m_table);
    // The footer starts at y 200, right below the last row.
    QCOMPARE(footer->geometry(), QRect(0, int(4 * kRowHeight), 320, 40));

    QPointer<QWidget> removed = footer;
    m_table->setTableFooterView(nullptr);
    QCOMPARE(m_table->tableFooterView(), nullptr);
    QCOMPARE(m_table->contentSize().height(), 4 * kRowHeight);
    // The footer is only required to be destroyed once the event loop has run, hence QTRY.
    QTRY_VERIFY(removed.isNull());
}

void TestTableView::buildAndShowThousandRowsIsFast()
{
    QElapsedTimer clock;
    clock.start();
    showTable(1000);
    // grab forces a paint, so the measured time includes drawing the visible rows.
    m_window->grab(); // paints everything that is shown
    const qint64 ms = clock.elapsed();
    qInfo("build and show 1000 rows: %lld ms", static_cast<long long>(ms));
    // These are the same twelve rows that 568 / 50 gives.
    QVERIFY(m_table->visibleCells().size() == 12);
    // The 300 ms budget covers everything from building the window to the painted grab.
    QVERIFY2(ms < 300, qPrintable(QString::number(ms)));
}

void TestTableView::pullWithMouse_data()
{
    QTest::addColumn<int>("distance");
    QTest::addColumn<bool>("alreadyLoading");
    QTest::addColumn<bool>("triggers");
    // The test requires the pull to pass the trigger distance exactly when distance > 200, so 250
    // crosses it and 80 does not.
    QTest::newRow("past the trigger distance") << 250 << false << true;
    QTest::newRow("not far enough") << 80 << false << false;
    QTest::newRow("far, but a reload is under way") << 250 << true << false;
}

void TestTableView::pullWithMouse()
{
    QFETCH(int, distance);
    QFETCH(bool, alreadyLoading);
    QFETCH(bool, triggers);
    showTable(30, true);
    // This is set before the drag, so the header reports loading from its first scroll event.
    m_rows->loading = alreadyLoading;
    QCOMPARE(m_header->statusText(), QStringLiteral("下拉刷新..."));

    drag(QPoint(160, 100), distance);
    // The content follows the pointer past its top; the header is what comes into view.
    QVERIFY(m_table->isDragging());
    const qreal pulled = m_table->contentOffset().y();
    // The offset is negative while pulled. Beyond -20 shows the content really followed the
    // pointer.
    QVERIFY2(pulled < -20, qPrintable(QString::number(pulled)));
    QVERIFY(!m_rows->scrolledTo.isEmpty() && m_rows->scrolledTo.last() == pulled);
    // For a QRect, bottom() is top + height - 1, so bottom + 1 is the header's lower edge. It must
    // sit at -pulled, exactly where row 0 now starts.
    QCOMPARE(m_header->geometry().bottom() + 1, int(-pulled));
    const bool beyond = pulled < -PullToRefreshHeader::kTriggerDistance;
    QCOMPARE(beyond, distance > 200);
    // The release text appears only when the pull is past the trigger distance and no reload is
    // running. In every other case the idle text stays.
    QCOMPARE(m_header->statusText(), beyond && !alreadyLoading ? QStringLiteral("释放刷新...")
                                                               : QStringLiteral("下拉刷新..."));

    // The button is released where the last move of drag ended.
    QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, {}, QPoint(160, 100 + distance));
    QCOMPARE(m_rows->dragEnds, 1);
    QVERIFY(!m_table->isDragging());
    QVERIFY(m_rows->selected.isEmpty()); // a drag is no tap
    QCOMPARE(m_rows->triggers, triggers ? 1 : 0);
    if (!triggers) {
        QCOMPARE(m_header->state(), PullToRefreshHeader::State::Normal);
        QTRY_COMPARE(m_table->contentOffset().y(), 0.0); // springs back
        return;
    }

    QCOMPARE(m_header->statusText(), QStringLiteral("正在刷新..."));
    QVERIFY(m_header->findChild<QWidget*>(QStringLiteral("refreshSpinner"))->isVisible());
    // While loading the content rests pushed down, the header's bottom part in view.
    QTRY_COMPARE(m_table->contentOffset().y(), -PullToRefreshHeader::kLoadingHeight);
    // Waiting 100 ms with no input shows the offset rests at the loading height rather than
    // springing back to 0.
    TestWait::quietPeriod(100);
    QCOMPARE(m_table->contentOffset().y(), -PullToRefreshHeader::kLoadingHeight);
    // Row 0 is drawn kLoadingHeight below the table's top, just under the visible part of the
    // header.
    QCOMPARE(m_table->cellForRowAtIndexPath(IndexPath::forRow(0, 0))->y(), int(PullToRefreshHeader::kLoadingHeight));

    // Pulling again while loading neither triggers nor changes the text.
    drag(QPoint(160, 100), 250);
    QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, {}, QPoint(160, 350));
    QCOMPARE(m_rows->triggers, 1);
    QCOMPARE(m_header->statusText(), QStringLiteral("正在刷新..."));
    QTRY_COMPARE(m_table->contentOffset().y(), -PullToRefreshHeader::kLoadingHeight);

    m_rows->loading = false;
    // The time is taken a second early because the shown timestamp has whole seconds only.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    m_header->doneLoadingTableViewData(m_table);
    QCOMPARE(m_header->state(), PullToRefreshHeader::State::Normal);
    QCOMPARE(m_header->statusText(), QStringLiteral("下拉刷新..."));
    const QRegularExpressionMatch line = QRegularExpression(
        QStringLiteral("^上次更新: (\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2})$")).match(m_header->lastUpdatedText());
    QVERIFY2(line.hasMatch(), qPrintable(m_header->lastUpdatedText()));
    const QDateTime shown = QDateTime::fromString(line.captured(1), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The milliseconds are stripped from before so that a timestamp from the same second still
    // counts as within range.
    QVERIFY(shown >= before.addMSecs(-before.time().msec()) && shown <= QDateTime::currentDateTime());
    QTRY_COMPARE(m_table->contentOffset().y(), 0.0);
}

void TestTableView::startFromCode()
{
    showTable(30, true);
    // What a list does to open with its header loading.
    m_table->setContentOffset(QPointF(0, -70));
    m_header->scrollViewDidScroll(m_table);
    // The header is told that dragging ended, although no drag happened. With the offset already
    // past the trigger, this is what starts loading.
    m_header->scrollViewDidEndDragging(m_table);
    QCOMPARE(m_rows->triggers, 1);
    QCOMPARE(m_header->state(), PullToRefreshHeader::State::Loading);
    QCOMPARE(m_header->statusText(), QStringLiteral("正在刷新..."));
    QTRY_COMPARE(m_table->contentOffset().y(), -PullToRefreshHeader::kLoadingHeight);

    m_rows->loading = false;
    // loading is cleared first, so the header finds the data source idle when it returns to
    // normal.
    m_header->doneLoadingTableViewData(m_table);
    QCOMPARE(m_header->statusText(), QStringLiteral("下拉刷新..."));
    QTRY_COMPARE(m_table->contentOffset().y(), 0.0);
}

TASKWALL_TEST_MAIN(TestTableView)
#include "tst_tableview.moc"
