/*
 * Prepares a one-line text once and then draws it wrapped by copying pixels. prepare() rejects
 * empty text and text with its own line breaks, records each line-break opportunity with the x
 * where a line would end and the x where the next would begin, and draws the whole text into one
 * pixmap at the device pixel ratio. drawLines() walks those breaks, picks the last one that fits
 * each line, and copies that width from a pixmap of the text drawn from the line's first
 * character. Pixmaps of later lines sit in a small list ordered by last use. Until prepare()
 * succeeds, m_usable is false and drawing does nothing.
 */
#include "View/PrerenderedText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <cmath>
#include <limits>

namespace {

// Room for glyphs whose ink reaches a little past the line's advance.
constexpr int kOverhang = 2;
// Later-line pixmaps kept at once; when a new one is needed, the least recently used is dropped.
constexpr int kLaterLinesKept = 4;

// Without wrapping, the layout is one line holding the whole text, so every cursor x below is
// measured along that single line.
QTextLine layOutOneLine(QTextLayout& layout)
{
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    return line;
}

} // namespace

void PrerenderedText::prepare(const QString& text, const QFont& font, const QColor& color, qreal devicePixelRatio)
{
    // Same inputs as last time: the breaks and pixmaps still hold, so a repaint costs only this
    // comparison.
    if (m_prepared && text == m_text && font == m_font && color == m_color && devicePixelRatio == m_ratio)
        return;
    m_prepared = true;
    m_text = text;
    m_font = font;
    m_color = color;
    m_ratio = devicePixelRatio;
    // Everything from the old text is cleared before the new one is checked, so an unusable text
    // leaves no stale pixmaps behind.
    m_breaks.clear();
    m_line = QPixmap();
    m_laterLines.clear();
    m_usable = !text.isEmpty() && firstLineBreak(text) < 0;
    if (!m_usable)
        return;

    QTextLayout layout(text, font);
    const QTextLine line = layOutOneLine(layout);
    m_lineHeight = line.height();
    m_leading = QFontMetricsF(font).leading();

    // Where drawText() may wrap: before every line-break opportunity; a line keeps its trailing
    // blanks, which take no room in it.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    // The finder returns -1 when no boundary is left. For "ab cd", the boundary at 3 backs over
    // the blank to 2, giving {3, x(2), x(3)}. The line "ab" ends after the b, and the next line
    // starts at the c.
    for (qsizetype position = finder.toNextBoundary(); position > 0; position = finder.toNextBoundary()) {
        qsizetype end = position;
        while (end > 0 && text.at(end - 1).isSpace())
            --end;
        m_breaks.append({int(position), line.cursorToX(int(end)), line.cursorToX(int(position))});
    }
    // The last break must close the text; its end is the natural width of the whole line.
    if (m_breaks.isEmpty() || m_breaks.last().position != text.size())
        m_breaks.append({int(text.size()), line.naturalTextWidth(), line.cursorToX(int(text.size()))});
    // Runs last because drawLine() reads m_font, m_color, m_ratio and m_lineHeight, all set above.
    m_line = drawLine(text);
}

QPixmap PrerenderedText::drawLine(const QString& text) const
{
    QTextLayout layout(text, m_font);
    const QTextLine line = layOutOneLine(layout);
    // Rounded up, with room for overhang. A 100.3-wide text at ratio 2 gives 103 logical and 206
    // device pixels.
    const QSize size(int(std::ceil(line.naturalTextWidth())) + kOverhang, int(std::ceil(m_lineHeight)));
    QPixmap pixmap(size * m_ratio);
    pixmap.setDevicePixelRatio(m_ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(m_color);
    layout.draw(&painter, QPointF(0, 0));
    return pixmap;
}

const QPixmap& PrerenderedText::lineFrom(int position) const
{
    // The text's start is the whole line, kept apart from the cache.
    if (position == 0)
        return m_line;
    for (qsizetype i = 0; i < m_laterLines.size(); ++i) {
        if (m_laterLines.at(i).first == position) {
            // A hit moves to the front, keeping the list ordered by last use. The returned
            // reference lasts only until the next call changes the list.
            m_laterLines.move(i, 0);
            return m_laterLines.first().second;
        }
    }
    if (m_laterLines.size() == kLaterLinesKept)
        m_laterLines.removeLast();
    // The line is drawn anew from its first character, so it begins at x 0, as it would at the
    // start of a wrapped line.
    m_laterLines.prepend({position, drawLine(m_text.mid(position))});
    return m_laterLines.first().second;
}

int PrerenderedText::lineEnd(int from, qreal width) const
{
    // Line widths are measured from where this line begins in the single-line layout.
    const qreal start = from < 0 ? 0 : m_breaks.at(from).next;
    int end = from + 1; // a first word wider than the box stays whole
    // Keeps the last break whose end still fits, and stops at the first that doesn't. With ends
    // 40, 90, 130 and width 100, the line ends at the second break.
    for (int k = from + 1; k < m_breaks.size(); ++k) {
        if (m_breaks.at(k).end - start > width)
            break;
        end = k;
    }
    return end;
}

qsizetype PrerenderedText::firstLineBreak(const QString& text)
{
    // Newline, carriage return, and the Unicode line and paragraph separators count as the text's
    // own breaks.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            return i;
    }
    return -1;
}

void PrerenderedText::draw(QPainter* painter, const QRectF& box) const
{
    // No line limit: only the box's height stops drawing.
    drawLines(painter, box, std::numeric_limits<int>::max());
}

void PrerenderedText::drawFirstLine(QPainter* painter, const QRectF& box) const
{
    drawLines(painter, box, 1);
}

void PrerenderedText::drawLines(QPainter* painter, const QRectF& box, int maxLines) const
{
    if (!m_usable || box.width() <= 0 || box.height() <= 0)
        return;
    painter->save();
    // Intersecting keeps any clip the caller had already set.
    painter->setClipRect(box, Qt::IntersectClip);
    // Lines stand on whole pixels, one below the other, until the box is full.
    qreal height = -m_leading;
    // Stops once the break that closes the text has ended a line, or once maxLines lines are
    // drawn.
    for (int from = -1, lines = 0; from + 1 < m_breaks.size() && lines < maxLines; ++lines) {
        const int end = lineEnd(from, box.width());
        height = std::ceil(height + m_leading);
        const qreal start = from < 0 ? 0 : m_breaks.at(from).next;
        // Only the text's last line gets the overhang. Elsewhere, copying past the break's end
        // would show the start of the next word from the pixmap.
        const qreal width = m_breaks.at(end).end - start + (end + 1 == m_breaks.size() ? kOverhang : 0);
        const QPixmap& pixmap = lineFrom(from < 0 ? 0 : m_breaks.at(from).position);
        // The source is in device pixels; the target rectangle is in logical ones.
        const QRectF source(0, 0, width * m_ratio, pixmap.height());
        painter->drawPixmap(QRectF(box.x(), box.y() + height, width, pixmap.height() / m_ratio), pixmap, source);
        height += m_lineHeight;
        // A line that only partly fits is still drawn, and the clip cuts it.
        if (height >= box.height())
            break;
        from = end;
    }
    painter->restore();
}
