#pragma once

#include "Platform/UI/TableViewCell.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QMultiHash>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <vector>

class QVariantAnimation;
class TableView;

// A row of a section. Invalid (section -1, row -1) stands for "none".
struct IndexPath
{
    int section = -1;
    int row = -1;

    static IndexPath forRow(int row, int section) { return IndexPath{section, row}; }
    bool isValid() const { return section >= 0 && row >= 0; }
    friend bool operator==(const IndexPath&, const IndexPath&) = default;
};

inline size_t qHash(const IndexPath& path, size_t seed = 0)
{
    return qHashMulti(seed, path.section, path.row);
}

// What the table shows. Asked again on every reloadData().
class TableViewDataSource
{
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView* /*tableView*/) { return 1; }
    virtual int numberOfRowsInSection(TableView* tableView, int section) = 0;
    // Asked only for rows that come into view. Reuse cells with
    // TableView::dequeueReusableCellWithIdentifier(); a new cell is taken over by the table.
    virtual TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) = 0;
};

// Sizes, section views, selection and scrolling. Every answer has a default.
class TableViewDelegate
{
public:
    virtual ~TableViewDelegate() = default;
    virtual qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath);
    virtual qreal heightForHeaderInSection(TableView* tableView, int section);
    virtual qreal heightForFooterInSection(TableView* tableView, int section);
    // Asked when the section's header (footer) comes into view; the table takes the view over
    // and deletes it once it leaves the view or the table reloads.
    virtual QWidget* viewForHeaderInSection(TableView* /*tableView*/, int /*section*/) { return nullptr; }
    virtual QWidget* viewForFooterInSection(TableView* /*tableView*/, int /*section*/) { return nullptr; }
    virtual void didSelectRowAtIndexPath(TableView* /*tableView*/, const IndexPath& /*indexPath*/) {}
    // On every change of the content offset: user drags, wheel, settling, and code.
    virtual void scrollViewDidScroll(TableView* /*tableView*/) {}
    // When the user lets go of a drag. There is no momentum, so willDecelerate is false.
    virtual void scrollViewDidEndDragging(TableView* /*tableView*/, bool /*willDecelerate*/) {}
};

// A scrolling list of sections of rows. It asks its data source only for the cells of the
// rows in view and reuses cells that scroll out, so a long list costs what a screenful costs.
//
// Scrolling works like a touch screen: drag the content with the mouse (or use the wheel).
// A drag may pull the content past its ends with resistance; on release it settles back
// into range. The content offset may be set anywhere from code (negative while pulled), and
// contentInset widens the resting range (a refresh header keeps the content pushed down).
//
// Widgets added with addSubview() scroll with the content, also above its top (negative y).
// Data source and delegate are not owned: whoever sets them clears them before going away.
class TableView : public QWidget
{
    Q_OBJECT
public:
    enum class Style { Plain, Grouped };

    explicit TableView(QWidget* parent = nullptr);
    explicit TableView(Style style, QWidget* parent = nullptr);
    ~TableView() override;

    Style tableStyle() const { return m_style; }
    void setTableStyle(Style style) { m_style = style; }

    TableViewDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(TableViewDataSource* dataSource);
    TableViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(TableViewDelegate* delegate);

    // Defaults for a delegate that does not size rows or sections itself.
    qreal rowHeight() const { return m_rowHeight; }
    void setRowHeight(qreal height);
    qreal sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(qreal height) { m_sectionHeaderHeight = height; }
    qreal sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(qreal height) { m_sectionFooterHeight = height; }

    TableViewCell* dequeueReusableCellWithIdentifier(const QString& identifier);

    void reloadData();
    void reloadRowsAtIndexPaths(const QList<IndexPath>& indexPaths);

    int numberOfSections() const;
    int numberOfRowsInSection(int section) const;
    // In content coordinates.
    QRectF rectForRowAtIndexPath(const IndexPath& indexPath) const;
    IndexPath indexPathForRowAtPoint(const QPointF& contentPoint) const;
    // The cell shown for a row, null when the row is not in view.
    TableViewCell* cellForRowAtIndexPath(const IndexPath& indexPath) const;
    QList<TableViewCell*> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleRows() const;

    IndexPath indexPathForSelectedRow() const { return m_selected; }
    void selectRowAtIndexPath(const IndexPath& indexPath, bool animated);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);

    // Below the last section; the table owns it. Setting another one (or null) deletes the old.
    QWidget* tableFooterView() const { return m_footerView; }
    void setTableFooterView(QWidget* view);
    // Fills the table behind the content; the table owns it. Null removes (deletes) it.
    QWidget* backgroundView() const { return m_backgroundView; }
    void setBackgroundView(QWidget* view);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);

    QPointF contentOffset() const { return m_offset; }
    void setContentOffset(const QPointF& offset, bool animated = false);
    QSizeF contentSize() const;
    QMarginsF contentInset() const { return m_inset; }
    // When the offset lies outside the new resting range and no drag is under way, the
    // content settles into it (animated).
    void setContentInset(const QMarginsF& inset);
    bool isDragging() const { return m_dragging; }
    qreal frameHeight() const { return height(); }

    // Adds a widget that scrolls with the content, at a frame in content coordinates. Adding
    // it again moves it to the new frame.
    void addSubview(QWidget* view, const QRectF& frameInContent);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Section
    {
        qreal top = 0;
        qreal headerHeight = 0;
        std::vector<qreal> rowTops;
        qreal rowsBottom = 0; // top of the footer
        qreal footerHeight = 0;
        qreal bottom() const { return rowsBottom + footerHeight; }
    };

    void ensureLoaded();
    void computeGeometry();
    qreal rowBottom(const Section& section, int row) const;
    void layoutContent();
    void recycle(TableViewCell* cell);
    void clearVisibleViews();
    QRect toView(qreal top, qreal bottom) const;
    qreal minOffsetY() const;
    qreal maxOffsetY() const;
    void applyOffsetY(qreal y);
    void settle();
    void animateOffsetTo(qreal y);
    void stopAnimation();
    void beginTracking(const QPointF& position);

    Style m_style = Style::Plain;
    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_delegate = nullptr;
    qreal m_rowHeight = 44;
    qreal m_sectionHeaderHeight = 0;
    qreal m_sectionFooterHeight = 0;

    bool m_needsReload = true;
    std::vector<Section> m_sections;
    qreal m_contentHeight = 0;

    QHash<IndexPath, TableViewCell*> m_visibleCells;
    QMultiHash<QString, TableViewCell*> m_reusePool;
    QHash<int, QPointer<QWidget>> m_headerViews;
    QHash<int, QPointer<QWidget>> m_footerViews;
    QPointer<QWidget> m_footerView;
    qreal m_footerViewHeight = 0;
    QPointer<QWidget> m_backgroundView;
    QColor m_backgroundColor = Qt::white;
    QList<QPair<QPointer<QWidget>, QRectF>> m_subviews;
    IndexPath m_selected;

    QPointF m_offset;
    QMarginsF m_inset;
    QPointer<QVariantAnimation> m_animation;

    bool m_tracking = false;
    bool m_dragging = false;
    QPointF m_pressPosition;
    qreal m_pressOffsetY = 0;
};
