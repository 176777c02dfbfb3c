/*
 * Keeps the root screen's view at the bottom of the window and the views of modally presented
 * screens stacked above it, all resized with the window. Presented screens are kept oldest first
 * in m_presented; the last living one, else the root, is the visible screen. Appearance hooks
 * start only with makeKeyAndVisible(). Before that, replacing the root just swaps views; after it,
 * the swap runs inside transitionAppearance() from the old visible screen to the new one.
 */
#include "Platform/UI/Window.h"

#include <QApplication>

#include "Platform/UI/ViewController.h"

#include <QPalette>
#include <QResizeEvent>

namespace {
// The window last made key; the QPointer turns null when that window is deleted.
QPointer<Window> g_keyWindow;
}

QRect Window::mainScreenBounds()
{
    return QRect(0, 0, 320, 568);
}

Window::Window(const QRect& frame)
    : QWidget(nullptr)
{
    resize(frame.size());
    setAutoFillBackground(true);
}

Window::~Window()
{
    // The root owns every presented screen; they take their views out of this widget.
    delete m_root.data();
}

void Window::setRootViewController(ViewController* controller)
{
    if (controller == m_root)
        return;
    // Read before m_root changes, because visibleViewController() reads m_root; with nothing
    // presented this is the old root.
    ViewController* before = m_madeVisible ? visibleViewController() : nullptr;
    const QPointer<ViewController> old(m_root);

    m_root = controller;
    if (controller) {
        controller->setParent(this);
        controller->m_window = this;
    }
    if (old)
        old->m_window = nullptr;
    const auto swap = [this, controller, old] {
        if (controller) {
            QWidget* view = controller->view();
            view->setParent(this);
            view->setGeometry(rect());
            view->show();
            // Lowered so that presented views already in the window stay above the new root's
            // view.
            view->lower(); // under the presented screens
        }
        if (old && old->isViewLoaded())
            old->view()->hide();
    };
    if (m_madeVisible)
        ViewController::transitionAppearance(before, visibleViewController(), false, swap);
    else
        swap();
    // Deleted later, so the old screen outlives this call and the transition that just ran on it.
    if (old)
        old->deleteLater();
}

void Window::setBackgroundColor(const QColor& color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    setPalette(palette);
}

QColor Window::backgroundColor() const
{
    return palette().color(QPalette::Window);
}

void Window::makeKeyAndVisible()
{
    g_keyWindow = this;
    show();
    // The window itself holds the focus until the user taps a field; otherwise activating it
    // would focus its first text field and raise a keyboard at once.
    if (QApplication::focusWidget() == nullptr || !isAncestorOf(QApplication::focusWidget())) {
        setFocus(Qt::OtherFocusReason);
    }
    activateWindow();
    if (m_madeVisible)
        return;
    m_madeVisible = true;
    // Runs once per window; later calls only show and activate it again.
    ViewController::transitionAppearance(nullptr, visibleViewController(), false);
}

Window* Window::keyWindow()
{
    return g_keyWindow;
}

QList<ViewController*> Window::presentedViewControllers() const
{
    return livingObjects(m_presented);
}

ViewController* Window::visibleViewController() const
{
    const QList<ViewController*> presented = presentedViewControllers();
    // With presented [A, B] the user sees B; with none, the root, which is null if no root was
    // set.
    return presented.isEmpty() ? m_root.data() : presented.last();
}

void Window::addPresentedViewController(ViewController* controller)
{
    m_presented.append(controller);
    addPresentedView(controller->view());
}

void Window::removePresentedViewController(ViewController* controller)
{
    if (!controller)
        return;
    m_presented.removeAll(controller);
    // isViewLoaded() is false when the view was already deleted, so view() does not build a new
    // one just to hide it.
    if (controller->isViewLoaded())
        removePresentedView(controller->view());
}

void Window::addPresentedView(QWidget* view)
{
    view->setParent(this);
    view->setGeometry(rect());
    view->show();
    view->raise();
    m_presentedViews.append(view);
}

void Window::removePresentedView(QWidget* view)
{
    m_presentedViews.removeAll(view);
    view->hide();
}

void Window::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_root && m_root->isViewLoaded())
        m_root->view()->setGeometry(rect());
    // Entries turn null when a presented view is deleted; they stay in the list and are skipped
    // here.
    for (const auto& view : m_presentedViews) {
        if (view)
            view->setGeometry(rect());
    }
}
