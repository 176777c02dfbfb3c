#pragma once

#include "Platform/OfferWall/OfferWallDelivery.h"

#include <QObject>
#include <QString>

class AiDeSqOfferWallController;
class ViewController;

// Network 15 ("艾德思奇"), simulated: a wall controller per publisher and user that presents
// its wall over a screen and tells its delegate about it.

class AiDeSqOfferWallDelegate
{
public:
    virtual ~AiDeSqOfferWallDelegate() = default;
    virtual void aiDeSqOfferWallDidPresent(AiDeSqOfferWallController* /*controller*/) {}
    virtual void aiDeSqOfferWallDidFailToPresent(AiDeSqOfferWallController* /*controller*/, const OfferWallError& /*error*/) {}
    virtual void aiDeSqOfferWallDidDismiss(AiDeSqOfferWallController* /*controller*/) {}
};

class AiDeSqOfferWallController : public QObject
{
    Q_OBJECT
public:
    AiDeSqOfferWallController(const QString& publisherId, const QString& userId, QObject* parent = nullptr);

    void setDisableStoreKit(bool disable);
    void setDelegate(AiDeSqOfferWallDelegate* delegate);
    AiDeSqOfferWallDelegate* delegate() const { return m_delegate.get(); }
    void presentOfferWall(ViewController* presenter);

private:
    QString m_publisherId;
    QString m_userId;
    OfferWallDelegateRef<AiDeSqOfferWallDelegate> m_delegate;
};
