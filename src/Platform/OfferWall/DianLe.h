#pragma once

#include "Platform/OfferWall/OfferWallDelivery.h"

#include <QString>
#include <QVariantMap>

class ViewController;

// Network 10 ("点乐"), simulated: a sign-on request with its app id and the user's identity,
// after which the delegate receives the network's parameters (or hears that they could not be
// fetched); the wall is shown over a screen.

class DianLeOfferWallDelegate
{
public:
    virtual ~DianLeOfferWallDelegate() = default;
    virtual void dianLeDidReceiveParameters(const QVariantMap& /*parameters*/) {}
    virtual void dianLeDidFailToReceiveParameters(const OfferWallError& /*error*/) {}
    virtual void dianLeOfferWallDidClose() {}
};

class DianLeOfferWall
{
public:
    static void requestOnlineWithAppId(const QString& appId, const QString& userId);
    static void setDelegate(DianLeOfferWallDelegate* delegate);
    static void showOfferWall(ViewController* presenter);

    static DianLeOfferWallDelegate* delegate();
    static void resetForTesting();
};
