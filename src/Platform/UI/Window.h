#pragma once

#include "Platform/UI/ViewController.h"

#include <QList>
#include <QPointer>
#include <QWidget>

// The application's only window: shaped like a phone screen (320 x 568 by default,
// resizable). Shows its root screen and, above it, the screens presented modally.
//
// The root screen's appearance starts with makeKeyAndVisible(); from then on the visible top
// screen (the last presented one, else the root) gets the appearance hooks as screens are
// presented and dismissed. Showing, hiding, minimising or focusing the widget fires none.
class Window : public QWidget
{
    Q_OBJECT
public:
    static QRect mainScreenBounds(); // 0, 0, 320, 568

    explicit Window(const QRect& frame);
    ~Window() override;

    // Takes ownership; a replaced root screen is deleted later.
    void setRootViewController(ViewController* controller);
    ViewController* rootViewController() const { return m_root; }
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const;
    void makeKeyAndVisible();
    bool isKeyAndVisible() const { return m_madeVisible; }
    static Window* keyWindow();

    // Screens presented modally over this window, oldest first, and the one the user sees.
    QList<ViewController*> presentedViewControllers() const;
    ViewController* visibleViewController() const;

    // Used by ViewController to stack presented screens over everything else.
    void addPresentedView(QWidget* view);
    void removePresentedView(QWidget* view);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ViewController;
    void addPresentedViewController(ViewController* controller);
    void removePresentedViewController(ViewController* controller);

    QPointer<ViewController> m_root;
    QList<QPointer<ViewController>> m_presented;
    QList<QPointer<QWidget>> m_presentedViews;
    bool m_madeVisible = false;
};
