#pragma once

#include "Platform/UI/ViewController.h"

#include <QList>

class QButtonGroup;
class QStackedWidget;
class QToolButton;

// Tabs along the bottom of the window, one per child screen; a child's tab shows the
// tabBarItem of the child (for a navigation controller: of its root screen). The tab bar is
// hidden while the selected navigation controller shows a pushed screen that hides it.
// A child's view is loaded when its tab is first selected.
class TabBarController : public ViewController
{
    Q_OBJECT
public:
    explicit TabBarController(QObject* parent = nullptr);
    ~TabBarController() override;

    void setViewControllers(const QList<ViewController*>& controllers); // takes ownership
    QList<ViewController*> viewControllers() const;
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    ViewController* selectedViewController() const;
    QToolButton* tabButton(int index) const; // objectName "tabButton<index>"; null before the view loads
    QWidget* tabBar() const { return m_tabBar; } // objectName "tabBar"
    bool isTabBarHidden() const;
    void updateTabBarVisibility();

protected:
    void loadView() override;
    ViewController* childForAppearance() const override { return selectedViewController(); }

private:
    void rebuildTabs();
    void updateTabs();
    void showSelected();
    QList<QPointer<ViewController>> m_children;
    int m_selected = 0;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_tabBar = nullptr;
    QButtonGroup* m_group = nullptr;
    QList<QToolButton*> m_buttons;
};
