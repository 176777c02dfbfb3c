#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

#include "Platform/UI/BarButtonItem.h"
class NavigationController;
class TabBarController;
class Window;

// Title and image of a screen in the tab bar. The image is a resource name ("tab1.png").
struct TabBarItem
{
    QString title;
    QString imageName;
};

// What the navigation bar shows while a screen is on top of its navigation controller.
class NavigationItem
{
public:
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    BarButtonItem* leftBarButtonItem() const { return m_left; }
    void setLeftBarButtonItem(BarButtonItem* item);
    BarButtonItem* rightBarButtonItem() const { return m_right; }
    void setRightBarButtonItem(BarButtonItem* item);

private:
    friend class ViewController;
    QString m_title;
    QPointer<BarButtonItem> m_left;
    QPointer<BarButtonItem> m_right;
    std::function<void()> m_changed;
};

// A screen: owns a lazily loaded view and gets appearance hooks.
//
// view() loads the view on first use: loadView(), then viewDidLoad(). Screens with a layout
// override loadView() and set up their Ui class from the .ui file named after the class.
//
// The appearance hooks fire each time the screen becomes, or stops being, the visible top
// screen of the window: first display, tab selection, a push or pop that reveals or covers it,
// a modal presented over it or dismissed from it. Never on window focus or minimise.
class ViewController : public QObject
{
    Q_OBJECT
public:
    explicit ViewController(QObject* parent = nullptr);
    ~ViewController() override;

    QWidget* view();
    bool isViewLoaded() const { return m_view != nullptr; }

    // Sets the navigation title and the tab bar title too, as the platform does.
    void setTitle(const QString& title);
    QString title() const { return m_title; }
    TabBarItem& tabBarItem() { return m_tabBarItem; }
    NavigationItem* navigationItem() { return &m_navigationItem; }

    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBarWhenPushed; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBarWhenPushed = hides; }

    ViewController* parentViewController() const;
    NavigationController* navigationController() const; // nearest enclosing one
    TabBarController* tabBarController() const;          // nearest enclosing one
    Window* window() const;                              // the window that shows it, if any

    // Modal presentation over the whole window. The presented screen is shown on top of
    // everything (tab bar included) until dismissed; the screens it covers disappear.
    void presentViewController(ViewController* controller, bool animated, std::function<void()> completion = {});
    // On the presenter: closes what it presents. On a presented screen (or a screen inside one):
    // closes that presentation. Does nothing when there is nothing to close.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    ViewController* presentedViewController() const { return m_presented; }
    ViewController* presentingViewController() const { return m_presenting; }

    bool isAppearing() const { return m_appeared; } // between viewWillAppear and viewWillDisappear

protected:
    virtual void loadView();   // default: an empty white view
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}

    void setView(QWidget* view);

    // Containers: the child whose appearance follows this screen's (nav top, selected tab).
    virtual ViewController* childForAppearance() const { return nullptr; }
    void setParentViewController(ViewController* parent);

public:
    // Used by containers and the window to drive the hooks (forwarded to childForAppearance()).
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

signals:
    void navigationItemChanged();

private:
    QPointer<QWidget> m_view;
    QString m_title;
    TabBarItem m_tabBarItem;
    NavigationItem m_navigationItem;
    bool m_hidesBottomBarWhenPushed = false;
    QPointer<ViewController> m_parent;
    QPointer<ViewController> m_presented;
    QPointer<ViewController> m_presenting;
    bool m_appeared = false;
    int m_transition = 0; // 0 none, 1 appearing, -1 disappearing
    bool m_transitionAnimated = false;
};
