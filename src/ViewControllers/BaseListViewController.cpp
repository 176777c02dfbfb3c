/*
 * Implements the shared list screen. When the view loads, it finds the layout's table, makes
 * itself the table's data source and delegate, and, if pull is enabled, adds a refresh header that
 * follows the table's resizes. A pull, or startEGOReloading(), leads through didTriggerRefresh()
 * to reloadTableViewDataSource() after a delay. Scrolling to the exact bottom leads to
 * startLoadMore(). Each load calls the screen's virtual request method, and the screen hands the
 * rows back to updateWithContentArray(), which replaces or extends contentArray and reloads the
 * table. The destructor unhooks the notification, the request queue and the back-pointers that the
 * table and header hold.
 */
#include "ViewControllers/BaseListViewController.h"

#include "General/AppCore.h"
#include "Platform/System/DeviceFacts.h"
#include "Platform/System/NotificationCenter.h"
#include "Platform/UI/NavigationController.h"
#include "ViewControllers/LayoutOutlets.h"
#include "ViewControllers/ScreenRequests.h"

#include <QEvent>
#include <QTimer>

#include <cmath>

namespace {

// Every row is this high unless a screen overrides heightForRowAtIndexPath().
constexpr qreal kRowHeight = 50;
// Used only for section 0 of a grouped table on a system version below 7.0.
constexpr qreal kOldGroupedSectionGap = 18;
// A hairline: the lists show no gap around their section.
constexpr qreal kNoSectionGap = 0.01;
// The footer height of section 0 on screens that show the pull header.
constexpr qreal kPullFooterHeight = 1;

const QString kDefaultCellIdentifier = QStringLiteral("CellIdentifier");

} // namespace

BaseListViewController::BaseListViewController(QObject* parent)
    : ViewController(parent)
{
    // Every login notification reaches the virtual loginStatusChanged(); this object is the
    // connection's context.
    connect(NotificationCenter::defaultCenter(), &NotificationCenter::loginStatusChangedMsg, this,
            [this](bool loggedIn) { loginStatusChanged(loggedIn); });
}

BaseListViewController::~BaseListViewController()
{
    // The notification is unhooked first, so none arrives while the rest of the teardown runs.
    disconnect(NotificationCenter::defaultCenter(), nullptr, this, nullptr);
    dropScreenRequests(m_netWorkQueue);
    if (m_baseTableView) {
        // The table and header are held only through QPointer and may outlive this object;
        // clearing their data source and delegate stops their calls into it.
        m_baseTableView->setDataSource(nullptr);
        m_baseTableView->setDelegate(nullptr);
    }
    if (m_refreshHeaderView)
        m_refreshHeaderView->setDelegate(nullptr);
}

void BaseListViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget* root = view();
    // The layout is laid out at its design size before the outlets are looked up.
    LayoutOutlets::layOutAtDesignSize(root);
    m_mainView = LayoutOutlets::find<QWidget>(root, "mainView");
    m_baseTableView = LayoutOutlets::find<TableView>(root, "baseTableView");
    LayoutOutlets::bindPanels(root);
    // Without a "baseTableView" there is no wiring and no pull header.
    if (!m_baseTableView)
        return;

    m_baseTableView->setDataSource(this);
    m_baseTableView->setDelegate(this);
    m_baseTableView->setBackgroundView(nullptr);
    m_baseTableView->setBackgroundColor(Qt::transparent);

    if (m_isShowPull) {
        // The header is made only once, but its last-updated date is refreshed on every load of
        // the view.
        if (!m_refreshHeaderView) {
            auto* header = new PullToRefreshHeader;
            header->setDelegate(this);
            m_refreshHeaderView = header;
            placeRefreshHeader();
            // The filter lets eventFilter() re-place the header whenever the table is resized.
            m_baseTableView->installEventFilter(this);
        }
        m_refreshHeaderView->refreshLastUpdatedDate();
    }
}

