/*
 * Draws a ring of kSpokes spokes around the widget's centre and moves the brightest spoke on by
 * one every kStepMs. A timer drives the turning, and it runs only between showEvent and hideEvent.
 * With 12 spokes at 80 ms, one full turn takes 960 ms.
 */
#include "Platform/UI/ActivityIndicator.h"

#include <QPainter>
#include <QTimer>

namespace {
constexpr int kSpokes = 12;
constexpr int kStepMs = 80;
} // namespace

ActivityIndicator::ActivityIndicator(int diameter, QWidget* parent)
    : QWidget(parent)
    , m_diameter(diameter)
    , m_timer(new QTimer(this))
{
    // Clicks pass through the spinner to the widget beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(diameter, diameter);
    m_timer->setInterval(kStepMs);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % kSpokes;
        update();
    });
}

void ActivityIndicator::setColor(const QColor& color)
{
    m_color = color;
    update();
}

QSize ActivityIndicator::sizeHint() const
{
    return {m_diameter, m_diameter};
}

void ActivityIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    const qreal outer = m_diameter / 2.0;
    const qreal inner = outer * 0.45;
    const qreal thickness = std::max(1.5, m_diameter / 12.0);
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke at the current step is the brightest; the ones behind it fade out.
        const int age = (m_step - i + kSpokes) % kSpokes;
        QColor spoke = m_color;
        // Alpha falls in a straight line with age, so no spoke fades out completely. At step 3,
        // spoke 3 keeps the full alpha, spoke 2 (age 1) gets 0.9375 of it and spoke 4 (age 11)
        // gets 0.3125.
        spoke.setAlphaF(m_color.alphaF() * (1.0 - 0.75 * age / kSpokes));
        painter.setPen(QPen(spoke, thickness, Qt::SolidLine, Qt::RoundCap));
        painter.save();
        painter.rotate(360.0 * i / kSpokes);
        // The line stops half a pen width inside the radius, so the round cap stays inside the
        // widget.
        painter.drawLine(QPointF(0, -inner), QPointF(0, -outer + thickness / 2));
        painter.restore();
    }
}

void ActivityIndicator::showEvent(QShowEvent*)
{
    m_timer->start();
}

void ActivityIndicator::hideEvent(QHideEvent*)
{
    m_timer->stop();
}

#include "moc_ActivityIndicator.cpp"
