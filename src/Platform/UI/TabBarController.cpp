/*
 * Keeps a list of child view controllers, each with one page in a stacked widget and one checkable
 * tab button, and switches between them by index. setViewControllers and setSelectedIndex change
 * the list or the index and then run the view update through changeVisibleChild. The widgets exist
 * only after loadView, so until then rebuildTabs and showSelected return at once, and loadView
 * later builds everything from the current list. Tab titles and icons come from each child's
 * tabBarItem, or from its navigation root's, and are refreshed on tabBarItemChanged.
 */
#include "Platform/UI/TabBarController.h"

#include "Platform/UI/Image.h"
#include "Platform/UI/NavigationController.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A navigation controller shows the tab of its root screen.
const TabBarItem& itemOf(ViewController* controller)
{
    // std::as_const makes both calls use the const tabBarItem(). A navigation controller that has
    // no root falls back to its own item.
    if (auto* navigation = qobject_cast<NavigationController*>(controller)) {
        if (ViewController* root = navigation->rootViewController())
            return std::as_const(*root).tabBarItem();
    }
    return std::as_const(*controller).tabBarItem();
}

} // namespace

TabBarController::TabBarController(QObject* parent)
    : ViewController(parent)
{
}

TabBarController::~TabBarController() = default;

void TabBarController::setViewControllers(const QList<ViewController*>& controllers)
{
    ViewController* before = selectedViewController();
    const QList<ViewController*> old = viewControllers();

    m_children.clear();
    for (ViewController* c : controllers) {
        // Null entries and repeated controllers are skipped, so each child appears once.
        if (!c || m_children.contains(c))
            continue;
        c->setParent(this);
        c->setParentViewController(this);
        m_children.append(c);
        // A navigation controller's tab follows its root screen.
        ViewController* source = c;
        if (auto* navigation = qobject_cast<NavigationController*>(c); navigation && navigation->rootViewController())
            source = navigation->rootViewController();
        // The signal comes from the navigation root when there is one, matching itemOf.
        // UniqueConnection keeps a controller that is passed again from being connected twice.
        connect(source, &ViewController::tabBarItemChanged, this, &TabBarController::updateTabs, Qt::UniqueConnection);
    }
    // Keeps the old index when it still fits: with 2 selected and a new list of 2 children it
    // becomes 1, and an empty list gives 0.
    m_selected = m_children.isEmpty() ? 0 : std::clamp(m_selected, 0, int(m_children.size()) - 1);

    const auto swap = [this] {
        rebuildTabs();
        showSelected();
    };
    changeVisibleChild(before, false, swap);
    // Controllers dropped from the list are detached and deleted only after the swap has run with
    // the old selection.
    for (ViewController* c : old) {
        if (!m_children.contains(c)) {
            c->setParentViewController(nullptr);
            c->deleteLater();
        }
    }
}

QList<ViewController*> TabBarController::viewControllers() const
{
    // m_children holds QPointers, so a child destroyed elsewhere leaves a null entry behind.
    return livingObjects(m_children);
}

ViewController* TabBarController::selectedViewController() const
{
    return m_selected >= 0 && m_selected < m_children.size() ? m_children.at(m_selected).data() : nullptr;
}

void TabBarController::setSelectedIndex(int index)
{
    // An out-of-range index or the current one only re-syncs the check marks. Clicking a button in
    // the exclusive group has already checked it before this runs.
    if (index < 0 || index >= m_children.size() || index == m_selected) {
        updateTabs();
        return;
    }
    ViewController* before = selectedViewController();
    m_selected = index;
    const auto swap = [this] {
        showSelected();
        updateTabs();
    };
    changeVisibleChild(before, false, swap);
}

QToolButton* TabBarController::tabButton(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index) : nullptr;
}

bool TabBarController::isTabBarHidden() const
{
    auto* navigation = qobject_cast<NavigationController*>(selectedViewController());
    // Hidden only while the selected child is a navigation controller whose hidesBottomBar() is
    // true.
    return navigation && navigation->hidesBottomBar();
}

void TabBarController::updateTabBarVisibility()
{
    if (m_tabBar)
        m_tabBar->setVisible(!isTabBarHidden());
}

void TabBarController::loadView()
{
    QWidget* view = newWhiteWidget();
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pages = new QStackedWidget(view);
    m_tabBar = new QWidget(view);
    m_tabBar->setObjectName(QStringLiteral("tabBar"));
    m_tabBar->setAutoFillBackground(true);
    QPalette palette = m_tabBar->palette();
    palette.setColor(QPalette::Window, QColor(247, 247, 247));
    m_tabBar->setPalette(palette);
    auto* tabLayout = new QHBoxLayout(m_tabBar);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    tabLayout->setSpacing(0);
    // Stretch 1 gives the pages all the spare height, so the tab bar keeps its own height at the
    // bottom.
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_tabBar);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    // Button ids equal child indexes (see rebuildTabs), so the clicked id is the index to select.
    connect(m_group, &QButtonGroup::idClicked, this, &TabBarController::setSelectedIndex);
    setView(view);
    // Builds the buttons for any children that were set before the view existed.
    rebuildTabs();
    showSelected();
}

void TabBarController::rebuildTabs()
{
    if (!m_tabBar)
        return;
    // Buttons are rebuilt from scratch, so ids and the "tabButton<i>" names always match the
    // current indexes.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (int i = 0; i < m_children.size(); ++i) {
        auto* button = new QToolButton(m_tabBar);
        button->setObjectName(QStringLiteral("tabButton%1").arg(i));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setIconSize(QSize(30, 30));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        m_tabBar->layout()->addWidget(button);
        m_group->addButton(button, i);
        m_buttons.append(button);
    }
    updateTabs();
}

void TabBarController::updateTabs()
{
    // Bounded by both lists, and destroyed children are skipped, so a button with no living child
    // keeps its old text and icon.
    for (int i = 0; i < m_buttons.size() && i < m_children.size(); ++i) {
        if (!m_children.at(i))
            continue;
        const TabBarItem& item = itemOf(m_children.at(i));
        QToolButton* button = m_buttons.at(i);
        button->setText(item.title);
        button->setIcon(QIcon(imageNamed(item.imageName)));
        button->setChecked(i == m_selected);
    }
}

void TabBarController::showSelected()
{
    if (!m_pages)
        return;
    showPage(m_pages, viewControllers(), selectedViewController());
    // The new selection may hide the tab bar or show it again.
    updateTabBarVisibility();
}
