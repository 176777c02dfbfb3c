#pragma once

#include <QDateTime>
#include <QWidget>

class ActivityIndicator;
class PullToRefreshHeader;
class QLabel;
class TableView;

// What the header asks of the list it refreshes.
class PullToRefreshHeaderDelegate
{
public:
    virtual ~PullToRefreshHeaderDelegate() = default;
    // The user pulled far enough and let go: start loading.
    virtual void didTriggerRefresh(PullToRefreshHeader* header) = 0;
    // While true, pulling does not trigger again.
    virtual bool isDataSourceLoading(PullToRefreshHeader* header) = 0;
    // Shown on the last-update line; the current time unless answered otherwise.
    virtual QDateTime dataSourceLastUpdated(PullToRefreshHeader* /*header*/) { return QDateTime::currentDateTime(); }
};

// The "pull down to refresh" header above a table's first row. The list feeds it the table's
// scroll events and drag ends; the header switches between its states, and while loading it
// keeps the content pushed down by its visible height (through the table's content inset)
// until doneLoadingTableViewData().
//
// It sits just above the content (add it with TableView::addSubview at y = -its height) and
// draws its texts at its bottom edge. Status text "refreshStatusLabel", last-update line
// "refreshLastUpdatedLabel".
class PullToRefreshHeader : public QWidget
{
    Q_OBJECT
public:
    enum class State { Normal, Pulling, Loading };

    // Pulling beyond this distance and letting go starts a refresh.
    static constexpr qreal kTriggerDistance = 65;
    // How far the content stays pushed down while loading.
    static constexpr qreal kLoadingHeight = 60;

    explicit PullToRefreshHeader(QWidget* parent = nullptr);

    PullToRefreshHeaderDelegate* delegate() const { return m_delegate; }
    void setDelegate(PullToRefreshHeaderDelegate* delegate) { m_delegate = delegate; }

    State state() const { return m_state; }
    QString statusText() const;
    QString lastUpdatedText() const;

    // Redraws the last-update line with the delegate's date.
    void refreshLastUpdatedDate();

    void scrollViewDidScroll(TableView* tableView);
    void scrollViewDidEndDragging(TableView* tableView);
    // Loading has finished: back to the idle state with a fresh last-update line.
    void doneLoadingTableViewData(TableView* tableView);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setState(State state);
    bool delegateIsLoading();
    void layoutContents();

    PullToRefreshHeaderDelegate* m_delegate = nullptr;
    State m_state = State::Normal;
    QLabel* m_statusLabel;
    QLabel* m_lastUpdatedLabel;
    QWidget* m_arrow;
    ActivityIndicator* m_spinner;
};
