/*
 * Keeps the values from loadWithAppId in one static State and shows a wall over the key window's
 * top screen. Each credited offer and each test call goes through postFreshPoints, which emits
 * pointsReceived on the shared object. The type and user id passed to load are only recorded; the
 * sub id is the identity given to the wall. The wall counts as configured only when both the app
 * id and the app key are non-empty.
 */
#include "Platform/OfferWall/Jusha.h"

#include "General/NetworkTable.h"
#include "Platform/OfferWall/OfferWallCalls.h"
#include "Platform/OfferWall/OfferWallView.h"
#include "Platform/UI/Window.h"

namespace {

constexpr int kNetwork = Network::Jusha;

struct State
{
    QString appId;
    QString subId;
    QString appKey;
};

State& state()
{
    static State s;
    return s;
}

// Posted on the calling thread: this library makes no promise about threads.
void postFreshPoints(const QVariant& freshPoints)
{
    // With an invalid value the key is left out entirely, so observers must handle user info that
    // has no points entry.
    QVariantMap userInfo;
    if (freshPoints.isValid()) {
        userInfo.insert(JushaOfferWall::kFreshPointsKey, freshPoints);
    }
    // The notification's object field is left empty; only the user info carries data.
    emit JushaOfferWall::shared()->pointsReceived(
        OfferWallNotification{JushaOfferWall::kPointsReceivedNotification, {}, userInfo});
}

} // namespace

const QString JushaOfferWall::kPointsReceivedNotification = QStringLiteral("JushaPointsReceivedNotification");
const QString JushaOfferWall::kFreshPointsKey = QStringLiteral("JushaFreshPoints");

JushaOfferWall* JushaOfferWall::shared()
{
    // Created on first use and never deleted, so observers can connect to it at any time for the
    // rest of the process.
    static JushaOfferWall* wall = new JushaOfferWall;
    return wall;
}

void JushaOfferWall::loadWithAppId(const QString& appId, const QString& subId, const QString& type, const QString& userId,
                                   const QString& appKey)
{
    OfferWallCalls::record(kNetwork, "JushaOfferWall::loadWithAppId",
                           {OfferWallCalls::text(appId), OfferWallCalls::text(subId), OfferWallCalls::text(type),
                            OfferWallCalls::text(userId), OfferWallCalls::text(appKey)});
    state().appId = appId;
    state().subId = subId;
    state().appKey = appKey;
}

void JushaOfferWall::showOfferWall(bool rewarded, std::function<void()> didShow, std::function<void()> didDismiss)
{
    OfferWallCalls::record(kNetwork, "JushaOfferWall::showOfferWall", {rewarded, bool(didShow), bool(didDismiss)});
    const bool configured = !state().appId.isEmpty() && !state().appKey.isEmpty();
    // The credited handler posts the offer's own points and ignores the balance argument, so each
    // notification holds only what that one offer earned. The rewarded flag is only recorded.
    const OfferWallScreen* wall = OfferWallPresenting::presentNewWall(
        OfferWallPresenting::topViewController(Window::keyWindow()), kNetwork, state().subId, configured, shared(),
        [](const OfferWallOffer& offer, std::int32_t) { postFreshPoints(offer.points); },
        std::move(didDismiss));
    if (wall && didShow) {
        didShow();
    }
}

void JushaOfferWall::simulatePointsReceived(const QVariant& freshPoints)
{
    postFreshPoints(freshPoints);
}

void JushaOfferWall::resetForTesting()
{
    // Clears the stored ids and key; the shared object and any connections to it remain.
    state() = State();
}
