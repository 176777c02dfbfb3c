#pragma once

#include "Platform/OfferWall/OfferWallDelivery.h"

#include <QObject>
#include <QPointer>
#include <QString>

class DomenOfferWallManager;
class ViewController;

// Network 2 ("多盟"), simulated: a wall manager object per publisher and user, which presents
// its wall over a given screen and tells its delegate about loading and closing.

class DomenOfferWallManagerDelegate
{
public:
    virtual ~DomenOfferWallManagerDelegate() = default;
    virtual void domenOfferWallDidStartLoad(DomenOfferWallManager* /*manager*/) {}
    virtual void domenOfferWallDidFinishLoad(DomenOfferWallManager* /*manager*/) {}
    virtual void domenOfferWallDidFailLoad(DomenOfferWallManager* /*manager*/, const OfferWallError& /*error*/) {}
    virtual void domenOfferWallDidClose(DomenOfferWallManager* /*manager*/) {}
};

class DomenOfferWallManager : public QObject
{
    Q_OBJECT
public:
    DomenOfferWallManager(const QString& publisherId, const QString& userId, QObject* parent = nullptr);

    void setDelegate(DomenOfferWallManagerDelegate* delegate);
    DomenOfferWallManagerDelegate* delegate() const { return m_delegate.get(); }
    void setDisableStoreKit(bool disable);
    // Presents the wall modally over the screen. Wall type 1 is the offer list.
    void presentOfferWall(ViewController* controller, int type);

private:
    QString m_publisherId;
    QString m_userId;
    OfferWallDelegateRef<DomenOfferWallManagerDelegate> m_delegate;
};
