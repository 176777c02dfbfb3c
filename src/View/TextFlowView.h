#pragma once

#include "View/PrerenderedText.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>

class QTimer;

// A one-line marquee: copies of a text, (measured width + 50) apart, moving left by one point
// every 0.03 seconds, without end.
//
// The text is measured once, at creation, in the 18-point system font; later changes of text or
// font are drawn but never measured again, so spacing and vertical position keep following
// the first measure. Setters only store: the next tick redraws.
class TextFlowView : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal kGap = 50;
    static constexpr int kTickMs = 30;

    TextFlowView(const QRect& frame, const QString& text, QWidget* parent = nullptr);

    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color) { m_textColor = color; }
    QFont font() const { return m_font; }
    void setFont(const QFont& font) { m_font = font; }
    QString text() const { return m_text; }
    void setText(const QString& text);

    QSizeF textSize() const { return m_textSize; }
    qreal xOffset() const { return m_xOffset; }

    // One step of the movement; the timer calls it every kTickMs.
    void timerAction();

    // Where the copies of the text start when drawing into `rect`, left to right.
    QList<QPointF> drawOrigins(const QRectF& rect) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The marquee is one line: a copy that reaches the right edge wraps there and shows only its
    // first line (of a text with line breaks of its own, the part before the first).
    static QString firstLineOf(const QString& text);

    QString m_text;
    QString m_lineText; // what is drawn: m_text up to its first line break
    QFont m_font;
    QColor m_textColor = Qt::black;
    QSizeF m_textSize;
    qreal m_xOffset = 0;
    QTimer* m_timer;
    PrerenderedText m_prerendered;
};
