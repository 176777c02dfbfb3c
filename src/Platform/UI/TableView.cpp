/*
 * A vertically scrolling list of sections and rows that places only the rows, section headers and
 * footers overlapping the visible band as child widgets. computeGeometry turns the data source's
 * counts and the delegate's heights into row tops in content coordinates. layoutContent maps the
 * band from m_offset.y() down by height() onto those rows. It recycles cells that have left the
 * band into a pool by reuse identifier and asks the data source for cells of rows that are newly
 * shown. Setting the data source, delegate or row height only marks the table dirty; ensureLoaded
 * reloads on show, resize, queries and input. The wheel and left-button drags scroll the table,
 * drags past either end are damped, and an animated settle brings the offset back into range; a
 * press released without dragging selects the row under it.
 */
#include "Platform/UI/TableView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSettleMs = 300;
constexpr qreal kWheelStep = 60; // content points per wheel notch
// Past its ends the content follows the pointer at half speed, so a pull feels held back.
constexpr qreal kOverscrollResistance = 0.5;

} // namespace

qreal TableViewDelegate::heightForRowAtIndexPath(TableView* tableView, const IndexPath&)
{
    // Default heights return the table's own properties, so a delegate that overrides only some of
    // these keeps the rest.
    return tableView->rowHeight();
}

qreal TableViewDelegate::heightForHeaderInSection(TableView* tableView, int)
{
    return tableView->sectionHeaderHeight();
}

qreal TableViewDelegate::heightForFooterInSection(TableView* tableView, int)
{
    return tableView->sectionFooterHeight();
}

TableView::TableView(QWidget* parent)
    : TableView(Style::Plain, parent)
{
}

TableView::TableView(Style style, QWidget* parent)
    : QWidget(parent)
    , m_style(style)
{
    setObjectName(QStringLiteral("tableView"));
}

TableView::~TableView()
{
    stopAnimation();
}

void TableView::setDataSource(TableViewDataSource* dataSource)
{
    m_dataSource = dataSource;
    m_needsReload = true;
    // A hidden table defers the reload until its showEvent.
    if (isVisible())
        ensureLoaded();
}

void TableView::setDelegate(TableViewDelegate* delegate)
{
    m_delegate = delegate;
    m_needsReload = true;
    if (isVisible())
        ensureLoaded();
}

void TableView::setRowHeight(qreal height)
{
    m_rowHeight = height;
    // Only marks the table dirty; the new height takes effect at the next ensureLoaded.
    m_needsReload = true;
}

// ---- data ------------------------------------------------------------------------------------

void TableView::ensureLoaded()
{
    // Every query, event and input path calls this first, so the data source is asked only when
    // something needs the rows.
    if (m_needsReload)
        reloadData();
}

void TableView::reloadData()
{
    m_needsReload = false;
    clearVisibleViews();
    // A reload always clears the selection.
    m_selected = IndexPath();
    computeGeometry();
    // Content that shrank below the offset brings the offset back to its end.
    if (!m_dragging && m_offset.y() > maxOffsetY())
        applyOffsetY(maxOffsetY());
    else
        layoutContent();
}

void TableView::reloadRowsAtIndexPaths(const QList<IndexPath>& indexPaths)
{
    // A pending full reload covers these rows as well.
    if (m_needsReload) {
        reloadData();
        return;
    }
    // Heights may have changed, so the row tops are recomputed. Dropping the cells makes
    // layoutContent ask the data source for fresh ones.
    computeGeometry();
    for (const IndexPath& path : indexPaths) {
        if (TableViewCell* cell = m_visibleCells.take(path))
            recycle(cell);
        if (path == m_selected)
            m_selected = IndexPath();
    }
    layoutContent();
}

