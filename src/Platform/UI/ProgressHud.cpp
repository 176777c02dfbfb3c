/*
 * Builds a centred overlay box over a parent widget and runs its show, fade and hide cycle; the
 * box holds a spinner, a main label and a wrapping details label. The constructor creates the
 * children and installs a resize filter on the parent, so the overlay always matches the parent's
 * rect. Every text, font, mode or offset setter reruns layoutBox, which sizes the box from
 * whatever content is visible. show and hide move a phase from Created through Shown and Hiding to
 * Hidden: fadeTo animates an opacity effect, and finishHiding does the final hide, gives back the
 * keyboard, emits the signal and can delete the overlay. showWhileExecuting runs work on threads
 * kept in a static list, which is joined from a post routine when the application object is
 * destroyed.
 */
#include "Platform/UI/ProgressHud.h"

#include <QApplication>

#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/SystemFont.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QThread>
#include <QTimer>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr int kOuterMargin = 20; // between the box and the view's edges
constexpr int kInnerMargin = 20; // between the box's edge and its content
constexpr int kPadding = 4;      // between spinner, label and details
constexpr int kSpinnerSize = 37;
constexpr int kFadeMs = 200;
constexpr qreal kCornerRadius = 10;

// The rounded box; its colour may be translucent, so it paints itself instead of filling.
class HudBox : public QWidget
{
public:
    using QWidget::QWidget;
    // The colour is only read in paintEvent, so a repaint is requested.
    void setColor(const QColor& color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Without antialiasing the rounded corners would be drawn jagged.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    }

private:
    QColor m_color;
};

// Workers are joined before the application object goes, so none outlives what it reports to.
QList<QPointer<QThread>>& workers()
{
    // QPointer entries become null once a finished thread has deleted itself, so callers prune
    // nulls instead of removing threads by hand.
    static QList<QPointer<QThread>> list;
    return list;
}

// A plain function, because qAddPostRoutine takes a function pointer and not a capturing lambda.
void joinWorkersAtExit()
{
    ProgressHud::waitForWorkers();
}

} // namespace

// The default box colour is black with alpha qRound(0.8 * 255) = 204. The initializer list relies
// on the header's member order: m_box is declared before the spinner and labels it parents.
ProgressHud::ProgressHud(QWidget* view)
    : QWidget(view)
    , m_color(0, 0, 0, qRound(0.8 * 255))
    , m_box(new HudBox(this))
    , m_spinner(new ActivityIndicator(kSpinnerSize, m_box))
    , m_label(new QLabel(m_box))
    , m_detailsLabel(new QLabel(m_box))
    , m_opacity(new QGraphicsOpacityEffect(this))
{
    setObjectName(QStringLiteral("progressHud"));
    m_box->setObjectName(QStringLiteral("hudBox"));
    m_spinner->setObjectName(QStringLiteral("hudSpinner"));
    m_label->setObjectName(QStringLiteral("hudLabel"));
    m_detailsLabel->setObjectName(QStringLiteral("hudDetailsLabel"));
    // The cast holds because m_box was created as a HudBox just above.
    static_cast<HudBox*>(m_box)->setColor(m_color);

    for (QLabel* label : {m_label, m_detailsLabel}) {
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
    }
    m_label->setFont(SystemFont::boldOfSize(16));
    m_detailsLabel->setFont(SystemFont::boldOfSize(12));
    m_detailsLabel->setWordWrap(true);
    // m_textColor already holds its white default here.
    applyTextColor();

    // The effect stays disabled at full opacity; fadeTo enables it only for fades and for partial
    // end values.
    m_opacity->setOpacity(1.0);
    m_opacity->setEnabled(false);
    setGraphicsEffect(m_opacity);

    // Sets the initial mouse transparency and runs a first layout; the width is still 0, so
    // maxTextWidth clamps to 0 until the geometry is set below.
    setMode(Mode::Indeterminate);
    // Qualified, because hide(bool) in this class hides the base overloads; it also leaves m_phase
    // at Created.
    QWidget::hide();
    if (view) {
        setGeometry(view->rect());
        view->installEventFilter(this);
    }
    // Stacks the overlay above siblings that were created before it.
    raise();
}

