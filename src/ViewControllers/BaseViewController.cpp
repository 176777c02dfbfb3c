/*
 * Gives non-list screens a form in a scroll view that makes room for the keyboard and hides it on
 * a tap. The constructor subscribes to the login and keyboard notifications, and the destructor
 * removes those connections and drops the screen's requests. viewDidLoad() lays out the view,
 * picks up the outlets, sets the first content height and watches the scroll view's viewport. A
 * keyboard show grows the content by the keyboard and key bar heights and then hands the keyboard
 * frame to autoScrollFocus(). A hide restores the height and scrolls back to the top, and a
 * recognized tap on the viewport ends in removeKeyBoardView().
 */
#include "ViewControllers/BaseViewController.h"

#include "Platform/System/NotificationCenter.h"
#include "Platform/UI/KeyboardNotifier.h"
#include "ViewControllers/LayoutOutlets.h"
#include "ViewControllers/ScreenRequests.h"

#include <QAbstractButton>
#include <QMouseEvent>

namespace {

// How far a press may travel before it is a drag rather than a tap.
constexpr int kTapSlop = 10;

// Walks from `widget` up its parent chain, stopping before `stop`, and answers true at the first
// QAbstractButton. A null `widget` (a press on the viewport itself) answers false, and so does a
// label inside a plain container.
bool isOnButton(QWidget* widget, const QWidget* stop)
{
    for (QWidget* w = widget; w && w != stop; w = w->parentWidget()) {
        if (qobject_cast<QAbstractButton*>(w))
            return true;
    }
    return false;
}

// A click on a form's button leaves the keyboard where it is, as a tap on the phone does: the
// buttons take no focus from the input on a click (they still do from the Tab key).
void keepFocusOnButtonClicks(QWidget* form)
{
    const QList<QAbstractButton*> buttons = form->findChildren<QAbstractButton*>();
    for (QAbstractButton* button : buttons) {
        // Only policies that include ClickFocus change, so StrongFocus becomes TabFocus. NoFocus
        // and TabFocus buttons are left as they are.
        if (button->focusPolicy() & Qt::ClickFocus)
            button->setFocusPolicy(Qt::TabFocus);
    }
}

} // namespace

BaseViewController::BaseViewController(QObject* parent)
    : ViewController(parent)
{
    // The lambda calls the virtual loginStatusChanged(), so a subclass's override gets the flag.
    connect(NotificationCenter::defaultCenter(), &NotificationCenter::loginStatusChangedMsg, this,
            [this](bool loggedIn) { loginStatusChanged(loggedIn); });
    KeyboardNotifier* keyboard = KeyboardNotifier::instance();
    connect(keyboard, &KeyboardNotifier::keyboardWillShow, this, &BaseViewController::keyboardWillShow);
    connect(keyboard, &KeyboardNotifier::keyboardWillHide, this, &BaseViewController::keyboardWillHide);
}

BaseViewController::~BaseViewController()
{
    // Removes every connection from these two senders to this object, so no notification reaches a
    // screen that is being destroyed.
    disconnect(NotificationCenter::defaultCenter(), nullptr, this, nullptr);
    disconnect(KeyboardNotifier::instance(), nullptr, this, nullptr);
    dropScreenRequests(m_netWorkQueue);
    dropScreenRequest(m_listRequest);
    // m_bgViewport is a QPointer: if the viewport is already deleted it reads null and no filter
    // is removed.
    if (m_bgViewport)
        m_bgViewport->removeEventFilter(this);
}

void BaseViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget* root = view();
    // Runs before the outlets are read and before the first scrollViewHeight(), so the heights
    // taken below come from the laid-out tree.
    LayoutOutlets::layOutAtDesignSize(root);
    m_mainView = LayoutOutlets::find<QWidget>(root, "mainView");
    m_bgScrollView = LayoutOutlets::find<ScrollView>(root, "bgScrollView");
    m_keyBarView = LayoutOutlets::find<QWidget>(root, "keyBarView");
    LayoutOutlets::bindPanels(root);

    // Without a "bgScrollView" there is no content sizing, no tap recognizer and no focus change;
    // the keyboard handlers return early too.
    if (m_bgScrollView) {
        // The first content height comes from the virtual scrollViewHeight(), so a subclass's own
        // height applies from loading on.
        setContentHeight(scrollViewHeight());
        m_bgViewport = m_bgScrollView->viewport();
        m_bgViewport->installEventFilter(this);
        keepFocusOnButtonClicks(m_bgScrollView);
    }
    initInputView();
}

