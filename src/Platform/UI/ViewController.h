#pragma once

#include "Platform/UI/BarButtonItem.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class NavigationController;
class QStackedWidget;
class TabBarController;
class ViewController;
class Window;

// The objects of a list of guarded pointers that still live, in order.
template<class T>
QList<T*> livingObjects(const QList<QPointer<T>>& pointers)
{
    QList<T*> objects;
    for (const QPointer<T>& pointer : pointers) {
        if (pointer)
            objects.append(pointer.data());
    }
    return objects;
}

// Title and image of a screen in the tab bar. The image is a resource name ("tab1.png").
struct TabBarItem
{
    QString title;
    QString imageName;
};

// What the navigation bar shows while a screen is on top of its navigation controller.
// A bar button item without a parent becomes a child of the screen.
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
    void adopt(BarButtonItem* item);
    ViewController* m_owner = nullptr;
    QString m_title;
    QPointer<BarButtonItem> m_left;
    QPointer<BarButtonItem> m_right;
};

// A screen: owns a lazily loaded view and gets appearance hooks.
//
// view() loads the view on first use: loadView(), then viewDidLoad(). Screens with a layout
// override loadView() and set up their Ui class from the .ui file named after the class:
//
//     void MyScreen::loadView() { loadViewFromUi(ui); }   // std::unique_ptr<Ui::MyScreen> ui;
//
// The appearance hooks fire each time the screen becomes, or stops being, the visible top
// screen of the window: first display, tab selection, a push or pop that reveals or covers it,
// a modal presented over it or dismissed from it. Never on window focus or minimise.
// Deleting a screen deletes its view.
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
    // Changes made through the reference reach a tab bar built later; setTabBarItem() also
    // updates a tab bar that already shows the screen.
    TabBarItem& tabBarItem() { return m_tabBarItem; }
    const TabBarItem& tabBarItem() const { return m_tabBarItem; }
    void setTabBarItem(const TabBarItem& item);
    NavigationItem* navigationItem() { return &m_navigationItem; }

    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBarWhenPushed; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBarWhenPushed = hides; }

    ViewController* parentViewController() const { return m_parent; }
    NavigationController* navigationController() const; // nearest enclosing one
    TabBarController* tabBarController() const;          // nearest enclosing one
    Window* window() const;                              // the window that shows it, if any

    // Modal presentation over the whole window. The presented screen is shown on top of
    // everything (tab bar included) until dismissed; the screens it covers disappear.
    // The presenter owns the presented screen while it is shown and deletes it (later) once
    // dismissed. A screen that already presents another refuses a second one (which is then
    // deleted). The completion runs once the presentation is in place.
    void presentViewController(ViewController* controller, bool animated, std::function<void()> completion = {});
    // On the presenter: closes what it presents (and whatever was presented above that). On a
    // presented screen (or a screen inside one): closes that presentation. Does nothing when
    // there is nothing to close; otherwise the completion runs after the close.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    ViewController* presentedViewController() const { return m_presented; }
    ViewController* presentingViewController() const { return m_presenting; }

    bool isAppearing() const; // between viewWillAppear and viewWillDisappear

    // Used by containers and the window to drive the hooks (forwarded to childForAppearance()).
    // A call that would repeat the current state does nothing.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    // One screen stops being the visible one and another becomes it: will-disappear,
    // (swap: the views change), will-appear, did-disappear, did-appear. Either side may be null.
    static void transitionAppearance(ViewController* from, ViewController* to, bool animated,
                                     const std::function<void()>& swap = {});

signals:
    void navigationItemChanged();
    void tabBarItemChanged();

protected:
    virtual void loadView();   // default: an empty white view
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}

    void setView(QWidget* view);

    // loadView() of a screen with a Designer layout: a new white QWidget set up by the Ui class.
    template<class Ui>
    void loadViewFromUi(std::unique_ptr<Ui>& ui)
    {
        QWidget* widget = newWhiteWidget();
        ui = std::make_unique<Ui>();
        ui->setupUi(widget);
        setView(widget);
    }
    static QWidget* newWhiteWidget();

    // Containers: the child whose appearance follows this screen's (nav top, selected tab).
    virtual ViewController* childForAppearance() const { return nullptr; }
    void setParentViewController(ViewController* parent) { m_parent = parent; }
    // Containers: the visible child changes from `before` to the current one; `swap` changes the
    // views. The hooks fire only while this container is on screen.
    void changeVisibleChild(ViewController* before, bool animated, const std::function<void()>& swap);
    // Containers: makes `current`'s view the page shown; views of screens that left go.
    static void showPage(QStackedWidget* pages, const QList<ViewController*>& children, ViewController* current);

private:
    friend class NavigationController;
    friend class TabBarController;
    friend class Window;

    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    ViewController* presentationToClose();

    QPointer<QWidget> m_view;
    QString m_title;
    TabBarItem m_tabBarItem;
    NavigationItem m_navigationItem;
    bool m_hidesBottomBarWhenPushed = false;
    QPointer<ViewController> m_parent;
    QPointer<ViewController> m_presented;
    QPointer<ViewController> m_presenting;
    QPointer<Window> m_window; // set on the root screen of a window only
    Appearance m_appearance = Appearance::Disappeared;
    bool m_transitionAnimated = false;
};