ProgressHud::~ProgressHud() = default;

void ProgressHud::setMode(Mode mode)
{
    m_mode = mode;
    // A tip only informs; the busy overlay stands between the user and the covered view.
    setAttribute(Qt::WA_TransparentForMouseEvents, mode == Mode::Text);
    layoutBox();
}

QString ProgressHud::labelText() const
{
    return m_label->text();
}

void ProgressHud::setLabelText(const QString& text)
{
    m_label->setText(text);
    layoutBox();
}

QFont ProgressHud::labelFont() const
{
    return m_label->font();
}

void ProgressHud::setLabelFont(const QFont& font)
{
    m_label->setFont(font);
    layoutBox();
}

QString ProgressHud::detailsLabelText() const
{
    return m_detailsLabel->text();
}

void ProgressHud::setDetailsLabelText(const QString& text)
{
    m_detailsLabel->setText(text);
    layoutBox();
}

QFont ProgressHud::detailsLabelFont() const
{
    return m_detailsLabel->font();
}

void ProgressHud::setDetailsLabelFont(const QFont& font)
{
    m_detailsLabel->setFont(font);
    layoutBox();
}

void ProgressHud::setColor(const QColor& color)
{
    m_color = color;
    static_cast<HudBox*>(m_box)->setColor(color);
}

void ProgressHud::setTextColor(const QColor& color)
{
    m_textColor = color;
    applyTextColor();
}

void ProgressHud::setYOffset(qreal offset)
{
    m_yOffset = offset;
    layoutBox();
}

QWidget* ProgressHud::box() const
{
    return m_box;
}

void ProgressHud::applyTextColor()
{
    for (QLabel* label : {m_label, m_detailsLabel}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, m_textColor);
        label->setPalette(palette);
    }
    m_spinner->setColor(m_textColor);
}

void ProgressHud::layoutBox()
{
    // Example: a view 300 wide leaves 300 - 40 - 40 = 220 pixels for text.
    const int maxTextWidth = std::max(0, width() - 2 * kOuterMargin - 2 * kInnerMargin);
    QList<QWidget*> items;
    QList<QSize> sizes;

    const bool spinning = m_mode == Mode::Indeterminate;
    m_spinner->setVisible(spinning);
    if (spinning) {
        items << m_spinner;
        sizes << m_spinner->size();
    }
    // An empty label is hidden and takes neither space nor padding in the box.
    m_label->setVisible(!m_label->text().isEmpty());
    if (!m_label->text().isEmpty()) {
        const QFontMetrics metrics(m_label->font());
        items << m_label;
        // The width is the measured advance plus 2, capped at maxTextWidth; the height is one line
        // of the font.
        sizes << QSize(std::min(metrics.horizontalAdvance(m_label->text()) + 2, maxTextWidth), metrics.height());
    }
    m_detailsLabel->setVisible(!m_detailsLabel->text().isEmpty());
    if (!m_detailsLabel->text().isEmpty()) {
        const QFontMetrics metrics(m_detailsLabel->font());
        // The details text is measured with word wrap inside the text width, in a rect tall enough
        // not to limit it; the label's heightForWidth then gives the height at the chosen width.
        const QRect needed = metrics.boundingRect(QRect(0, 0, maxTextWidth, 100000),
                                                  Qt::TextWordWrap | Qt::AlignHCenter, m_detailsLabel->text());
        const int textWidth = std::min(needed.width() + 2, maxTextWidth);
        items << m_detailsLabel;
        sizes << QSize(textWidth, m_detailsLabel->heightForWidth(textWidth));
    }

    int contentWidth = 0;
    int contentHeight = 0;
    for (int i = 0; i < sizes.size(); ++i) {
        contentWidth = std::max(contentWidth, sizes[i].width());
        // Padding goes only between items. Example: spinner 37 plus a 19-pixel label gives 37 + 4
        // + 19 = 60, so the box is 100 high.
        contentHeight += sizes[i].height() + (i > 0 ? kPadding : 0);
    }
    const int boxWidth = contentWidth + 2 * kInnerMargin;
    const int boxHeight = contentHeight + 2 * kInnerMargin;
    const qreal centreX = width() / 2.0;
    const qreal centreY = height() / 2.0 + m_yOffset;
    // Example: in a 300x400 view with yOffset 0, a 120x100 box lands at x 90, y 150.
    m_box->setGeometry(qRound(centreX - boxWidth / 2.0), qRound(centreY - boxHeight / 2.0), boxWidth, boxHeight);

    int y = kInnerMargin;
    for (int i = 0; i < items.size(); ++i) {
        // Each item is centred horizontally inside the box, and the items are stacked from the
        // top.
        items[i]->setGeometry((boxWidth - sizes[i].width()) / 2, y, sizes[i].width(), sizes[i].height());
        y += sizes[i].height() + kPadding;
    }
}

