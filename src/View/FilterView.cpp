/*
 * Carries out the panel's touch feedback, its kind-button tap and the closing of its sheet. Each
 * action has a form that takes the sender and a no-argument slot that passes sender() through
 * qobject_cast, so a layout can connect any control to it. Closing slides view1 down by its own
 * height over kSheetSlideMs and hides the panel when the animation finishes. Without view1, the
 * panel hides on the next event loop turn.
 */
#include "View/FilterView.h"

#include "Platform/UI/TableView.h"
#include "View/NumberedSlots.h"

#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

namespace {

const QColor kTouchedColor(236, 236, 236);

void setBackgroundColor(QWidget* widget, const QColor& color)
{
    // Both the Window and Button roles are set, so plain widgets and push buttons both take the
    // colour; autoFillBackground makes a plain widget paint it.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::Button, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

FilterView::FilterView(QWidget* parent)
    : QWidget(parent)
{
}

FilterView::~FilterView()
{
    // Children outlive this destructor briefly; nothing they emit meanwhile may reach a screen.
    for (QWidget* input : {static_cast<QWidget*>(textField1.data()), static_cast<QWidget*>(textField2.data()),
                           static_cast<QWidget*>(textField3.data()), static_cast<QWidget*>(textField4.data()),
                           static_cast<QWidget*>(textField5.data()), static_cast<QWidget*>(textView1.data())}) {
        if (input)
            input->blockSignals(true);
    }
    // The table's data source and delegate are cleared, so the table keeps no pointers to them
    // while the children are destroyed.
    if (tableView1) {
        tableView1->setDataSource(nullptr);
        tableView1->setDelegate(nullptr);
    }
}

void FilterView::bindSlots()
{
    bindNumberedSlots(this, "view", {&view1, &view2, &view3, &view4, &view5});
    bindNumberedSlots(this, "imageView", {&imageView1, &imageView2, &imageView3, &imageView4, &imageView5});
    bindNumberedSlots(this, "label", {&label1, &label2, &label3, &label4, &label5});
    bindNumberedSlots(this, "button", {&button1, &button2, &button3, &button4, &button5});
    bindNumberedSlots(this, "textField", {&textField1, &textField2, &textField3, &textField4, &textField5});
    bindNumberedSlots(this, "textView", {&textView1});
    bindNumberedSlots(this, "tableView", {&tableView1});
}

void FilterView::touchKindBtnAction(QWidget* sender)
{
    if (sender)
        setBackgroundColor(sender, kTouchedColor);
}

void FilterView::touchCancelKindBtnAction(QWidget* sender)
{
    if (!sender)
        return;
    // The sender is the timer's context: if that control is deleted within kTouchClearMs (200 ms),
    // the reset is dropped.
    QTimer::singleShot(kTouchClearMs, sender, [sender] { setBackgroundColor(sender, Qt::transparent); });
}

void FilterView::tapKindBtnAction(QWidget*)
{
    // A delegate that is not a FilterViewDelegate, or one already deleted, gets nothing.
    if (auto* delegate = dynamic_cast<FilterViewDelegate*>(m_delegate.data()))
        delegate->clickKindView(this);
}

void FilterView::closeSheetViewBtnAction(QWidget*)
{
    hideSheetView();
}

void FilterView::hideSheetView()
{
    if (!view1) {
        QTimer::singleShot(0, this, [this] { hide(); });
        return;
    }
    auto* slide = new QPropertyAnimation(view1, "pos", this);
    slide->setDuration(kSheetSlideMs);
    slide->setStartValue(view1->pos());
    // Example: a sheet at y 268 with height 300 ends at y 568, one full height lower.
    slide->setEndValue(view1->pos() + QPoint(0, view1->height()));
    connect(slide, &QPropertyAnimation::finished, this, [this] { hide(); });
    // The animation is a child of the panel and deletes itself once stopped; the panel is only
    // hidden, not deleted.
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void FilterView::touchKindBtnAction()
{
    // sender() is null when this is called directly rather than through a signal; the form that
    // takes the sender then does nothing.
    touchKindBtnAction(qobject_cast<QWidget*>(sender()));
}

void FilterView::touchCancelKindBtnAction()
{
    touchCancelKindBtnAction(qobject_cast<QWidget*>(sender()));
}

void FilterView::tapKindBtnAction()
{
    tapKindBtnAction(qobject_cast<QWidget*>(sender()));
}

void FilterView::closeSheetViewBtnAction()
{
    closeSheetViewBtnAction(qobject_cast<QWidget*>(sender()));
}

#include "moc_FilterView.cpp"
