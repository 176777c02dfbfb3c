#pragma once

#include "Platform/OfferWall/OfferWallDelivery.h"

#include <QObject>
#include <QString>

class GuoMenWallController;
class ViewController;

// Network 17 ("果盟"), simulated. A wall controller for the network's id that pushes its wall
// onto the navigation controller of its delegate's screen (presents it over that screen when it
// has none) and reports the user's points at the network to its delegate after an offer.

class GuoMenWallDelegate
{
public:
    virtual ~GuoMenWallDelegate() = default;
    virtual void guoMenWallDidShow(GuoMenWallController* /*wall*/) {}
    virtual void guoMenWallDidClose(GuoMenWallController* /*wall*/) {}
    virtual void guoMenWallDidReceivePoints(GuoMenWallController* /*wall*/, int /*points*/) {}
};

class GuoMenWallController : public QObject
{
    Q_OBJECT
public:
    explicit GuoMenWallController(const QString& wallId, QObject* parent = nullptr);

    void setDelegate(GuoMenWallDelegate* delegate);
    GuoMenWallDelegate* delegate() const { return m_delegate.get(); }
    void setUpdateTime(double seconds);
    void setStatusBarHidden(bool hidden);
    void setOtherId(const QString& otherId); // the user's identity
    // The delegate must be a screen (a ViewController) for the wall to be shown.
    void pushWall(bool animated, bool hidesBottomBar);

    // Test seam: reports points to the delegate (main thread).
    void simulatePointsReceived(int points);

private:
    void reportPoints(int points);

    QString m_wallId;
    QString m_otherId;
    OfferWallDelegateRef<GuoMenWallDelegate> m_delegate;
};