void TableView::computeGeometry()
{
    m_sections.clear();
    // With no data source there are no sections, and the loop never uses the null pointer.
    // Negative counts and heights count as zero.
    const int sectionCount = m_dataSource ? std::max(0, m_dataSource->numberOfSectionsInTableView(this)) : 0;
    m_sections.reserve(sectionCount);
    qreal y = 0;
    // Example: header 20, two rows of 44 and footer 10 give top 0, rowTops {20, 64}, rowsBottom
    // 108, and the next section starts at 118.
    for (int s = 0; s < sectionCount; ++s) {
        Section section;
        section.top = y;
        section.headerHeight = std::max<qreal>(0, m_delegate ? m_delegate->heightForHeaderInSection(this, s)
                                                             : m_sectionHeaderHeight);
        y += section.headerHeight;
        const int rows = std::max(0, m_dataSource->numberOfRowsInSection(this, s));
        section.rowTops.reserve(rows);
        for (int r = 0; r < rows; ++r) {
            section.rowTops.push_back(y);
            y += std::max<qreal>(0, m_delegate ? m_delegate->heightForRowAtIndexPath(this, IndexPath::forRow(r, s))
                                               : m_rowHeight);
        }
        section.rowsBottom = y;
        section.footerHeight = std::max<qreal>(0, m_delegate ? m_delegate->heightForFooterInSection(this, s)
                                                             : m_sectionFooterHeight);
        y += section.footerHeight;
        m_sections.push_back(std::move(section));
    }
    // The table footer view adds its height after the last section.
    m_contentHeight = y + (m_footerView ? m_footerViewHeight : 0);
}

qreal TableView::rowBottom(const Section& section, int row) const
{
    // A row ends where the next one starts; the last row ends at rowsBottom.
    return row + 1 < static_cast<int>(section.rowTops.size()) ? section.rowTops[row + 1] : section.rowsBottom;
}

int TableView::numberOfSections() const
{
    // Casts away const so that a read can run a pending reload before it answers.
    const_cast<TableView*>(this)->ensureLoaded();
    return static_cast<int>(m_sections.size());
}

int TableView::numberOfRowsInSection(int section) const
{
    const_cast<TableView*>(this)->ensureLoaded();
    if (section < 0 || section >= static_cast<int>(m_sections.size()))
        return 0;
    return static_cast<int>(m_sections[section].rowTops.size());
}

QRectF TableView::rectForRowAtIndexPath(const IndexPath& indexPath) const
{
    // numberOfRowsInSection reloads first and returns 0 for a bad section, so m_sections is
    // indexed only for a valid row. The rect is in content coordinates and spans the full width.
    if (indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(indexPath.section))
        return {};
    const Section& section = m_sections[indexPath.section];
    const qreal top = section.rowTops[indexPath.row];
    return QRectF(0, top, width(), rowBottom(section, indexPath.row) - top);
}

IndexPath TableView::indexPathForRowAtPoint(const QPointF& contentPoint) const
{
    const_cast<TableView*>(this)->ensureLoaded();
    const qreal y = contentPoint.y();
    for (int s = 0; s < static_cast<int>(m_sections.size()); ++s) {
        const Section& section = m_sections[s];
        // Points in headers, footers or empty sections match no row.
        if (section.rowTops.empty() || y < section.rowTops.front() || y >= section.rowsBottom)
            continue;
        // upper_bound finds the first row starting below y, and the row before it contains y. With
        // tops {20, 64}, y = 70 and y = 64 both give row 1.
        const auto it = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), y);
        return IndexPath::forRow(static_cast<int>(it - section.rowTops.begin()) - 1, s);
    }
    return {};
}

TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const
{
    // Only rows with a cell on screen have one; any other path gives null.
    return m_visibleCells.value(indexPath, nullptr);
}

