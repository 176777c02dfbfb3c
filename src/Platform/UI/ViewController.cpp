/*
 * Manages screens as a tree of view controllers. Each has a lazily built view, a parent link for
 * containment, and presenting/presented links for modal screens; these links are walked to find
 * the enclosing navigation or tab controller and the window. Appearance moves in pairs:
 * beginAppearanceTransition() then endAppearanceTransition(), each passed on to the child that
 * childForAppearance() reports. transitionAppearance() orders these calls around a swap of the
 * visible views. Presenting and dismissing go through it while the window is key and visible, and
 * otherwise only change the window's stack.
 */
#include "Platform/UI/ViewController.h"

#include <QApplication>

#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/Window.h"

#include <QPalette>
#include <QStackedWidget>

void NavigationItem::setTitle(const QString& title)
{
    // Each edit is reported through the owning controller's signal; without an owner it is only
    // stored.
    m_title = title;
    if (m_owner)
        emit m_owner->navigationItemChanged();
}

void NavigationItem::setLeftBarButtonItem(BarButtonItem* item)
{
    adopt(item);
    m_left = item;
    if (m_owner)
        emit m_owner->navigationItemChanged();
}

void NavigationItem::setRightBarButtonItem(BarButtonItem* item)
{
    adopt(item);
    m_right = item;
    if (m_owner)
        emit m_owner->navigationItemChanged();
}

// Screens create their bar items with `new` and hand them over, as the platform retains them.
void NavigationItem::adopt(BarButtonItem* item)
{
    // An item that already has a QObject parent keeps it; only an orphan becomes a child of the
    // owning controller and is deleted with it.
    if (item && !item->parent())
        item->setParent(m_owner);
}

ViewController::ViewController(QObject* parent)
    : QObject(parent)
{
    m_navigationItem.m_owner = this;
}

ViewController::~ViewController()
{
    // The view may sit inside a container's or the window's widgets; it goes with its screen.
    delete m_view.data();
}

QWidget* ViewController::view()
{
    if (!m_view) {
        // loadView() may set a view; if it leaves none, a white widget is used, and only then does
        // viewDidLoad() run.
        loadView();
        if (!m_view)
            setView(newWhiteWidget());
        viewDidLoad();
    }
    return m_view;
}

void ViewController::loadView()
{
    setView(newWhiteWidget());
}

void ViewController::setView(QWidget* view)
{
    m_view = view;
}

QWidget* ViewController::newWhiteWidget()
{
    auto* widget = new QWidget;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    widget->setPalette(palette);
    // autoFillBackground makes Qt paint the palette's Window colour, so the page is white instead
    // of showing what lies behind it.
    widget->setAutoFillBackground(true);
    return widget;
}

void ViewController::changeVisibleChild(ViewController* before, bool animated, const std::function<void()>& swap)
{
    // childForAppearance() is read before the swap runs, so the caller must already report the new
    // child while the swap changes only the widgets. A container that is not showing just swaps,
    // with no callbacks.
    if (isAppearing())
        transitionAppearance(before, childForAppearance(), animated, swap);
    else
        swap();
}

void ViewController::showPage(QStackedWidget* pages, const QList<ViewController*>& children, ViewController* current)
{
    if (!pages)
        return;
    // Pages are walked from the end because removing a page shifts the later indexes. A page that
    // belongs to no child is removed and hidden, not deleted.
    for (int i = pages->count() - 1; i >= 0; --i) {
        QWidget* page = pages->widget(i);
        const bool ofChild = std::any_of(children.cbegin(), children.cend(),
                                         [page](ViewController* c) { return c->m_view == page; });
        if (!ofChild) {
            pages->removeWidget(page);
            page->hide();
        }
    }
    if (current) {
        QWidget* page = current->view();
        if (pages->indexOf(page) < 0)
            pages->addWidget(page);
        pages->setCurrentWidget(page);
    }
}

void ViewController::setTitle(const QString& title)
{
    m_title = title;
    m_tabBarItem.title = title;
    m_navigationItem.setTitle(title);
    emit tabBarItemChanged();
}

void ViewController::setTabBarItem(const TabBarItem& item)
{
    m_tabBarItem = item;
    emit tabBarItemChanged();
}

NavigationController* ViewController::navigationController() const
{
    // Only the parent chain is walked, not presenting links, so a presented screen does not find
    // its presenter's navigation controller.
    for (ViewController* c = m_parent; c; c = c->m_parent) {
        if (auto* navigation = qobject_cast<NavigationController*>(c))
            return navigation;
    }
    return nullptr;
}

TabBarController* ViewController::tabBarController() const
{
    for (ViewController* c = m_parent; c; c = c->m_parent) {
        if (auto* tabs = qobject_cast<TabBarController*>(c))
            return tabs;
    }
    return nullptr;
}

Window* ViewController::window() const
{
    const ViewController* c = this;
    // Climbs parents, and at a presented root crosses to the presenter, until it reaches a
    // controller with neither link; that controller's m_window is the result.
    for (;;) {
        if (c->m_parent)
            c = c->m_parent;
        else if (c->m_presenting)
            c = c->m_presenting;
        else
            return c->m_window;
    }
}

