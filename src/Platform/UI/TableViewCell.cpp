/*
 * Builds and lays out a table row. The cell owns a content view that holds lazily made labels for
 * the image, title and detail, plus an optional accessory on the right edge. Each getter or setter
 * that adds built-in content calls layoutSubviews(), as do resizes and layout requests that reach
 * the content view, so positions are re-placed after each such change. Painting fills the
 * selection or background colour and then draws a one-pixel separator.
 */
#include "Platform/UI/TableViewCell.h"

#include "Platform/UI/SystemFont.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {

// Left inset of the image, texts and separator, and right inset of both the accessory and the text
// inside the content view.
constexpr int kMargin = 15;
constexpr int kIndicatorWidth = 8;
constexpr int kIndicatorHeight = 13;
constexpr int kAccessoryGap = 10;
const QColor kSeparatorColor(200, 199, 204);
const QColor kSelectedColor(217, 217, 217);

// Holds the cell's content. A label inside it that changes its text asks its parent for a new
// layout; that request lands here and re-places the built-in content.
class CellContentView : public QWidget
{
public:
    explicit CellContentView(TableViewCell* cell)
        : QWidget(cell)
        , m_cell(cell)
    {
        setObjectName(QStringLiteral("cellContentView"));
    }

protected:
    bool event(QEvent* event) override
    {
        // The base handling runs first and its result is returned unchanged; the relayout on
        // LayoutRequest is an extra step, not a replacement.
        const bool handled = QWidget::event(event);
        if (event->type() == QEvent::LayoutRequest)
            m_cell->layoutSubviews();
        return handled;
    }

private:
    TableViewCell* m_cell;
};

class DisclosureIndicator : public QWidget
{
public:
    explicit DisclosureIndicator(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("cellDisclosureIndicator"));
        // Mouse presses go through the chevron to the cell beneath it, so tapping it still selects
        // the row.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(kIndicatorWidth, kIndicatorHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(199, 199, 204), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The path is inset by 1 on each side so the 2-pixel round-capped pen is not clipped. At
        // the fixed 8x13 size, w = 6 and h = 11, giving the points (1,1), (7,6.5) and (1,12).
        const qreal w = width() - 2;
        const qreal h = height() - 2;
        const QPointF chevron[] = {{1, 1}, {1 + w, 1 + h / 2}, {1, 1 + h}};
        painter.drawPolyline(chevron, 3);
    }
};

} // namespace

TableViewCell::TableViewCell(Style style, const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent)
    , m_style(style)
    , m_reuseIdentifier(reuseIdentifier)
    , m_contentView(new CellContentView(this))
{
    setObjectName(QStringLiteral("tableViewCell"));
}

TableViewCell::~TableViewCell() = default;

QLabel* TableViewCell::makeLabel(const char* objectName, qreal fontSize)
{
    // Labels are parented to the content view, not the cell, so their layout requests reach
    // CellContentView.
    auto* label = new QLabel(m_contentView);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setTextFormat(Qt::PlainText);
    label->setFont(SystemFont::ofSize(fontSize));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // show() is needed because a child added to an already shown widget stays hidden otherwise.
    label->show();
    return label;
}

QLabel* TableViewCell::imageView()
{
    if (!m_imageView) {
        m_imageView = makeLabel("cellImageView", 17);
        m_imageView->setAlignment(Qt::AlignCenter);
        layoutSubviews();
    }
    return m_imageView;
}

QLabel* TableViewCell::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = makeLabel("cellTextLabel", 17);
        layoutSubviews();
    }
    return m_textLabel;
}

QLabel* TableViewCell::detailTextLabel()
{
    if (m_style == Style::Default)
        return nullptr;
    if (!m_detailTextLabel) {
        m_detailTextLabel = makeLabel("cellDetailTextLabel", 12);
        layoutSubviews();
    }
    return m_detailTextLabel;
}

// The indicator is created once and then kept; switching back to None only hides it in
// layoutSubviews().
void TableViewCell::setAccessoryType(AccessoryType type)
{
    m_accessoryType = type;
    if (type == AccessoryType::DisclosureIndicator && !m_indicator)
        m_indicator = new DisclosureIndicator(this);
    layoutSubviews();
}

void TableViewCell::setAccessoryView(QWidget* view)
{
    // Passing the current view is a no-op, so the view is not scheduled for deletion while it is
    // still in use.
    if (view == m_accessoryView)
        return;
    if (m_accessoryView)
        m_accessoryView->deleteLater();
    m_accessoryView = view;
    if (view) {
        view->setParent(this);
        view->show();
    }
    layoutSubviews();
}

