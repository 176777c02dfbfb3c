#pragma once

#include "support/AppHarness.h"

class NavigationController;
class TabBarController;
class ViewController;

// The launched application with the user system on, reached through its tab bar: the tabs
// (0 Task, 1 Exchange, 2 User, 3 More), their navigation controllers, and screens pushed on them.
class TabStage
{
public:
    explicit TabStage(AppHarness& harness)
        : m_harness(harness)
    {
    }

    TabBarController* tabs() const;
    NavigationController* navigation(int tab) const;
    void selectTab(int index) const;
    // Pushes a screen on the tab's navigation controller with the tab bar hidden, as the list
    // screens' rows do.
    void push(int tab, ViewController* screen) const;

protected:
    AppHarness& m_harness;
};
