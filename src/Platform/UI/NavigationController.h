#pragma once

#include "Platform/UI/ViewController.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPoint>

class BarButtonItem;
class QLabel;
class QPushButton;
class QStackedWidget;

// The bar on top of a navigation controller: the top screen's title, its left and right bar
// buttons (or the widgets of items that bring their own), and a back button ("返回") on pushed
// screens without a left item.
class NavigationBar : public QWidget
{
    Q_OBJECT
public:
    explicit NavigationBar(QWidget* parent = nullptr);

    void setBarTintColor(const QColor& color); // background (system 7 and later)
    QColor barTintColor() const { return m_barTint; }
    void setTintColor(const QColor& color);    // buttons (before system 7)
    QColor tintColor() const { return m_tint; }
    struct TitleTextAttributes
    {
        QColor textColor;
        QColor shadowColor;
        QPoint shadowOffset;
        QFont font;
    };
    void setTitleTextAttributes(const TitleTextAttributes& attributes);
    TitleTextAttributes titleTextAttributes() const { return m_titleAttributes; }

    QString titleText() const;
    QLabel* titleLabel() const { return m_title; }       // objectName "navigationTitle"
    QPushButton* leftButton() const { return m_left; }   // objectName "navigationLeftButton"
    QPushButton* rightButton() const { return m_right; } // objectName "navigationRightButton"

    static constexpr int barHeight = 44;

private:
    friend class NavigationController;
    void showOnSide(bool left, BarButtonItem* item, const QString& title);

    QLabel* m_title = nullptr;
    QPushButton* m_left = nullptr;
    QPushButton* m_right = nullptr;
    QPointer<QWidget> m_leftCustom;
    QPointer<QWidget> m_rightCustom;
    QColor m_barTint;
    QColor m_tint;
    TitleTextAttributes m_titleAttributes;
};

// A stack of screens with a navigation bar. Owns its screens; a popped screen is deleted
// later (it is released when popped). Push and pop are instant; the screen that is covered or
// revealed gets its appearance hooks while the navigation controller is on screen. The tab bar
// of an enclosing tab bar controller is hidden while a pushed screen that asks for it
// (hidesBottomBarWhenPushed) is in the stack.
class NavigationController : public ViewController
{
    Q_OBJECT
public:
    explicit NavigationController(ViewController* rootViewController, QObject* parent = nullptr);
    ~NavigationController() override;

    void pushViewController(ViewController* controller, bool animated);
    // Returns the popped screen (deleted later), or null when only the root is left.
    ViewController* popViewControllerAnimated(bool animated);
    void popToRootViewControllerAnimated(bool animated);
    QList<ViewController*> viewControllers() const;
    ViewController* topViewController() const;
    ViewController* rootViewController() const;
    NavigationBar* navigationBar(); // loads the view

    // Whether a pushed screen in the stack hides the tab bar.
    bool hidesBottomBar() const;

protected:
    void loadView() override;
    ViewController* childForAppearance() const override { return topViewController(); }

private:
    void adoptChild(ViewController* controller);
    void changeTop(ViewController* before, bool animated);
    void showTop();
    void updateBar();
    void barButtonClicked(bool left);

    QList<QPointer<ViewController>> m_stack;
    NavigationBar* m_bar = nullptr;
    QStackedWidget* m_pages = nullptr;
};