QList<TableViewCell*> TableView::visibleCells() const
{
    QList<TableViewCell*> cells;
    for (const IndexPath& path : indexPathsForVisibleRows())
        cells << m_visibleCells.value(path);
    return cells;
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const
{
    QList<IndexPath> paths = m_visibleCells.keys();
    // The keys come from a hash in no set order, so they are sorted by section and then by row.
    std::sort(paths.begin(), paths.end(), [](const IndexPath& a, const IndexPath& b) {
        return a.section != b.section ? a.section < b.section : a.row < b.row;
    });
    return paths;
}

TableViewCell* TableView::dequeueReusableCellWithIdentifier(const QString& identifier)
{
    const auto it = m_reusePool.find(identifier);
    // With an empty pool it returns null, and the data source must then create a cell.
    if (it == m_reusePool.end())
        return nullptr;
    TableViewCell* cell = it.value();
    m_reusePool.erase(it);
    cell->prepareForReuse();
    return cell;
}

void TableView::recycle(TableViewCell* cell)
{
    cell->hide();
    cell->setSelected(false);
    // A cell without a reuse identifier cannot be handed out again, so it is deleted later instead
    // of pooled.
    if (cell->reuseIdentifier().isEmpty())
        cell->deleteLater();
    else
        m_reusePool.insert(cell->reuseIdentifier(), cell);
}

void TableView::clearVisibleViews()
{
    for (TableViewCell* cell : std::as_const(m_visibleCells))
        recycle(cell);
    m_visibleCells.clear();
    // Header and footer views are deleted outright; only cells are reused.
    for (auto* views : {&m_headerViews, &m_footerViews}) {
        for (const QPointer<QWidget>& view : std::as_const(*views))
            delete view.data();
        views->clear();
    }
}

// ---- selection -------------------------------------------------------------------------------

void TableView::selectRowAtIndexPath(const IndexPath& indexPath, bool)
{
    if (TableViewCell* old = m_visibleCells.value(m_selected, nullptr))
        old->setSelected(false);
    // A row past its section's end clears the selection, as does any row in a section that does
    // not exist.
    m_selected = indexPath.row < numberOfRowsInSection(indexPath.section) ? indexPath : IndexPath();
    if (TableViewCell* cell = m_visibleCells.value(m_selected, nullptr))
        cell->setSelected(true);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated)
{
    if (TableViewCell* cell = m_visibleCells.value(indexPath, nullptr))
        cell->setSelected(false, animated);
    if (indexPath == m_selected)
        m_selected = IndexPath();
}

// ---- extra views -----------------------------------------------------------------------------

void TableView::setTableFooterView(QWidget* view)
{
    if (view == m_footerView)
        return;
    if (m_footerView)
        m_footerView->deleteLater();
    m_footerView = view;
    m_footerViewHeight = 0;
    if (view) {
        // The footer's height is read once, here; a later change to the widget does not change the
        // content height.
        m_footerViewHeight = view->height();
        view->setParent(this);
        view->show();
    }
    // When a reload is pending, it will include the footer anyway.
    if (!m_needsReload) {
        computeGeometry();
        layoutContent();
    }
}

void TableView::setBackgroundView(QWidget* view)
{
    if (view == m_backgroundView)
        return;
    if (m_backgroundView)
        m_backgroundView->deleteLater();
    m_backgroundView = view;
    if (view) {
        view->setParent(this);
        view->setGeometry(rect());
        // Kept beneath the cells; layoutContent sizes it to the whole widget again each time.
        view->lower();
        view->show();
    }
}

void TableView::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

void TableView::addSubview(QWidget* view, const QRectF& frameInContent)
{
    if (!view)
        return;
    for (auto& [subview, frame] : m_subviews) {
        // Adding a view that is already there only moves it to the new content frame.
        if (subview == view) {
            frame = frameInContent;
            layoutContent();
            return;
        }
    }
    view->setParent(this);
    m_subviews.append({view, frameInContent});
    view->show();
    layoutContent();
}

// ---- layout ----------------------------------------------------------------------------------

QSizeF TableView::contentSize() const
{
    const_cast<TableView*>(this)->ensureLoaded();
    return QSizeF(width(), m_contentHeight);
}

QRect TableView::toView(qreal top, qreal bottom) const
{
    // Converts content y to widget y, rounding each edge on its own so adjacent rows share an
    // edge: tops 20.4 and 64.6 become 20 and 65, with no gap and no overlap.
    const int y0 = static_cast<int>(std::lround(top - m_offset.y()));
    const int y1 = static_cast<int>(std::lround(bottom - m_offset.y()));
    return QRect(static_cast<int>(std::lround(-m_offset.x())), y0, width(), y1 - y0);
}

void TableView::layoutContent()
{
    const qreal visibleTop = m_offset.y();
    const qreal visibleBottom = m_offset.y() + height();
    // A band needs a positive height and a strict overlap. With the view covering 100 to 500, a
    // row from 60 to 100 is left out.
    auto inView = [&](qreal top, qreal bottom) { return bottom > top && bottom > visibleTop && top < visibleBottom; };

    QHash<IndexPath, QRect> rows;
    QHash<int, QRect> headers;
    QHash<int, QRect> footers;
    for (int s = 0; s < static_cast<int>(m_sections.size()); ++s) {
        const Section& section = m_sections[s];
        if (!inView(section.top, section.bottom()))
            continue;
        if (inView(section.top, section.top + section.headerHeight))
            headers.insert(s, toView(section.top, section.top + section.headerHeight));
        // Starts at the row containing visibleTop; max keeps it at 0 when the band begins above
        // the first row. The loop stops at the first row that starts at or below visibleBottom.
        auto it = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), visibleTop);
        int row = std::max(0, static_cast<int>(it - section.rowTops.begin()) - 1);
        for (; row < static_cast<int>(section.rowTops.size()) && section.rowTops[row] < visibleBottom; ++row) {
            const qreal top = section.rowTops[row];
            const qreal bottom = rowBottom(section, row);
            if (inView(top, bottom))
                rows.insert(IndexPath::forRow(row, s), toView(top, bottom));
        }
        if (inView(section.rowsBottom, section.bottom()))
            footers.insert(s, toView(section.rowsBottom, section.bottom()));
    }

    // Cells that left the view go back to the pool before new rows ask for cells.
    for (auto it = m_visibleCells.begin(); it != m_visibleCells.end();) {
        if (!rows.contains(it.key())) {
            recycle(it.value());
            it = m_visibleCells.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        TableViewCell* cell = m_visibleCells.value(it.key(), nullptr);
        const bool fresh = !cell;
        if (fresh) {
            cell = m_dataSource ? m_dataSource->cellForRowAtIndexPath(this, it.key()) : nullptr;
            // A row for which the data source gives no cell is left empty.
            if (!cell)
                continue;
            if (cell->parentWidget() != this)
                cell->setParent(this);
            // The selection is restored on cells that come back into view.
            cell->setSelected(it.key() == m_selected);
            m_visibleCells.insert(it.key(), cell);
        }
        const QSize oldSize = cell->size();
        cell->setGeometry(it.value());
        cell->show();
        // setGeometry to an unchanged size sends no resize event, so a fresh cell of the same size
        // is laid out here directly.
        if (fresh && oldSize == cell->size())
            cell->layoutSubviews();
    }

    auto placeSectionViews = [&](QHash<int, QPointer<QWidget>>& views, const QHash<int, QRect>& frames, bool header) {
        for (auto it = views.begin(); it != views.end();) {
            // Views for sections that are no longer shown, or that were destroyed elsewhere, are
            // deleted and dropped.
            if (!frames.contains(it.key()) || !it.value()) {
                delete it.value().data();
                it = views.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = frames.cbegin(); it != frames.cend(); ++it) {
            QPointer<QWidget> view = views.value(it.key());
            // The delegate is asked only for sections that have no view yet, and a null answer
            // leaves the section without one.
            if (!view && m_delegate) {
                view = header ? m_delegate->viewForHeaderInSection(this, it.key())
                              : m_delegate->viewForFooterInSection(this, it.key());
                if (!view)
                    continue;
                view->setParent(this);
                views.insert(it.key(), view);
            }
            if (view) {
                view->setGeometry(it.value());
                view->show();
            }
        }
    };
    placeSectionViews(m_headerViews, headers, true);
    placeSectionViews(m_footerViews, footers, false);

    if (m_footerView) {
        // The table footer sits at the very bottom of the content.
        const qreal top = m_contentHeight - m_footerViewHeight;
        m_footerView->setGeometry(toView(top, m_contentHeight));
    }
    for (const auto& [view, frame] : std::as_const(m_subviews)) {
        if (view)
            view->setGeometry(QRectF(frame.x() - m_offset.x(), frame.y() - m_offset.y(), frame.width(), frame.height())
                                  .toRect());
    }
    if (m_backgroundView)
        m_backgroundView->setGeometry(rect());
}

void TableView::resizeEvent(QResizeEvent*)
{
    ensureLoaded();
    layoutContent();
}

void TableView::showEvent(QShowEvent*)
{
    ensureLoaded();
    layoutContent();
}

void TableView::paintEvent(QPaintEvent*)
{
    // A fully transparent color paints nothing.
    if (m_backgroundColor.alpha() == 0)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), m_backgroundColor);
}