void ProgressHud::resizeEvent(QResizeEvent*)
{
    layoutBox();
}

bool ProgressHud::eventFilter(QObject* watched, QEvent* event)
{
    // The overlay follows the parent's size; its own resizeEvent then lays the box out again.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

bool ProgressHud::event(QEvent* event)
{
    // Input that reaches the busy overlay stops here instead of reaching the view: pointer
    // input, and the keyboard, which the overlay holds while it is shown (so neither typing nor
    // Tab and Return reach the fields and buttons it covers).
    switch (event->type()) {
    // In Text mode the overlay is transparent for mouse events, so pointer events only arrive here
    // in spinner mode; key events only arrive while the overlay has focus.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

void ProgressHud::holdKeyboard()
{
    QWidget* focused = QApplication::focusWidget();
    // Focus is remembered only if it lies inside the covered view; otherwise there is nothing to
    // restore it to.
    m_focusBefore = parentWidget() != nullptr && parentWidget()->isAncestorOf(focused) ? focused : nullptr;
    setFocusPolicy(Qt::StrongFocus);
    setFocus(Qt::OtherFocusReason);
}

void ProgressHud::releaseKeyboard()
{
    // If focus has already moved away from the overlay, it is left where it is.
    if (!hasFocus())
        return;
    // A remembered widget that is gone or hidden is not refocused; the window takes focus instead.
    if (m_focusBefore != nullptr && m_focusBefore->isVisible())
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    else if (QWidget* top = window())
        top->setFocus(Qt::OtherFocusReason);
}

void ProgressHud::fadeTo(qreal opacity, std::function<void()> done)
{
    // A running fade is stopped, so two fades never drive the opacity at once.
    if (m_fade)
        m_fade->stop();
    auto* fade = new QVariantAnimation(this);
    m_fade = fade;
    m_opacity->setEnabled(true);
    // Starting from the current opacity lets a fade that reverses midway continue without a jump.
    fade->setStartValue(m_opacity->opacity());
    fade->setEndValue(opacity);
    fade->setDuration(kFadeMs);
    connect(fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { m_opacity->setOpacity(value.toReal()); });
    connect(fade, &QVariantAnimation::finished, this, [this, opacity, done = std::move(done)] {
        m_opacity->setOpacity(opacity);
        // A fully opaque overlay draws directly: sharper text, no off-screen buffer.
        m_opacity->setEnabled(opacity < 1.0);
        if (done)
            done();
    });
    // The animation deletes itself when stopped, and m_fade then reads null.
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void ProgressHud::show(bool animated)
{
    // A repeated show is ignored; from Created or Hidden the overlay can be shown again unless it
    // was deleted.
    if (m_phase == Phase::Shown || m_phase == Phase::Hiding)
        return;
    m_phase = Phase::Shown;
    layoutBox();
    raise();
    // A text tip leaves the keyboard with the view.
    if (m_mode != Mode::Text)
        holdKeyboard();
    if (animated) {
        // The opacity is set to 0 before the widget becomes visible, so it never appears at full
        // strength first.
        m_opacity->setOpacity(0.0);
        QWidget::show();
        fadeTo(1.0, {});
    } else {
        m_opacity->setOpacity(1.0);
        m_opacity->setEnabled(false);
        QWidget::show();
    }
}

void ProgressHud::hide(bool animated)
{
    if (isHiding())
        return;
    // Only a shown overlay fades out; one that was never shown hides at once.
    const bool wasShown = m_phase == Phase::Shown;
    m_phase = Phase::Hiding;
    if (animated && wasShown)
        fadeTo(0.0, [this] { finishHiding(); });
    else
        finishHiding();
}

void ProgressHud::hide(bool animated, double afterDelaySeconds)
{
    // A non-finite or non-positive delay becomes 0, and the delay is capped at 86400 seconds so
    // the milliseconds fit in an int; for example 1.5 gives 1500 ms.
    const int ms = std::isfinite(afterDelaySeconds) && afterDelaySeconds > 0
                       ? static_cast<int>(std::lround(std::min(afterDelaySeconds, 86400.0) * 1000))
                       : 0;
    QTimer::singleShot(ms, this, [this, animated] { hide(animated); });
}

void ProgressHud::finishHiding()
{
    // Stops a show fade that is still running when a hide skips the animation.
    if (m_fade)
        m_fade->stop();
    m_phase = Phase::Hidden;
    releaseKeyboard();
    QWidget::hide();
    emit hudWasHidden();
    // deleteLater runs after the signal, so its receivers still see a live object.
    if (m_removeOnHide)
        deleteLater();
}

void ProgressHud::showWhileExecuting(std::function<void()> work, bool animated)
{
    // The post routine is registered on the first call only.
    static const bool joinRegistered = [] {
        qAddPostRoutine(joinWorkersAtExit);
        return true;
    }();
    Q_UNUSED(joinRegistered);

    show(animated);
    QThread* thread = QThread::create(std::move(work));
    // Null entries left by deleted threads are dropped before the new thread is added.
    workers().removeAll(nullptr);
    workers().append(thread);
    // The thread object is its own context, so it deletes itself from its own thread's event loop
    // once finished.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // Emitted on the worker: queued to the overlay, after whatever the work posted itself.
    connect(thread, &QThread::finished, this, [this, animated] { hide(animated); });
    thread->start();
}

ProgressHud* ProgressHud::showHUDAddedTo(QWidget* view, bool animated)
{
    if (!view)
        return nullptr;
    auto* hud = new ProgressHud(view);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->show(animated);
    return hud;
}

QList<ProgressHud*> ProgressHud::allHUDsForView(QWidget* view)
{
    QList<ProgressHud*> huds;
    if (!view)
        return huds;
    // Overlays that are already hiding are skipped, so repeated calls reach the next overlay down.
    for (QObject* child : view->children()) {
        auto* hud = qobject_cast<ProgressHud*>(child);
        if (hud && !hud->isHiding())
            huds << hud;
    }
    return huds;
}

ProgressHud* ProgressHud::hideHUDForView(QWidget* view, bool animated)
{
    const QList<ProgressHud*> huds = allHUDsForView(view);
    if (huds.isEmpty())
        return nullptr;
    ProgressHud* top = huds.last();
    // The overlay is removed after hiding even if it was created without that flag.
    top->setRemoveFromSuperViewOnHide(true);
    top->hide(animated);
    return top;
}

void ProgressHud::waitForWorkers()
{
    // Iterates over a copy; null entries are threads that have already deleted themselves.
    const QList<QPointer<QThread>> running = workers();
    for (const QPointer<QThread>& thread : running) {
        if (thread)
            thread->wait();
    }
    workers().removeAll(nullptr);
}

#include "moc_ProgressHud.cpp"