qreal BaseViewController::scrollViewHeight()
{
    return m_bgScrollView ? m_bgScrollView->height() : 0;
}

void BaseViewController::setContentHeight(qreal height)
{
    m_bgScrollView->setContentSize(QSizeF(m_bgScrollView->width(), height));
}

void BaseViewController::keyboardWillShow(const QRect& endFrameInWindow)
{
    if (!isViewLoaded() || !m_bgScrollView)
        return;
    QWidget* screen = view();
    // The frame arrives in window coordinates. Only its top-left corner is mapped into view(), and
    // its size is kept: with the view at y=64 in the window, a keyboard top at 500 becomes 436.
    const QRect keyboard(screen->mapFrom(screen->window(), endFrameInWindow.topLeft()), endFrameInWindow.size());
    const qreal keyBarHeight = m_keyBarView ? m_keyBarView->height() : 0;
    // Example: a scrollViewHeight() of 600, a 260 keyboard and a 44 key bar make the content 904
    // high, so the form can scroll a field above both.
    setContentHeight(scrollViewHeight() + keyboard.height() + keyBarHeight);
    // Called after the content has grown, so the offsets a subclass sets there have room to
    // scroll.
    autoScrollFocus(keyboard);
}

void BaseViewController::keyboardWillHide(const QRect&)
{
    if (!isViewLoaded() || !m_bgScrollView)
        return;
    setContentHeight(scrollViewHeight());
    // Jumps back to the top without animation.
    m_bgScrollView->setContentOffset(QPointF(0, 0), false);
}

void BaseViewController::scrollFocusedFieldAboveKeyboard(const QList<QWidget*>& fields, const QRect& keyboardRect)
{
    // Stays a null QRect (all zero) when no listed field has the focus.
    QRect fieldFrame;
    for (QWidget* field : fields) {
        if (field && field->hasFocus()) {
            fieldFrame = QRect(field->mapTo(view(), QPoint(0, 0)), field->size());
            break;
        }
    }
    if (!m_bgScrollView)
        return;
    // The current offset plus the field's bottom in the view, minus the keyboard's top. Example:
    // offset 0, a field at y=400 that is 40 high and a keyboard top at 436 give 4.
    const qreal offset = m_bgScrollView->contentOffset().y() + fieldFrame.y() + fieldFrame.height() - keyboardRect.y();
    // Only a positive amount scrolls, so a field already above the keyboard never moves the form
    // down.
    if (offset > 0)
        m_bgScrollView->setContentOffset(QPointF(0, offset), true);
}

void BaseViewController::hideKeyboardBtnAction()
{
    removeKeyBoardView();
}

void BaseViewController::talkInputBtnAction()
{
    removeKeyBoardView();
}

// Reached only from eventFilter() once a press and release on the form count as a tap.
void BaseViewController::tapGestureAction()
{
    removeKeyBoardView();
}

bool BaseViewController::touchMayBeginTap(const QPoint& viewportPosition) const
{
    QWidget* viewport = m_bgViewport;
    // childAt() answers null for a press on the bare viewport, and isOnButton() then gives false,
    // so the press may begin a tap.
    return !isOnButton(viewport->childAt(viewportPosition), viewport);
}

// Presses that no child took reach the viewport; a disabled button lets its press through,
// so the widget under the press decides. The events go on as if nobody had looked.
bool BaseViewController::eventFilter(QObject* watched, QEvent* event)
{
    // The null check keeps a null watched object from matching a viewport pointer that has already
    // gone null.
    if (watched != nullptr && watched == m_bgViewport) {
        if (event->type() == QEvent::MouseButtonPress) {
            const QPoint position = static_cast<QMouseEvent*>(event)->position().toPoint();
            // Every press restarts the recognizer, and a press on a button rules the tap out.
            m_tapPossible = touchMayBeginTap(position);
            m_tapStart = position;
        } else if (event->type() == QEvent::MouseButtonRelease && m_tapPossible) {
            // Cleared before the distance check, so one press gives at most one tap.
            m_tapPossible = false;
            const QPoint position = static_cast<QMouseEvent*>(event)->position().toPoint();
            // Manhattan distance: a press at (100,100) and a release at (106,103) give 9, which is
            // a tap. A release at (108,105) gives 13, which is a drag and does nothing.
            if ((position - m_tapStart).manhattanLength() <= kTapSlop)
                tapGestureAction();
        }
    }
    // The filter never consumes an event; every event also goes to the base.
    return ViewController::eventFilter(watched, event);
}

#include "moc_BaseViewController.cpp"
