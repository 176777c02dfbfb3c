/*
 * Simulates this network through static calls that record themselves and fill one process-wide
 * State. The wall is configured only when launch succeeded with both an id and a secret and
 * `YoumiWall::enable` has run. Credited offers post fresh points only while the points manager is
 * enabled. Points reach observers as the shared manager's `pointsReceived` signal, emitted on the
 * main thread through `OfferWallDelivery`. `showOffers` presents over the top screen of the given
 * full-screen window, or of the key window when there is none.
 */
#include "Platform/OfferWall/Youmi.h"

#include "General/NetworkTable.h"
#include "Platform/OfferWall/OfferWallCalls.h"
#include "Platform/OfferWall/OfferWallView.h"
#include "Platform/UI/Window.h"

#include <QPointer>

namespace {

constexpr int kNetwork = Network::Youmi;

struct State
{
    QString userId;
    QString appId;
    QString appSecret;
    bool launched = false;
    bool pointsEnabled = false;
    bool wallEnabled = false;
    // Held as a QPointer, so a destroyed window reads as null and `showOffers` falls back to the
    // key window.
    QPointer<Window> window;
};

State& state()
{
    static State s;
    return s;
}

// The notification has an empty object and user info holding the count; for example, 30 gives
// {"YoumiFreshPoints": 30}.
void postFreshPoints(int freshPoints)
{
    OfferWallDelivery::toMainThread([freshPoints] {
        emit YoumiPointsManager::shared()->pointsReceived(OfferWallNotification{
            YoumiPointsManager::kPointsReceivedNotification, {}, QVariantMap{{YoumiPointsManager::kFreshPointsKey, freshPoints}}});
    });
}

} // namespace

const QString YoumiPointsManager::kPointsReceivedNotification = QStringLiteral("YoumiPointsManagerDidReceivePointsNotification");
const QString YoumiPointsManager::kFreshPointsKey = QStringLiteral("YoumiFreshPoints");

void YoumiConfig::setUseInAppStore(bool useInAppStore)
{
    // Only recorded; the value is not stored.
    OfferWallCalls::record(kNetwork, "YoumiConfig::setUseInAppStore", {useInAppStore});
}

void YoumiConfig::setUserID(const QString& userId)
{
    OfferWallCalls::record(kNetwork, "YoumiConfig::setUserID", {OfferWallCalls::text(userId)});
    state().userId = userId;
}

void YoumiConfig::launchWithAppID(const QString& appId, const QString& appSecret)
{
    OfferWallCalls::record(kNetwork, "YoumiConfig::launchWithAppID", {OfferWallCalls::text(appId), OfferWallCalls::text(appSecret)});
    state().appId = appId;
    state().appSecret = appSecret;
    // Both parts must be non-empty: ("id", "") leaves the library not launched, although both
    // strings are still stored.
    state().launched = !appId.isEmpty() && !appSecret.isEmpty();
}

void YoumiConfig::setFullScreenWindow(Window* window)
{
    OfferWallCalls::record(kNetwork, "YoumiConfig::setFullScreenWindow", {OfferWallCalls::object(window)});
    state().window = window;
}

QString YoumiConfig::userID()
{
    return state().userId;
}

bool YoumiConfig::isLaunched()
{
    return state().launched;
}

Window* YoumiConfig::fullScreenWindow()
{
    return state().window;
}

YoumiPointsManager* YoumiPointsManager::shared()
{
    // Created on the first call and never deleted, so observers can connect to it for the whole
    // process.
    static YoumiPointsManager* manager = new YoumiPointsManager;
    return manager;
}

void YoumiPointsManager::setManualCheck(bool manualCheck)
{
    // Only recorded; nothing is stored.
    OfferWallCalls::record(kNetwork, "YoumiPointsManager::setManualCheck", {manualCheck});
}

void YoumiPointsManager::enable()
{
    OfferWallCalls::record(kNetwork, "YoumiPointsManager::enable");
    state().pointsEnabled = true;
}

bool YoumiPointsManager::isEnabled()
{
    return state().pointsEnabled;
}

// Unlike the offer path, this posts even when the points manager is not enabled.
void YoumiPointsManager::simulatePointsReceived(int freshPoints)
{
    postFreshPoints(freshPoints);
}

void YoumiWall::enable()
{
    OfferWallCalls::record(kNetwork, "YoumiWall::enable");
    state().wallEnabled = true;
}

void YoumiWall::showOffers(bool rewarded, std::function<void()> didShow, std::function<void()> didDismiss)
{
    OfferWallCalls::record(kNetwork, "YoumiWall::showOffers", {rewarded, bool(didShow), bool(didDismiss)});
    Window* window = state().window ? state().window.data() : Window::keyWindow();
    const State& s = state();
    // Evaluated once per call, so enabling or launching later does not change a wall already
    // shown.
    const bool configured = s.launched && s.wallEnabled;
    OfferWallScreen* wall = OfferWallPresenting::presentNewWall(
        OfferWallPresenting::topViewController(window), kNetwork, s.userId, configured, YoumiPointsManager::shared(),
        [](const OfferWallOffer& offer, std::int32_t) {
            // Checked when an offer is credited, not when the wall is shown. The balance argument
            // is ignored; only the offer's own points are posted.
            if (state().pointsEnabled) {
                postFreshPoints(offer.points);
            }
        },
        std::move(didDismiss));
    // `didShow` runs only when `presentNewWall` returned a wall, while `didDismiss` is handed to
    // the presentation to run on close.
    if (wall && didShow) {
        didShow();
    }
}

void YoumiConfig::resetForTesting()
{
    // This also drops the window and both enabled flags; the shared points manager object itself
    // stays alive.
    state() = State();
}
