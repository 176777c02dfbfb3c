#pragma once

#include "Platform/OfferWall/OfferWallDelivery.h"

#include <QObject>
#include <QPointer>
#include <QString>

class MoPanAdWall;
class ViewController;

// Network 11 ("磨盘"), simulated: a wall object with the app id and secret that shows its offers
// over its root view controller for a custom user id.

class MoPanAdWallDelegate
{
public:
    virtual ~MoPanAdWallDelegate() = default;
    virtual void moPanAdWallDidShow(MoPanAdWall* /*wall*/) {}
    virtual void moPanAdWallDidFailToShow(MoPanAdWall* /*wall*/, const OfferWallError& /*error*/) {}
    virtual void moPanAdWallDidClose(MoPanAdWall* /*wall*/) {}
};

class MoPanAdWall : public QObject
{
    Q_OBJECT
public:
    MoPanAdWall(const QString& appId, const QString& appSecret, QObject* parent = nullptr);

    void setDelegate(MoPanAdWallDelegate* delegate);
    MoPanAdWallDelegate* delegate() const { return m_delegate.get(); }
    void setRootViewController(ViewController* controller);
    void setCustomUserId(const QString& userId);
    void showAppOffers();

private:
    QString m_appId;
    QString m_appSecret;
    QString m_userId;
    QPointer<ViewController> m_root;
    OfferWallDelegateRef<MoPanAdWallDelegate> m_delegate;
};
