/*
 * A stack of screens under a bar. NavigationBar shows the top screen's title with a button, or the
 * screen's own widget, on each side. NavigationController owns the pushed screens and shows the
 * top one in a QStackedWidget. Each push and pop goes through changeTop(), which swaps the page,
 * refreshes the bar and lets an enclosing tab bar controller recheck its bar. Bar clicks go to the
 * top screen's items, and the left button pops when the top screen has no left item.
 */
#include "Platform/UI/NavigationController.h"

#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/TabBarController.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// One side of the bar: its standard button, and in its place the widget of an item that brings
// its own. The side keeps its room while empty, so the title stays centred.
QPushButton* newBarButton(const char* objectName, QWidget* bar)
{
    auto* side = new QWidget(bar);
    side->setMinimumWidth(60);
    auto* layout = new QHBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* button = new QPushButton(side);
    button->setObjectName(QLatin1String(objectName));
    button->setFlat(true);
    button->setMinimumWidth(60);
    // A tap on a bar button leaves the keyboard to the screen, as on the phone: no focus from a
    // click (the Tab key still reaches it).
    button->setFocusPolicy(Qt::TabFocus);
    button->hide();
    layout->addWidget(button);
    // Only the button is returned. Its side is reached through parentWidget(), as the constructor
    // and showOnSide() do.
    return button;
}

} // namespace

NavigationBar::NavigationBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("navigationBar"));
    setFixedHeight(barHeight);
    setAutoFillBackground(true);
    setBarTintColor(QColor(247, 247, 247));

    m_left = newBarButton("navigationLeftButton", this);
    m_right = newBarButton("navigationRightButton", this);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("navigationTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    QFont font = m_title->font();
    font.setBold(true);
    m_title->setFont(font);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(m_left->parentWidget());
    // The title takes all the stretch between the two sides.
    layout->addWidget(m_title, 1);
    layout->addWidget(m_right->parentWidget());
}

// The item's own widget, else the standard button titled by the item (or with the given title
// when there is no item); an empty side without either.
void NavigationBar::showOnSide(bool left, BarButtonItem* item, const QString& title)
{
    QPushButton* button = left ? m_left : m_right;
    QPointer<QWidget>& shown = left ? m_leftCustom : m_rightCustom;
    QWidget* custom = item ? item->customView() : nullptr;
    // A different custom widget that was shown is hidden but stays in the side, so it can come
    // back. The same widget shown again is left alone.
    if (shown && shown != custom)
        shown->hide(); // it stays in the side until its screen is on top again
    shown = custom;
    if (custom) {
        QWidget* side = button->parentWidget();
        // The widget is added to the side's layout only the first time. That reparents it to the
        // side, so later calls find it already there.
        if (custom->parentWidget() != side)
            static_cast<QBoxLayout*>(side->layout())->addWidget(custom, 0, left ? Qt::AlignLeft : Qt::AlignRight);
        button->hide();
        custom->show();
        return;
    }
    if (item && item->isSystemItem())
        button->setText(QStringLiteral("↻")); // the refresh item is the only system item in use
    else if (item)
        button->setText(item->title());
    else if (!title.isEmpty())
        button->setText(title);
    else {
        // With no item and no title, the side stays empty but keeps its width.
        button->hide();
        return;
    }
    button->show();
}

void NavigationBar::setBarTintColor(const QColor& color)
{
    m_barTint = color;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    setPalette(palette);
}

void NavigationBar::setTintColor(const QColor& color)
{
    m_tint = color;
    for (QPushButton* button : {m_left, m_right}) {
        if (!button)
            continue;
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, color);
        button->setPalette(palette);
    }
}

void NavigationBar::setTitleTextAttributes(const TitleTextAttributes& attributes)
{
    m_titleAttributes = attributes;
    QPalette palette = m_title->palette();
    // An invalid color keeps the title's current text color. The font is replaced on every call,
    // including the bold font set in the constructor.
    if (attributes.textColor.isValid())
        palette.setColor(QPalette::WindowText, attributes.textColor);
    m_title->setPalette(palette);
    m_title->setFont(attributes.font);
}

QString NavigationBar::titleText() const
{
    return m_title->text();
}

NavigationController::NavigationController(ViewController* rootViewController, QObject* parent)
    : ViewController(parent)
{
    if (rootViewController) {
        // The root is adopted like any pushed screen, so the controller owns it too.
        adoptChild(rootViewController);
        m_stack.append(rootViewController);
    }
}

NavigationController::~NavigationController() = default;

void NavigationController::adoptChild(ViewController* controller)
{
    // Being the QObject parent makes this controller delete the screens it still holds when it
    // goes away.
    controller->setParent(this);
    controller->setParentViewController(this);
    // A screen's item changes redraw the bar only while that screen is on top. Changes made on a
    // covered screen show once updateBar runs for it as the top.
    connect(controller, &ViewController::navigationItemChanged, this, [this, controller] {
        if (controller == topViewController())
            updateBar();
    });
}

