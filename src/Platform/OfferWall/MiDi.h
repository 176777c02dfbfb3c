#pragma once

#include "Platform/OfferWall/OfferWallDelivery.h"

#include <QString>

class ViewController;

// Network 13 ("米迪"), simulated: registered with its two ids and given the user's identity;
// its show call takes the screen to show over and the receiver of its callbacks.

class MiDiAdWallDelegate
{
public:
    virtual ~MiDiAdWallDelegate() = default;
    virtual void miDiAdWallDidShow() {}
    virtual void miDiAdWallDidFailToShow(const OfferWallError& /*error*/) {}
    virtual void miDiAdWallDidClose() {}
};

class MiDi
{
public:
    static void setId(const QString& appId, const QString& appPassword);
    static void setUserParam(const QString& userParam);
    static void showAppOffers(ViewController* presenter, MiDiAdWallDelegate* receiver);
    static void resetForTesting();
};
