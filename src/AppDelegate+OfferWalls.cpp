// The offer-wall libraries that the launch starts, before any screen exists (the hub sets up
// the others when it is created), and network 1's full-screen window.
#include "AppDelegate.h"

#include "General/GlobalFlags.h"
#include "General/NetworkTable.h"
#include "Platform/OfferWall/Dianru.h"
#include "Platform/OfferWall/MiDi.h"
#include "Platform/OfferWall/XingYun.h"
#include "Platform/OfferWall/Yijifen.h"
#include "Platform/OfferWall/Youmi.h"

namespace {

bool isPresent(const QString& field)
{
    return !field.isEmpty();
}

// The app id and secret are fields 0 and 1 of the Youmi key; with a separator "|" and key
// "abc|xyz" they are "abc" and "xyz". If either is empty, nothing is configured and neither the
// points manager nor the wall is enabled.
void startYoumi(const QString& id)
{
    const QString appId = AppCore::startQueryAdKey(Network::Youmi, 0);
    const QString appSecret = AppCore::startQueryAdKey(Network::Youmi, 1);
    if (!isPresent(appId) || !isPresent(appSecret))
        return;
    YoumiConfig::setUseInAppStore(g_isAppStoreVer);
    YoumiConfig::setUserID(id);
    YoumiConfig::launchWithAppID(appId, appSecret);
    YoumiPointsManager::setManualCheck(false);
    YoumiPointsManager::enable();
    YoumiWall::enable();
}

// The analytics library starts with network 4 only.
void startDianru(const QString& id)
{
    const QString appKey = AppCore::startQueryAdKey(Network::Dianru, 0);
    if (!isPresent(appKey))
        return;
    DianruAdWall::beginWithAppKey(appKey, QString(), id);
    DianruAnalytics::start();
}

void startYijifen(const QString& id)
{
    // Only field 2 gates the start; fields 0 and 1 are set unchecked and may be empty text.
    const QString appKey = AppCore::startQueryAdKey(Network::Yijifen, 2);
    if (!isPresent(appKey))
        return;
    YijifenUserSettings::setAppId(AppCore::startQueryAdKey(Network::Yijifen, 0));
    YijifenUserSettings::setDevId(AppCore::startQueryAdKey(Network::Yijifen, 1));
    YijifenUserSettings::setAppKey(appKey);
    YijifenUserSettings::setChannel(QStringLiteral("IOS2.0"));
    YijifenUserSettings::setCoopInfo(id);
    YijifenStartup().fetchInitialData();
}

// Registered at every launch, with empty ids when the configuration has none.
void startMiDi(const QString& id)
{
    MiDi::setId(AppCore::startQueryAdKey(Network::MiDi, 0), AppCore::startQueryAdKey(Network::MiDi, 1));
    MiDi::setUserParam(id);
}

void startXingYun(const QString& id)
{
    const QString appKey = AppCore::startQueryAdKey(Network::XingYun, 0);
    if (!isPresent(appKey))
        return;
    XingYunUserConfig::setAppKey(appKey);
    XingYunUserConfig::setUserInfo(id);
    XingYunStartup().initialize();
}

} // namespace

// Each start reads the ad-key table through startQueryAdKey, so this must run after the first
// configuration query has filled it. A network with an empty key is skipped, except MiDi, which is
// always registered.
void AppDelegate::startLaunchOfferWalls(const QString& id)
{
    startYoumi(id);
    startDianru(id);
    startYijifen(id);
    startMiDi(id);
    startXingYun(id);
}

void AppDelegate::handWindowToOfferWall(Window* window)
{
    YoumiConfig::setFullScreenWindow(window);
}
