/*
 * Finds the tab bar controller at the root of the harness's window and reaches each tab's
 * navigation controller by index. It switches tabs by clicking the tab button and pushes screens
 * with the bottom bar hidden.
 */
#include "support/TabStage.h"

#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/Window.h"

#include <QTest>
#include <QToolButton>

TabBarController* TabStage::tabs() const
{
    return m_harness.window() ? qobject_cast<TabBarController*>(m_harness.window()->rootViewController()) : nullptr;
}

NavigationController* TabStage::navigation(int tab) const
{
    TabBarController* bar = tabs();
    // value(tab) gives null for an index out of range, so navigation returns null then, as it does
    // when there is no window.
    return bar ? qobject_cast<NavigationController*>(bar->viewControllers().value(tab)) : nullptr;
}

void TabStage::selectTab(int index) const
{
    QTest::mouseClick(tabs()->tabButton(index), Qt::LeftButton);
}

void TabStage::push(int tab, ViewController* screen) const
{
    screen->setHidesBottomBarWhenPushed(true);
    navigation(tab)->pushViewController(screen, true);
}
