#pragma once

#include "Platform/System/RequestQueue.h"
#include "Platform/UI/PullToRefreshHeader.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

#include <QPointer>
#include <QVariantList>

#include <memory>

// The base of every list screen: a one-section table whose rows are the screen's contentArray,
// an optional pull-to-refresh header with the reload cycle around it, a page counter with a
// load-more at the very bottom, the login observer and the teardown of the screen's requests.
//
// A screen loads its Designer layout (named after the class), decides in its constructor
// whether it has a pull-to-refresh header (setIsShowPull), and calls the base's viewDidLoad()
// first in its own:
//
//     class TaskListViewController : public BaseListViewController {
//         std::unique_ptr<Ui::TaskListViewController> ui;
//         void loadView() override { loadViewFromUi(ui); }
//         void infoFromServer() override { ...start the request in netWorkQueue()... }
//         TableViewCell* cellForRowAtIndexPath(TableView*, const IndexPath&) override;
//     };
//
// The layout supplies "mainView" (any widget) and "baseTableView" (a TableView); the base
// makes itself the table's data source and delegate when the view loads, and binds the slots
// of the layout's header panels (FilterView, e.g. "topFilterView").
//
// Rows are QVariants, whatever a screen needs: QVariantMap dictionaries in the hub and the tabs,
// QVariant::fromValue(ResultInfoClass) records in the record lists.
//
// The first-page load: reloadTableViewDataSource() sets page 1 and isReloading, then calls
// infoFromServer(); the screen's request ends with stopEGOReloading() and stopLoadMore(), then,
// on success, updateWithContentArray() with the loaded rows.
class BaseListViewController : public ViewController,
                               public TableViewDataSource,
                               public TableViewDelegate,
                               public PullToRefreshHeaderDelegate
{
    Q_OBJECT
public:
    // How long after a pull is let go the reload starts.
    static constexpr int kReloadDelayMs = 500;
    // How far startEGOReloading() pulls the table down.
    static constexpr qreal kManualPullDistance = 70;

    explicit BaseListViewController(QObject* parent = nullptr);
    ~BaseListViewController() override;

    QWidget* mainView() const { return m_mainView; }
    TableView* baseTableView() const { return m_baseTableView; }
    PullToRefreshHeader* refreshHeaderView() const { return m_refreshHeaderView; }

    // The rows, in display order.
    QVariantList& contentArray() { return m_contentArray; }
    const QVariantList& contentArray() const { return m_contentArray; }
    void setContentArray(const QVariantList& rows) { m_contentArray = rows; }

    RequestQueue* netWorkQueue() const { return m_netWorkQueue.get(); }
    void setNetWorkQueue(std::unique_ptr<RequestQueue> queue) { m_netWorkQueue = std::move(queue); }

    // Set in the screen's constructor, before the view loads.
    bool isShowPull() const { return m_isShowPull; }
    void setIsShowPull(bool show) { m_isShowPull = show; }

    bool isReloading() const { return m_isReloading; }
    bool isMoreLoading() const { return m_isMoreLoading; }
    int currentPage() const { return m_currentPage; }
    bool isNoMoreData() const { return m_isNoMoreData; }

    // Starts a pull-to-refresh cycle from code: the table pulled down and let go.
    void startEGOReloading();
    // Ends a first-page load (only while one is under way).
    void stopEGOReloading();
    // Ends a load-more (only while one is under way).
    void stopLoadMore();
    // Loaded rows: they replace the list on the first page and follow it on later pages.
    void updateWithContentArray(const QVariantList& rows);

    // Table answers; a screen may override each.
    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForHeaderInSection(TableView* tableView, int section) override;
    qreal heightForFooterInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForFooterInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void scrollViewDidScroll(TableView* tableView) override;
    void scrollViewDidEndDragging(TableView* tableView, bool willDecelerate) override;

    // The pull-to-refresh header's questions.
    void didTriggerRefresh(PullToRefreshHeader* header) override;
    bool isDataSourceLoading(PullToRefreshHeader* header) override;
    QDateTime dataSourceLastUpdated(PullToRefreshHeader* header) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Load the first page (after the page counter became 1), or page currentPage().
    virtual void infoFromServer() {}
    virtual void loadMoreFromServer() {}
    // On every "loginStatusChangedMsg".
    virtual void loginStatusChanged(bool /*loggedIn*/) {}

    void reloadTableViewDataSource();
    void startLoadMore();

    // Pushes a new screen on this screen's navigation controller with the tab bar hidden; the
    // screen is deleted when there is no navigation controller.
    void pushHidingTheTabBar(ViewController* screen);

    // For tabs whose rows are there for a logged-in user only: hides the table while nobody is
    // online. Call it when the view loads too: a table first asks while it is being shown, too
    // late to hide it for that showing.
    void hideTableUnlessUserOnline();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeRefreshHeader();
    bool isOldGroupedTable(TableView* tableView, int section) const;
    QWidget* clearSectionView(TableView* tableView, qreal height) const;

    QPointer<QWidget> m_mainView;
    QPointer<TableView> m_baseTableView;
    QPointer<PullToRefreshHeader> m_refreshHeaderView;
    QVariantList m_contentArray;
    std::unique_ptr<RequestQueue> m_netWorkQueue;
    bool m_isReloading = false;
    bool m_isMoreLoading = false;
    bool m_isShowPull = false;
    int m_currentPage = 0;
    bool m_isNoMoreData = false;
};