void NavigationController::loadView()
{
    QWidget* view = newWhiteWidget();
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new NavigationBar(view);
    m_pages = new QStackedWidget(view);
    layout->addWidget(m_bar);
    layout->addWidget(m_pages, 1);
    connect(m_bar->leftButton(), &QPushButton::clicked, this, [this] { barButtonClicked(true); });
    connect(m_bar->rightButton(), &QPushButton::clicked, this, [this] { barButtonClicked(false); });
    setView(view);
    // Calling showTop here shows a stack that was built before the view existed.
    showTop();
}

QList<ViewController*> NavigationController::viewControllers() const
{
    return livingObjects(m_stack);
}

ViewController* NavigationController::topViewController() const
{
    // Scans from the end and skips null entries, so the top is the last screen still alive.
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it) {
        if (*it)
            return *it;
    }
    return nullptr;
}

ViewController* NavigationController::rootViewController() const
{
    const QList<ViewController*> controllers = viewControllers();
    return controllers.isEmpty() ? nullptr : controllers.first();
}

NavigationBar* NavigationController::navigationBar()
{
    // m_bar is set only in loadView, so the view is asked for before m_bar is returned.
    view();
    return m_bar;
}

bool NavigationController::hidesBottomBar() const
{
    const QList<ViewController*> controllers = viewControllers();
    // Starts at 1, so the root's own flag never counts. For [list, detail] with detail hiding,
    // this gives true; for [detail] alone it gives false.
    for (qsizetype i = 1; i < controllers.size(); ++i) {
        if (controllers.at(i)->hidesBottomBarWhenPushed())
            return true;
    }
    return false;
}

void NavigationController::pushViewController(ViewController* controller, bool animated)
{
    // A null screen, this controller itself, or a screen already on the stack is ignored, so
    // nothing is adopted twice.
    if (!controller || controller == this || viewControllers().contains(controller))
        return;
    // The top is taken before the push because changeTop needs the screen that was showing.
    ViewController* before = topViewController();
    adoptChild(controller);
    m_stack.append(controller);
    changeTop(before, animated);
}

ViewController* NavigationController::popViewControllerAnimated(bool animated)
{
    const QList<ViewController*> controllers = viewControllers();
    // The root is never popped: a stack of one screen returns nullptr.
    if (controllers.size() < 2)
        return nullptr;
    ViewController* popped = controllers.last();
    m_stack.removeAll(popped);
    changeTop(popped, animated);
    popped->setParentViewController(nullptr);
    // The screen is deleted later, so the returned pointer stays usable until control goes back to
    // the event loop.
    popped->deleteLater();
    return popped;
}

void NavigationController::popToRootViewControllerAnimated(bool animated)
{
    QList<ViewController*> popped = viewControllers();
    if (popped.size() < 2)
        return;
    // For [A, B, C], before is C, the popped screens are [B, C] and the stack is left as [A].
    ViewController* before = popped.last();
    popped.removeFirst();
    for (ViewController* c : popped)
        m_stack.removeAll(c);
    changeTop(before, animated);
    for (ViewController* c : popped) {
        c->setParentViewController(nullptr);
        c->deleteLater();
    }
}

// The stack has changed; `before` was the top screen.
void NavigationController::changeTop(ViewController* before, bool animated)
{
    // The tab bar check sits inside the swap because hidesBottomBar() can change whenever the
    // stack does.
    const auto swap = [this] {
        showTop();
        if (TabBarController* tabs = tabBarController())
            tabs->updateTabBarVisibility();
    };
    changeVisibleChild(before, animated, swap);
}

// Covered screens keep their views in the pages; popped ones leave.
void NavigationController::showTop()
{
    showPage(m_pages, viewControllers(), topViewController());
    updateBar();
}

void NavigationController::updateBar()
{
    if (!m_bar)
        return;
    ViewController* top = topViewController();
    m_bar->m_title->setText(top ? top->navigationItem()->title() : QString());

    BarButtonItem* left = top ? top->navigationItem()->leftBarButtonItem() : nullptr;
    // There is a back title only when there is a screen to go back to. A left item on the top
    // screen still takes the side in showOnSide.
    const QString back = viewControllers().size() > 1 ? QCoreApplication::translate("NavigationController", "返回")
                                                       : QString();
    m_bar->showOnSide(true, left, back);
    m_bar->showOnSide(false, top ? top->navigationItem()->rightBarButtonItem() : nullptr, QString());
}

// The top screen's item answers; without a left item the left button is the back button.
void NavigationController::barButtonClicked(bool left)
{
    ViewController* top = topViewController();
    if (!top)
        return;
    NavigationItem* item = top->navigationItem();
    // With no item, a left click pops one screen and a right click does nothing.
    if (BarButtonItem* button = left ? item->leftBarButtonItem() : item->rightBarButtonItem())
        button->trigger();
    else if (left)
        popViewControllerAnimated(true);
}