// Just above the first row, as wide and as high as the table, so it scrolls with the content.
// The layout sizes the table only once the screen is shown, and again when the window changes.
void BaseListViewController::placeRefreshHeader()
{
    // For a table 320 wide and 400 high, the header sits at (0, -400, 320, 400), entirely above
    // the first row.
    const qreal height = m_baseTableView->height();
    m_baseTableView->addSubview(m_refreshHeaderView, QRectF(0, -height, m_baseTableView->width(), height));
}

bool BaseListViewController::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of the table matter here; every event is still passed on.
    if (event->type() == QEvent::Resize && watched == m_baseTableView && m_refreshHeaderView)
        placeRefreshHeader();
    return ViewController::eventFilter(watched, event);
}

void BaseListViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (m_baseTableView)
        m_baseTableView->deselectRowAtIndexPath(m_baseTableView->indexPathForSelectedRow(), true);
}

// ---- the reload cycle ------------------------------------------------------------------------

void BaseListViewController::startEGOReloading()
{
    if (!m_baseTableView)
        return;
    // The table is pulled down by 70 without animation, then the header is told of a scroll and a
    // release, so it runs its own refresh trigger.
    m_baseTableView->setContentOffset(QPointF(0, -kManualPullDistance), false);
    // As if the user had pulled that far and let go.
    if (m_refreshHeaderView) {
        m_refreshHeaderView->scrollViewDidScroll(m_baseTableView);
        m_refreshHeaderView->scrollViewDidEndDragging(m_baseTableView);
    }
}

void BaseListViewController::reloadTableViewDataSource()
{
    // The flag is set before the request, so isDataSourceLoading() answers true and
    // scrollViewDidScroll() starts no load-more meanwhile.
    m_currentPage = 1;
    m_isReloading = true;
    infoFromServer();
}

void BaseListViewController::stopEGOReloading()
{
    // A call when no reload is under way, for example a second response, leaves the header alone.
    if (!m_isReloading)
        return;
    if (m_refreshHeaderView)
        m_refreshHeaderView->doneLoadingTableViewData(m_baseTableView);
    m_isReloading = false;
}

void BaseListViewController::startLoadMore()
{
    // Only one load-more runs at a time, and none runs after a page that added nothing. The page
    // counter is raised before loadMoreFromServer(), which reads currentPage().
    if (m_isMoreLoading || m_isNoMoreData)
        return;
    ++m_currentPage;
    m_isMoreLoading = true;
    if (m_baseTableView)
        m_baseTableView->setTableFooterView(nullptr);
    loadMoreFromServer();
}

void BaseListViewController::stopLoadMore()
{
    if (!m_isMoreLoading)
        return;
    if (m_baseTableView)
        m_baseTableView->setTableFooterView(nullptr);
    m_isMoreLoading = false;
}

void BaseListViewController::updateWithContentArray(const QVariantList& rows)
{
    QVariantList result = rows;
    // On page 2 or later the rows are appended. For example, 20 rows plus an empty page leaves 20
    // and sets isNoMoreData, while 20 new rows give 40. On page 0 or 1 the rows replace the list.
    if (m_currentPage > 1) {
        const qsizetype before = m_contentArray.size();
        result = m_contentArray + rows;
        if (result.size() == before)
            m_isNoMoreData = true;
    }
    if (m_baseTableView)
        m_baseTableView->setTableFooterView(nullptr);
    m_contentArray = result;
    if (m_baseTableView)
        m_baseTableView->reloadData();
}

void BaseListViewController::didTriggerRefresh(PullToRefreshHeader*)
{
    // Not before the touch is over; gone with the screen.
    QTimer::singleShot(kReloadDelayMs, this, &BaseListViewController::reloadTableViewDataSource);
}

bool BaseListViewController::isDataSourceLoading(PullToRefreshHeader*)
{
    // True from reloadTableViewDataSource() until stopEGOReloading().
    return m_isReloading;
}

QDateTime BaseListViewController::dataSourceLastUpdated(PullToRefreshHeader*)
{
    // The header always reports the current time as its last update.
    return QDateTime::currentDateTime();
}

