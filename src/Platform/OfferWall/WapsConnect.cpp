/*
 * Simulates the Waps library, whose state is process-wide. getConnect stores the app id and
 * setUserId stores the user id, and showList uses both: the wall shows offers only when the app id
 * is not empty. Each confirmed credit's balance, and each simulated update, is emitted from the
 * shared object as a points-update notification on the main thread.
 */
#include "Platform/OfferWall/WapsConnect.h"

#include "General/NetworkTable.h"
#include "Platform/OfferWall/OfferWallCalls.h"
#include "Platform/OfferWall/OfferWallView.h"

namespace {

constexpr int kNetwork = Network::Waps;

struct State
{
    QString appId;
    QString userId;
};

State& state()
{
    static State s;
    return s;
}

void postPointsUpdate(int points)
{
    // The emit is queued for the main thread, so observers of pointsUpdated get it there even when
    // the points were posted from a worker thread.
    OfferWallDelivery::toMainThread([points] {
        emit WapsConnect::shared()->pointsUpdated(OfferWallNotification{
            WapsConnect::kUpdatePointsNotification, QVariant::fromValue(WapsUserPoints(points)), {}});
    });
}

} // namespace

const QString WapsConnect::kUpdatePointsNotification = QStringLiteral("WAPS_UPDATE_POINTS");

WapsConnect* WapsConnect::shared()
{
    // Created on first use and never deleted, so observers can stay connected for the whole run.
    static WapsConnect* connect = new WapsConnect;
    return connect;
}

void WapsConnect::getConnect(const QString& appId)
{
    OfferWallCalls::record(kNetwork, "WapsConnect::getConnect", {OfferWallCalls::text(appId)});
    state().appId = appId;
}

void WapsConnect::setUserId(const QString& userId)
{
    OfferWallCalls::record(kNetwork, "WapsConnect::setUserId", {OfferWallCalls::text(userId)});
    state().userId = userId;
}

QString WapsConnect::userId()
{
    return state().userId;
}

void WapsConnect::showList(ViewController* presenter)
{
    OfferWallCalls::record(kNetwork, "WapsConnect::showList", {OfferWallCalls::object(presenter)});
    // The shared object is the context. A credit posts the new balance, not the offer's points:
    // with a balance of 120 after a 30-point offer, the notification holds 120.
    OfferWallPresenting::presentNewWall(presenter, kNetwork, state().userId, !state().appId.isEmpty(), shared(),
                                        [](const OfferWallOffer&, std::int32_t balance) { postPointsUpdate(balance); });
}

void WapsConnect::simulatePointsUpdated(int points)
{
    postPointsUpdate(points);
}

void WapsConnect::resetForTesting()
{
    // Both ids are cleared. The shared object and its connections stay as they are.
    state() = State();
}