// ---- scrolling -------------------------------------------------------------------------------

qreal TableView::minOffsetY() const
{
    // A top inset lets the offset go negative, so the content can sit below the top edge.
    return -m_inset.top();
}

qreal TableView::maxOffsetY() const
{
    // Example: content 1000, bottom inset 50 and height 600 give 450. Content shorter than the
    // view gives minOffsetY.
    return std::max(minOffsetY(), m_contentHeight + m_inset.bottom() - height());
}

void TableView::applyOffsetY(qreal y)
{
    // Returning on an equal value means the delegate hears of real moves only.
    if (y == m_offset.y())
        return;
    m_offset.setY(y);
    layoutContent();
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this);
}

void TableView::setContentOffset(const QPointF& offset, bool animated)
{
    stopAnimation();
    m_offset.setX(offset.x());
    if (animated)
        animateOffsetTo(offset.y());
    else
        applyOffsetY(offset.y());
}

void TableView::setContentInset(const QMarginsF& inset)
{
    m_inset = inset;
    // While dragging or animating, the release or the animation's end will settle instead.
    if (!m_dragging && !m_animation)
        settle();
}

void TableView::settle()
{
    const qreal target = std::clamp(m_offset.y(), minOffsetY(), maxOffsetY());
    // Only an offset outside the range is animated back; one inside it stays.
    if (target != m_offset.y())
        animateOffsetTo(target);
}

