/*
 * Wraps QScrollArea so that one content widget keeps the size it is given while its width follows
 * the frame, and is scrolled by an offset kept in the hidden scroll bars. setContentSize creates
 * the content widget the first time it is needed. setContentOffset sets the horizontal offset at
 * once and the vertical one either at once or through an eased animation held in m_animation.
 * stopAnimation ends that animation before a new offset is set and when the view is destroyed.
 */
#include "Platform/UI/ScrollView.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QVariantAnimation>

#include <cmath>

namespace {
constexpr int kScrollAnimationMs = 250;
} // namespace

ScrollView::ScrollView(QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // Not resizable, so the content keeps the size setContentSize gives it; only resizeEvent below
    // makes its width follow the frame.
    setWidgetResizable(false);
    // The bars are hidden but still hold the offset: contentOffset reads their values, and
    // setValue clamps each value to the bar's range.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A click in the form must not take the focus (and the keyboard) from the input.
    setFocusPolicy(Qt::NoFocus);
}

ScrollView::~ScrollView()
{
    stopAnimation();
}

QWidget* ScrollView::ensureContentView()
{
    if (!widget()) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("scrollContentView"));
        setWidget(content);
    }
    return widget();
}

QSizeF ScrollView::contentSize() const
{
    return widget() ? QSizeF(widget()->size()) : QSizeF();
}

void ScrollView::setContentSize(const QSizeF& size)
{
    // Rounds up so a fractional size is never cut short: 320.2 × 480.5 becomes 321 × 481.
    ensureContentView()->resize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

QPointF ScrollView::contentOffset() const
{
    return QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void ScrollView::setContentOffset(const QPointF& offset, bool animated)
{
    stopAnimation();
    horizontalScrollBar()->setValue(int(std::lround(offset.x())));
    const int target = int(std::lround(offset.y()));
    if (!animated || !isVisible()) {
        verticalScrollBar()->setValue(target);
        return;
    }
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(kScrollAnimationMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(verticalScrollBar()->value());
    animation->setEndValue(target);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { verticalScrollBar()->setValue(value.toInt()); });
    // m_animation is a QPointer, so it becomes null once DeleteWhenStopped has freed the finished
    // animation, and stopAnimation then finds nothing to stop.
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ScrollView::stopAnimation()
{
    if (m_animation) {
        m_animation->stop();
        delete m_animation;
    }
}

void ScrollView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // Only a width change is passed on; the content keeps the height that setContentSize set.
    if (widget() && event->size().width() != event->oldSize().width())
        widget()->resize(event->size().width(), widget()->height());
}

#include "moc_ScrollView.cpp"
