/*
 * Runs the marquee. A precise timer moves a shared x offset left one point per tick and asks for a
 * repaint. Each paint places copies of the first line across the width, one measured width plus
 * kGap apart. It draws each copy from a PrerenderedText, which is prepared again on every paint
 * but redraws only when the text, font, colour or pixel ratio changed.
 */
#include "View/TextFlowView.h"

#include "Platform/UI/SystemFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTimer>

namespace {

constexpr qreal kMeasureFontSize = 18;
const QSizeF kMeasureBox(10000, 100);

QSizeF measure(const QString& text, const QFont& font)
{
    if (text.isEmpty())
        return {};
    // The whole text is measured, with wrapping in a 10000 by 100 box, and the result is bounded
    // to that box. A text wider than 10000 therefore counts as 10000 wide.
    const QRectF bounds = QFontMetricsF(font).boundingRect(QRectF(QPointF(0, 0), kMeasureBox),
                                                           Qt::TextWordWrap, text);
    return bounds.size().boundedTo(kMeasureBox);
}

} // namespace

QString TextFlowView::firstLineOf(const QString& text)
{
    const qsizetype lineBreak = PrerenderedText::firstLineBreak(text);
    return lineBreak < 0 ? text : text.left(lineBreak);
}

void TextFlowView::setText(const QString& text)
{
    m_text = text;
    m_lineText = firstLineOf(text);
}

TextFlowView::TextFlowView(const QRect& frame, const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_lineText(firstLineOf(text))
    , m_font(SystemFont::ofSize(kMeasureFontSize))
    , m_textSize(measure(text, m_font))
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("textFlowView"));
    setGeometry(frame);
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, &TextFlowView::timerAction);
    m_timer->start();
}

void TextFlowView::timerAction()
{
    m_xOffset -= 1;
    // Once the first copy has fully left, the offset jumps one step so the next copy leads. With a
    // width of 200, -200 becomes 50, which is where that copy already stood.
    if (m_xOffset + m_textSize.width() <= 0)
        m_xOffset += m_textSize.width() + kGap;
    update();
}

QList<QPointF> TextFlowView::drawOrigins(const QRectF& rect) const
{
    QList<QPointF> origins;
    // Copies are centred vertically by the measured height.
    const qreal y = (rect.height() - m_textSize.height()) / 2;
    const qreal step = m_textSize.width() + kGap;
    // Starts at the offset, which may be negative, and adds copies until one would start past the
    // right edge.
    for (qreal x = m_xOffset; x <= rect.right(); x += step)
        origins << QPointF(x, y);
    return origins;
}

void TextFlowView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF area = rect();
    m_prerendered.prepare(m_lineText, m_font, m_textColor, devicePixelRatioF());
    if (!m_prerendered.isUsable())
        return;
    for (const QPointF& origin : drawOrigins(area)) {
        // Each box runs from the copy's origin to the widget's bottom-right, so the copy's top is
        // the centred y.
        m_prerendered.drawFirstLine(&painter, QRectF(origin, QPointF(area.right(), area.bottom())));
    }
}

#include "moc_TextFlowView.cpp"