bool ViewController::isAppearing() const
{
    // Appearing counts as well as Appeared, so a repeated begin(true) during a transition is
    // ignored.
    return m_appearance == Appearance::Appearing || m_appearance == Appearance::Appeared;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    if (appearing == isAppearing())
        return;
    m_appearance = appearing ? Appearance::Appearing : Appearance::Disappearing;
    m_transitionAnimated = animated;
    // A text field of a screen that goes keeps no focus, or Qt would hand it on to a field of
    // the screen that comes, raising a keyboard nobody asked for.
    if (!appearing && m_view != nullptr && m_view->isAncestorOf(QApplication::focusWidget())) {
        m_view->window()->setFocus(Qt::OtherFocusReason);
    }
    const QPointer<ViewController> self(this);
    if (appearing)
        viewWillAppear(animated);
    else
        viewWillDisappear(animated);
    // The will-callbacks may delete this controller; in that case the guard stops the forward to
    // the child.
    if (!self)
        return;
    if (ViewController* child = childForAppearance())
        child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition()
{
    const QPointer<ViewController> self(this);
    if (m_appearance == Appearance::Appearing) {
        m_appearance = Appearance::Appeared;
        viewDidAppear(m_transitionAnimated);
    } else if (m_appearance == Appearance::Disappearing) {
        m_appearance = Appearance::Disappeared;
        viewDidDisappear(m_transitionAnimated);
    } else {
        // Only Appearing or Disappearing can end, so a second call, or one without a begin, does
        // nothing and is not passed on.
        return;
    }
    if (!self)
        return;
    // A child that changed meanwhile got its own transition from the container: no-op here.
    if (ViewController* child = childForAppearance())
        child->endAppearanceTransition();
}

void ViewController::transitionAppearance(ViewController* from, ViewController* to, bool animated,
                                          const std::function<void()>& swap)
{
    // For a move from A to B the order is: A willDisappear, swap, B willAppear, A didDisappear, B
    // didAppear. With from == to only the swap runs. The QPointer guards skip a screen that a
    // callback deleted.
    const QPointer<ViewController> leaving(from);
    const QPointer<ViewController> coming(to);
    if (leaving && from != to)
        leaving->beginAppearanceTransition(false, animated);
    if (swap)
        swap();
    if (from == to)
        return;
    if (coming)
        coming->beginAppearanceTransition(true, animated);
    if (leaving)
        leaving->endAppearanceTransition();
    if (coming)
        coming->endAppearanceTransition();
}

void ViewController::presentViewController(ViewController* controller, bool animated, std::function<void()> completion)
{
    if (!controller || controller == this || controller == m_presented)
        return;
    if (m_presented) {
        // Already presenting: the platform refuses, and nobody else holds the refused screen.
        if (!controller->parent())
            controller->deleteLater();
        return;
    }

    Window* window = this->window();
    const bool drawn = window && window->isKeyAndVisible();
    ViewController* before = drawn ? window->visibleViewController() : nullptr;

    // The presenter becomes the QObject parent, so the presented screen is deleted along with it.
    // m_parent is cleared because window() and presentationToClose() treat a presented screen as
    // outside any container.
    controller->setParent(this);
    controller->m_parent = nullptr;
    controller->m_presenting = this;
    m_presented = controller;

    if (drawn)
        transitionAppearance(before, controller, animated, [window, controller] { window->addPresentedViewController(controller); });
    else if (window)
        window->addPresentedViewController(controller);
    // completion runs right away without waiting for an animation, and is skipped by the early
    // returns.
    if (completion)
        completion();
}

// The presentation that a dismiss sent to this screen closes: what this screen (or its nearest
// container) presents, else the presented screen that this one is, or sits inside.
ViewController* ViewController::presentationToClose()
{
    for (ViewController* c = this; c; c = c->m_parent) {
        if (c->m_presented)
            return c->m_presented;
        if (c->m_presenting)
            return c;
    }
    return nullptr;
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    ViewController* target = presentationToClose();
    if (!target)
        return;

    Window* window = target->window();
    const bool drawn = window && window->isKeyAndVisible();

    // The target, what it presents in turn, and whatever was presented above it.
    QList<QPointer<ViewController>> closing;
    // Follows presented links from the target: if A presents B and B presents C, closing B also
    // closes C.
    for (ViewController* c = target; c; c = c->m_presented)
        closing.append(c);
    if (window) {
        const QList<ViewController*> stacked = window->presentedViewControllers();
        // indexOf() gives -1 for a target not in the window's stack, so i starts at 0 and the i >
        // 0 test stops the loop at once. Otherwise every screen stacked after the target is added.
        for (qsizetype i = stacked.indexOf(target) + 1; i > 0 && i < stacked.size(); ++i) {
            if (!closing.contains(stacked.at(i)))
                closing.append(stacked.at(i));
        }
    }

    const auto takeDown = [window, &closing] {
        for (const auto& c : closing)
            window->removePresentedViewController(c);
    };
    if (drawn) {
        // Whatever is revealed becomes the visible screen once the views are gone.
        ViewController* before = window->visibleViewController();
        QList<ViewController*> remaining = window->presentedViewControllers();
        for (const auto& c : closing)
            remaining.removeAll(c);
        // The revealed screen is the topmost presented screen that remains, or the root when none
        // remains.
        ViewController* after = remaining.isEmpty() ? window->rootViewController() : remaining.last();
        transitionAppearance(before, after, animated, takeDown);
    } else if (window) {
        takeDown();
    }

    // Links are cleared before deleteLater(), so the presenter no longer finds the closed screen.
    // Deletion waits for the event loop, so the screens still exist while completion runs.
    for (const auto& c : closing) {
        if (!c)
            continue;
        if (c->m_presenting && c->m_presenting->m_presented == c)
            c->m_presenting->m_presented = nullptr;
        c->m_presenting = nullptr;
        c->deleteLater();
    }
    if (completion)
        completion();
}
