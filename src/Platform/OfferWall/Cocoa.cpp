/*
 * Simulates a singleton platform object that records each call and stores its platform id and user
 * info. It presents a wall that counts as configured only when a platform id has been set.
 */
#include "Platform/OfferWall/Cocoa.h"

#include "General/NetworkTable.h"
#include "Platform/OfferWall/OfferWallCalls.h"
#include "Platform/OfferWall/OfferWallView.h"

namespace {
constexpr int kNetwork = Network::Cocoa;
}

CocoaPlatform* CocoaPlatform::defaultPlatform()
{
    static CocoaPlatform* platform = new CocoaPlatform;
    return platform;
}

void CocoaPlatform::setPlatformId(const QString& platformId)
{
    OfferWallCalls::record(kNetwork, "CocoaPlatform::setPlatformId", {OfferWallCalls::text(platformId)});
    // Stored as given. An empty id makes later walls unconfigured.
    m_platformId = platformId;
}

void CocoaPlatform::setUserInfo(const QString& userInfo)
{
    OfferWallCalls::record(kNetwork, "CocoaPlatform::setUserInfo", {OfferWallCalls::text(userInfo)});
    m_userInfo = userInfo;
}

void CocoaPlatform::presentOfferWall(ViewController* presenter)
{
    OfferWallCalls::record(kNetwork, "CocoaPlatform::presentOfferWall", {OfferWallCalls::object(presenter)});
    // The result is ignored, so a failed presentation is reported to no one.
    OfferWallPresenting::presentNewWall(presenter, kNetwork, m_userInfo, !m_platformId.isEmpty(), this, {});
}

void CocoaPlatform::resetForTesting()
{
    // Clears both settings on the singleton, which itself stays alive.
    defaultPlatform()->m_platformId.clear();
    defaultPlatform()->m_userInfo.clear();
}