void TableView::animateOffsetTo(qreal y)
{
    stopAnimation();
    auto* animation = new QVariantAnimation(this);
    m_animation = animation;
    animation->setStartValue(m_offset.y());
    animation->setEndValue(y);
    animation->setDuration(kSettleMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { applyOffsetY(value.toReal()); });
    // The range may have changed on the way (a header that starts or stops loading).
    connect(animation, &QVariantAnimation::finished, this, [this] {
        m_animation = nullptr;
        settle();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void TableView::stopAnimation()
{
    if (QVariantAnimation* animation = m_animation) {
        m_animation = nullptr;
        // Disconnecting first keeps the stop from running the finished handler and settling again.
        // DeleteWhenStopped then frees the animation.
        animation->disconnect(this);
        animation->stop();
    }
}

void TableView::wheelEvent(QWheelEvent* event)
{
    ensureLoaded();
    stopAnimation();
    // Trackpads report pixels. Otherwise 120 angle units make one notch of kWheelStep, so a notch
    // down (−120) moves the offset 60 further into the content.
    const qreal delta = !event->pixelDelta().isNull() ? event->pixelDelta().y()
                                                       : event->angleDelta().y() / 120.0 * kWheelStep;
    // The bounds are widened to include the current offset. An overscrolled table is never pulled
    // further out by the wheel and does not jump back; settle animates it back instead.
    const qreal low = std::min(m_offset.y(), minOffsetY());
    const qreal high = std::max(m_offset.y(), maxOffsetY());
    applyOffsetY(std::clamp(m_offset.y() - delta, low, high));
    settle();
    event->accept();
}

void TableView::beginTracking(const QPointF& position)
{
    ensureLoaded();
    stopAnimation();
    m_tracking = true;
    m_dragging = false;
    // A press only records where it started; nothing scrolls until the pointer moves past the drag
    // distance.
    m_pressPosition = position;
    m_pressOffsetY = m_offset.y();
}

void TableView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    beginTracking(event->position());
    event->accept();
}

void TableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A quick second click is another tap, not something of its own.
    mousePressEvent(event);
}

void TableView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_tracking || !(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    const QPointF moved = event->position() - m_pressPosition;
    // Movements shorter than startDragDistance still count as a tap.
    if (!m_dragging && moved.manhattanLength() < QApplication::startDragDistance())
        return;
    m_dragging = true;
    qreal y = m_pressOffsetY - moved.y();
    // Example: with minOffsetY 0, a press at offset 0 and a 100-point pull down, y is −100, which
    // becomes −50.
    if (y < minOffsetY())
        y = minOffsetY() - (minOffsetY() - y) * kOverscrollResistance;
    else if (y > maxOffsetY())
        y = maxOffsetY() + (y - maxOffsetY()) * kOverscrollResistance;
    applyOffsetY(y);
    event->accept();
}

void TableView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_tracking || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_tracking = false;
    event->accept();
    // A drag ends without selecting; the delegate is told, and the offset settles back into range.
    if (m_dragging) {
        m_dragging = false;
        if (m_delegate)
            m_delegate->scrollViewDidEndDragging(this, false);
        settle();
        return;
    }
    // Adding the offset turns the widget point into a content point for the lookup.
    const IndexPath path = indexPathForRowAtPoint(event->position() + m_offset);
    if (!path.isValid())
        return;
    selectRowAtIndexPath(path, false);
    if (m_delegate)
        m_delegate->didSelectRowAtIndexPath(this, path);
}

#include "moc_TableView.cpp"
