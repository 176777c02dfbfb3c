#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class ViewController;

// The application's only window: shaped like a phone screen (320 x 568 by default,
// resizable). Shows its root screen and, above it, the screens presented modally.
class Window : public QWidget
{
    Q_OBJECT
public:
    static QRect mainScreenBounds(); // 0, 0, 320, 568

    explicit Window(const QRect& frame);
    ~Window() override;

    void setRootViewController(ViewController* controller); // takes ownership
    ViewController* rootViewController() const { return m_root; }
    void setBackgroundColor(const QColor& color);
    void makeKeyAndVisible();
    static Window* keyWindow();

    // Used by ViewController to stack presented screens over everything else.
    void addPresentedView(QWidget* view);
    void removePresentedView(QWidget* view);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<ViewController> m_root;
    QList<QPointer<QWidget>> m_presentedViews;
};
