#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;

// A text laid out and drawn once, as a single line, that can then be drawn as
// QPainter::drawText(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text) would draw it,
// by copying pixels: each line it would wrap into is cut from a line drawn from that line's
// first character on, at the same break opportunities. A marquee redraws its text about 33
// times a second; laying the text out and drawing its glyphs on every tick would be most of
// what it costs.
//
// Text with line breaks of its own is not prerendered (isUsable() is false).
class PrerenderedText
{
public:
    // Prepares the text for drawing in that font and colour on a device of that pixel ratio;
    // does nothing when it is prepared so already.
    void prepare(const QString& text, const QFont& font, const QColor& color, qreal devicePixelRatio);
    bool isUsable() const { return m_usable; }

    // Draws the text wrapped into `box` and clipped to it, as drawText() does.
    void draw(QPainter* painter, const QRectF& box) const;
    // Draws only the first of those lines, clipped to `box`.
    void drawFirstLine(QPainter* painter, const QRectF& box) const;

    // Where the text's first line break of its own stands, or -1.
    static qsizetype firstLineBreak(const QString& text);

private:
    struct Break
    {
        int position = 0; // where the next line would begin in the text
        qreal end = 0;    // x where the line would end here (trailing blanks not counted)
        qreal next = 0;   // x where the next line would begin
    };

    // The break that ends a line beginning after break `from` (-1: the text's start) in a box
    // `width` wide.
    int lineEnd(int from, qreal width) const;
    // The text from `position` on, drawn as one line.
    const QPixmap& lineFrom(int position) const;
    void drawLines(QPainter* painter, const QRectF& box, int maxLines) const;
    QPixmap drawLine(const QString& text) const;

    QString m_text;
    QFont m_font;
    QColor m_color;
    qreal m_ratio = 0;
    bool m_prepared = false;
    bool m_usable = false;

    QPixmap m_line; // the whole text
    // Lines that begin further on, the few last used: a marquee shows at most a line or two.
    mutable QList<QPair<int, QPixmap>> m_laterLines;
    qreal m_lineHeight = 0;
    qreal m_leading = 0;
    QList<Break> m_breaks; // in text order; the last one is the end of the text
};
