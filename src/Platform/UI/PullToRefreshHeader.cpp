/*
 * Runs the pull-to-refresh header, driven by the table's scroll and drag-end calls, through
 * Normal, Pulling and Loading. scrollViewDidScroll switches between Normal and Pulling while a
 * drag crosses the trigger distance, and during loading it adjusts the table's top content inset.
 * scrollViewDidEndDragging starts loading by notifying the delegate and reserving kLoadingHeight
 * of inset, and doneLoadingTableViewData clears the inset and goes back to Normal. Without a
 * delegate nothing counts as loading and the last-update line shows the current time.
 */
#include "Platform/UI/PullToRefreshHeader.h"

#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/SystemFont.h"
#include "Platform/UI/TableView.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>

namespace {

const QColor kTextColor(87, 108, 137);

// The arrow left of the texts: down while pulling is not yet enough, up once letting go
// would refresh.
class PullArrow : public QWidget
{
public:
    explicit PullArrow(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("refreshArrow"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Transparent for the mouse, so drags on the arrow still reach the table.
        setFixedSize(22, 40);
    }

    void setPointingUp(bool up)
    {
        if (m_up == up)
            return;
        m_up = up;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Rotating 180 degrees about the centre turns the same down arrow upward.
        if (m_up) {
            painter.translate(width() / 2.0, height() / 2.0);
            painter.rotate(180);
            painter.translate(-width() / 2.0, -height() / 2.0);
        }
        painter.setPen(QPen(kTextColor, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const qreal mid = width() / 2.0;
        painter.drawLine(QPointF(mid, 3), QPointF(mid, height() - 4));
        // The head's two ends sit 9 pixels above the tip, at the line's bottom end.
        const QPointF head[] = {{3, height() - 13.0}, {mid, height() - 4.0}, {width() - 3.0, height() - 13.0}};
        painter.drawPolyline(head, 3);
    }

private:
    bool m_up = false;
};

QString localized(const char* text)
{
    return QCoreApplication::translate("PullToRefreshHeader", text);
}

} // namespace

PullToRefreshHeader::PullToRefreshHeader(QWidget* parent)
    : QWidget(parent)
    , m_statusLabel(new QLabel(this))
    , m_lastUpdatedLabel(new QLabel(this))
    , m_arrow(new PullArrow(this))
    , m_spinner(new ActivityIndicator(20, this))
{
    setObjectName(QStringLiteral("pullToRefreshHeader"));
    m_statusLabel->setObjectName(QStringLiteral("refreshStatusLabel"));
    m_lastUpdatedLabel->setObjectName(QStringLiteral("refreshLastUpdatedLabel"));
    m_spinner->setObjectName(QStringLiteral("refreshSpinner"));
    m_spinner->setColor(QColor(128, 128, 128));
    m_statusLabel->setFont(SystemFont::boldOfSize(13));
    m_lastUpdatedLabel->setFont(SystemFont::ofSize(12));
    for (QLabel* label : {m_statusLabel, m_lastUpdatedLabel}) {
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, kTextColor);
        label->setPalette(palette);
    }
    m_spinner->hide();
    // Sets the first status text and a down arrow.
    setState(State::Normal);
}

QString PullToRefreshHeader::statusText() const
{
    return m_statusLabel->text();
}

QString PullToRefreshHeader::lastUpdatedText() const
{
    return m_lastUpdatedLabel->text();
}

void PullToRefreshHeader::refreshLastUpdatedDate()
{
    // The date is shown in local time, with the current time when there is no delegate.
    const QDateTime date = m_delegate ? m_delegate->dataSourceLastUpdated(this) : QDateTime::currentDateTime();
    m_lastUpdatedLabel->setText(QStringLiteral("%1: %2").arg(
        localized("上次更新"), date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
}

bool PullToRefreshHeader::delegateIsLoading()
{
    return m_delegate && m_delegate->isDataSourceLoading(this);
}

void PullToRefreshHeader::setState(State state)
{
    m_state = state;
    switch (state) {
    case State::Normal:
        m_statusLabel->setText(localized("下拉刷新..."));
        static_cast<PullArrow*>(m_arrow)->setPointingUp(false);
        break;
    case State::Pulling:
        m_statusLabel->setText(localized("释放刷新..."));
        static_cast<PullArrow*>(m_arrow)->setPointingUp(true);
        break;
    case State::Loading:
        m_statusLabel->setText(localized("正在刷新..."));
        break;
    }
    m_arrow->setVisible(state != State::Loading);
    m_spinner->setVisible(state == State::Loading);
}

void PullToRefreshHeader::scrollViewDidScroll(TableView* tableView)
{
    if (!tableView)
        return;
    const qreal y = tableView->contentOffset().y();
    if (m_state == State::Loading) {
        // Keep the header in view while loading, but let the user scroll the rows over it.
        QMarginsF inset = tableView->contentInset();
        // While loading, the inset follows the pull. Example: y = -30 gives an inset of 30, y =
        // -80 is clamped to 60, and y = 10 gives 0.
        inset.setTop(std::clamp(-y, 0.0, kLoadingHeight));
        // The inset is only written when it changes.
        if (inset != tableView->contentInset())
            tableView->setContentInset(inset);
        return;
    }
    // Only a drag by the user changes the state.
    if (!tableView->isDragging())
        return;
    const bool loading = delegateIsLoading();
    // The band from -65 to 0 falls back to Normal, and beyond -65 the header arms. At exactly -65
    // neither branch fires.
    if (m_state == State::Pulling && y > -kTriggerDistance && y < 0 && !loading)
        setState(State::Normal);
    else if (m_state == State::Normal && y < -kTriggerDistance && !loading)
        setState(State::Pulling);
    // Outside loading, a drag clears any top inset that was left over.
    if (tableView->contentInset().top() != 0) {
        QMarginsF inset = tableView->contentInset();
        inset.setTop(0);
        tableView->setContentInset(inset);
    }
}

void PullToRefreshHeader::scrollViewDidEndDragging(TableView* tableView)
{
    if (!tableView || m_state == State::Loading)
        return;
    // Example: letting go at y = -70 starts a refresh; letting go at -50 does not.
    if (tableView->contentOffset().y() > -kTriggerDistance || delegateIsLoading())
        return;
    // The delegate is told before the state changes to Loading.
    if (m_delegate)
        m_delegate->didTriggerRefresh(this);
    setState(State::Loading);
    QMarginsF inset = tableView->contentInset();
    inset.setTop(kLoadingHeight);
    tableView->setContentInset(inset);
}

void PullToRefreshHeader::doneLoadingTableViewData(TableView* tableView)
{
    if (tableView) {
        QMarginsF inset = tableView->contentInset();
        inset.setTop(0);
        tableView->setContentInset(inset);
    }
    setState(State::Normal);
    refreshLastUpdatedDate();
}

void PullToRefreshHeader::resizeEvent(QResizeEvent*)
{
    layoutContents();
}

void PullToRefreshHeader::layoutContents()
{
    // Everything hangs from the bottom edge, the part that a pull reveals first.
    const int h = height();
    // Example: with a height of 60, the last-update line sits at y 30, the status at 12, the arrow
    // at 10 and the spinner at 22.
    m_lastUpdatedLabel->setGeometry(0, h - 30, width(), 20);
    m_statusLabel->setGeometry(0, h - 48, width(), 20);
    m_arrow->move(25, h - 50);
    m_spinner->move(25, h - 38);
}

#include "moc_PullToRefreshHeader.cpp"