void TableViewCell::setSelectionStyle(SelectionStyle style)
{
    m_selectionStyle = style;
    update();
}

void TableViewCell::setSelected(bool selected, bool)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void TableViewCell::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

void TableViewCell::prepareForReuse()
{
    // Only the selection is reset; texts, images and accessory stay as the previous row left them.
    setSelected(false);
}

void TableViewCell::layoutSubviews()
{
    // The accessory is placed first, because its width narrows the content view in which the image
    // and texts are laid out.
    int accessoryWidth = 0;
    // The indicator shows only when the type asks for it and no accessory view takes its place.
    if (m_indicator)
        m_indicator->setVisible(!m_accessoryView && m_accessoryType == AccessoryType::DisclosureIndicator);
    // isVisibleTo(this) reads the visibility just set, whether or not the cell itself is shown
    // yet.
    QWidget* accessory = m_accessoryView ? m_accessoryView.data() : (m_indicator && m_indicator->isVisibleTo(this) ? m_indicator : nullptr);
    if (accessory) {
        // The indicator keeps its fixed size; a caller's widget gets its size hint, grown to at
        // least its minimum size. Example: a 94x29 hint in a 320x44 cell lands at x = 320-15-94 =
        // 211, y = 7, and the content view narrows to 320-104 = 216.
        const QSize size = accessory == m_indicator ? accessory->size() : accessory->sizeHint().expandedTo(accessory->minimumSize());
        accessory->setGeometry(width() - kMargin - size.width(), (height() - size.height()) / 2, size.width(),
                               size.height());
        // The content keeps its own right margin, so the text ends kAccessoryGap before it.
        accessoryWidth = size.width() + kAccessoryGap;
    }
    m_contentView->setGeometry(0, 0, std::max(0, width() - accessoryWidth), height());

    const int contentWidth = m_contentView->width();
    int x = kMargin;
    if (m_imageView) {
        const QPixmap pixmap = m_imageView->pixmap();
        // An image label without a pixmap gets a zero frame and leaves x at the margin, so the
        // texts start at 15.
        if (!pixmap.isNull()) {
            const QSize size = pixmap.deviceIndependentSize().toSize();
            m_imageView->setGeometry(x, (height() - size.height()) / 2, size.width(), size.height());
            // Example: a 29-wide pixmap sits at x = 15, and the texts then start at 15+29+15 = 59.
            x += size.width() + kMargin;
        } else {
            m_imageView->setGeometry(x, 0, 0, 0);
        }
    }
    // The text gets what remains up to the right margin, clamped at 0 for narrow cells; with x =
    // 59 and a content width of 216, textWidth = 142.
    const int textWidth = std::max(0, contentWidth - x - kMargin);
    // A detail label with empty text counts as absent, so a subtitle cell without detail centres
    // its title like a default cell.
    const bool hasDetail = m_detailTextLabel && !m_detailTextLabel->text().isEmpty();
    const int titleHeight = m_textLabel ? m_textLabel->sizeHint().height() : 0;
    if (m_textLabel && !hasDetail) {
        m_textLabel->setGeometry(x, 0, textWidth, height());
    } else if (hasDetail) {
        const int detailHeight = m_detailTextLabel->sizeHint().height();
        // Title and detail are stacked as one block centred vertically. Example: in a 44-high cell
        // with a 20-high title and a 15-high detail, top = 4 and the detail starts at 24.
        const int top = (height() - titleHeight - detailHeight) / 2;
        if (m_textLabel)
            m_textLabel->setGeometry(x, top, textWidth, titleHeight);
        m_detailTextLabel->setGeometry(x, top + titleHeight, textWidth, detailHeight);
    }
    // An empty detail label is parked at the bottom with zero height instead of being hidden.
    if (m_detailTextLabel && !hasDetail)
        m_detailTextLabel->setGeometry(x, height(), textWidth, 0);
}

void TableViewCell::resizeEvent(QResizeEvent*)
{
    layoutSubviews();
}

void TableViewCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The selection colour wins over the background, unless the style is None. A fully transparent
    // background paints nothing, so the table shows through.
    if (m_selected && m_selectionStyle != SelectionStyle::None)
        painter.fillRect(rect(), kSelectedColor);
    else if (m_backgroundColor.alpha() > 0)
        painter.fillRect(rect(), m_backgroundColor);
    // The separator runs from the left margin to the right edge on the last pixel row, drawn over
    // either fill.
    painter.fillRect(QRect(kMargin, height() - 1, width() - kMargin, 1), kSeparatorColor);
}

#include "moc_TableViewCell.cpp"
