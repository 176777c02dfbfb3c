#pragma once

#include "Platform/OfferWall/OfferWallDelivery.h"
#include "Platform/OfferWall/OfferWallServer.h"
#include "Platform/UI/ViewController.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;

// The simulated wall of one network: its built-in name, a few demo offers with a "完成" button
// each, and a "关闭" button. Completing an offer credits the app server for the user the
// library was given; once the server confirmed, the library's handler runs so that the library
// can report in its own way.
//
// Object names for tests: "offerWallTitleLabel", "offerWallStatusLabel",
// "offerWallOfferLabel<i>", "offerWallCompleteButton<i>", "offerWallCloseButton".
// A library that was not configured shows a wall that says so, without offers.
class OfferWallView : public QWidget
{
    Q_OBJECT
public:
    using CreditedHandler = std::function<void(const OfferWallOffer& offer, std::int32_t balance)>;

    OfferWallView(int network, const QString& uid, bool configured, QWidget* parent = nullptr);

    static QList<OfferWallOffer> demoOffers();

    int network() const { return m_network; }
    QString uid() const { return m_uid; }
    bool isConfigured() const { return m_configured; }
    QString statusText() const;

    // Called on the main thread after the server confirmed a completed offer, while the context
    // (the library object, which outlives the wall) lives, even when the wall closed meanwhile.
    void setCreditedHandler(QObject* context, CreditedHandler handler);

    // A wall handed over as a view keeps the size of whatever view it is added to.
    void setFillsParent(bool fills);

signals:
    void closeRequested();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void complete(int index);
    void followParent();

    int m_network;
    QString m_uid;
    bool m_configured;
    QLabel* m_status = nullptr;
    QList<QPushButton*> m_completeButtons;
    QPointer<QObject> m_creditContext;
    CreditedHandler m_creditedHandler;
    bool m_fillsParent = false;
    QPointer<QWidget> m_watchedParent;
};

// A wall shown as a screen of its own (presented modally or pushed). Its "关闭" closes it the
// way it was shown and then emits wallClosed().
class OfferWallScreen : public ViewController
{
    Q_OBJECT
public:
    OfferWallScreen(int network, const QString& uid, bool configured, QObject* parent = nullptr);

    OfferWallView* wallView(); // loads the view
    void setCreditedHandler(QObject* context, OfferWallView::CreditedHandler handler);
    // Popped when it was pushed, dismissed when it was presented.
    void closeWall(bool animated);

signals:
    void wallClosed();

protected:
    void loadView() override;

private:
    int m_network;
    QString m_uid;
    bool m_configured;
    QPointer<QObject> m_creditContext;
    OfferWallView::CreditedHandler m_creditedHandler;
    QPointer<OfferWallView> m_wallView;
};

class Window;

// Where a library shows a wall that it is not given a screen for.
namespace OfferWallPresenting {

// The screen on top of the window: its root screen or what is presented over it; null when
// there is no window or no root screen.
ViewController* topViewController(Window* window);
// Presents the wall modally over the screen; without a screen the wall is deleted and false
// is returned.
bool present(ViewController* over, OfferWallScreen* wall);
// What a library tells its delegate when it has no screen to show its wall over.
OfferWallError noScreenError();
// A library's own wall screen, presented modally over the screen: its credits go to onCredited
// and its closing to onClosed, both while the library's context object lives. Null (nothing
// shown) when there is no screen to present over.
OfferWallScreen* presentNewWall(ViewController* over, int network, const QString& uid, bool configured,
                                QObject* context, OfferWallView::CreditedHandler onCredited,
                                std::function<void()> onClosed = {});

} // namespace OfferWallPresenting