// ---- table answers ---------------------------------------------------------------------------

int BaseListViewController::numberOfSectionsInTableView(TableView*)
{
    return 1;
}

int BaseListViewController::numberOfRowsInSection(TableView*, int)
{
    return int(m_contentArray.size());
}

TableViewCell* BaseListViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath&)
{
    // A cell is reused when the table has one free under this identifier, and made otherwise.
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kDefaultCellIdentifier);
    if (!cell)
        cell = new TableViewCell(TableViewCell::Style::Default, kDefaultCellIdentifier);
    return cell;
}

qreal BaseListViewController::heightForRowAtIndexPath(TableView*, const IndexPath&)
{
    return kRowHeight;
}

bool BaseListViewController::isOldGroupedTable(TableView* tableView, int section) const
{
    // The true case holds only for section 0 of a grouped table on a system version below 7.0.
    return section == 0 && tableView && tableView->tableStyle() == TableView::Style::Grouped
           && DeviceFacts::systemVersionNumber() < 7.0;
}

qreal BaseListViewController::heightForHeaderInSection(TableView* tableView, int section)
{
    return isOldGroupedTable(tableView, section) ? kOldGroupedSectionGap : kNoSectionGap;
}

qreal BaseListViewController::heightForFooterInSection(TableView* tableView, int section)
{
    if (isOldGroupedTable(tableView, section))
        return kOldGroupedSectionGap;
    // A pull-screen footer is 1 high; other lists get a 0.01 hairline.
    return m_isShowPull ? kPullFooterHeight : kNoSectionGap;
}

QWidget* BaseListViewController::clearSectionView(TableView* tableView, qreal height) const
{
    auto* view = new QWidget; // fills no background: clear
    // The height is rounded up: 0.01 gives 1 pixel, and 18 stays 18.
    view->resize(tableView->width(), int(std::ceil(height)));
    return view;
}

QWidget* BaseListViewController::viewForHeaderInSection(TableView* tableView, int section)
{
    return clearSectionView(tableView, heightForHeaderInSection(tableView, section));
}

QWidget* BaseListViewController::viewForFooterInSection(TableView* tableView, int section)
{
    return clearSectionView(tableView, heightForFooterInSection(tableView, section));
}

// The base ignores taps; screens override this.
void BaseListViewController::didSelectRowAtIndexPath(TableView*, const IndexPath&)
{
}

void BaseListViewController::scrollViewDidScroll(TableView* tableView)
{
    // Scrolls of any other table are ignored.
    if (tableView != m_baseTableView)
        return;
    if (m_refreshHeaderView)
        m_refreshHeaderView->scrollViewDidScroll(tableView);
    // While the first page reloads, no load-more is started.
    if (m_isReloading)
        return;
    // Only at the very bottom of content taller than the table.
    const qreal contentHeight = tableView->contentSize().height();
    const qreal frameHeight = tableView->frameHeight();
    // The offset must equal the bottom exactly. With content 1000 high and a frame 400 high, only
    // y == 600 triggers. Repeats at that spot are stopped by startLoadMore()'s own guard.
    if (contentHeight > frameHeight && tableView->contentOffset().y() == contentHeight - frameHeight)
        startLoadMore();
}

void BaseListViewController::scrollViewDidEndDragging(TableView* tableView, bool)
{
    if (tableView != m_baseTableView)
        return;
    if (m_refreshHeaderView)
        m_refreshHeaderView->scrollViewDidEndDragging(tableView);
}

void BaseListViewController::pushHidingTheTabBar(ViewController* screen)
{
    NavigationController* navigation = navigationController();
    if (!navigation) {
        // The screen is taken over either way: it is deleted here when there is no navigation
        // controller.
        delete screen;
        return;
    }
    screen->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(screen, true);
}

void BaseListViewController::hideTableUnlessUserOnline()
{
    // The table is shown exactly while a user is online.
    if (m_baseTableView)
        m_baseTableView->setHidden(!AppCore::isUserOnline());
}

#include "moc_BaseListViewController.cpp"
