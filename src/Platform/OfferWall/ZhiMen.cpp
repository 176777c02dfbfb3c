/*
 * Simulates this network with one shared object. `startWithAppId` stores the app id and user, and
 * `enable` sets a flag and asks the server for the user's balance. `showOfferWall` presents a wall
 * that is configured only when both have happened. Every balance the code learns, at enable or
 * after a credited offer, passes through `postBalance` and `postPoints` and is emitted on the main
 * thread as the `pointsUpdated` signal, with the points as text.
 */
#include "Platform/OfferWall/ZhiMen.h"

#include "General/NetworkTable.h"
#include "Platform/OfferWall/OfferWallCalls.h"
#include "Platform/OfferWall/OfferWallView.h"

namespace {

constexpr int kNetwork = Network::ZhiMen;

struct State
{
    QString appId;
    QString userId;
    bool enabled = false;
};

State& state()
{
    static State s;
    return s;
}

void postPoints(const QString& pointText)
{
    OfferWallDelivery::toMainThread([pointText] {
        // The points go in the notification's object map and the user info stays empty.
        emit ZhiMenAd::shared()->pointsUpdated(OfferWallNotification{
            ZhiMenAd::kPointsUpdatedNotification, QVariantMap{{ZhiMenAd::kPointKey, pointText}}, {}});
    });
}

// An absent balance posts nothing; 120 posts "120".
void postBalance(std::optional<std::int32_t> balance)
{
    if (balance) {
        postPoints(QString::number(*balance));
    }
}

} // namespace

const QString ZhiMenAd::kPointsUpdatedNotification = QStringLiteral("ZhiMenPointsUpdatedNotification");
const QString ZhiMenAd::kPointKey = QStringLiteral("point");

ZhiMenAd* ZhiMenAd::shared()
{
    static ZhiMenAd* ad = new ZhiMenAd;
    return ad;
}

void ZhiMenAd::startWithAppId(const QString& appId, const QString& userId)
{
    OfferWallCalls::record(kNetwork, "ZhiMenAd::startWithAppId", {OfferWallCalls::text(appId), OfferWallCalls::text(userId)});
    state().appId = appId;
    state().userId = userId;
}

void ZhiMenAd::enable()
{
    OfferWallCalls::record(kNetwork, "ZhiMenAd::enable");
    state().enabled = true;
    // Calling `enable` before `startWithAppId` sets the flag but skips the balance query.
    if (!state().appId.isEmpty()) {
        OfferWallServer::queryBalance(kNetwork, state().userId, shared(), postBalance);
    }
}

void ZhiMenAd::showOfferWall(ViewController* presenter, bool animated)
{
    OfferWallCalls::record(kNetwork, "ZhiMenAd::showOfferWall", {OfferWallCalls::object(presenter), animated});
    // Checked on each call, so the order of `startWithAppId` and `enable` does not matter as long
    // as both precede this.
    const bool configured = !state().appId.isEmpty() && state().enabled;
    OfferWallPresenting::presentNewWall(presenter, kNetwork, state().userId, configured, shared(),
                                        [](const OfferWallOffer&, std::int32_t balance) { postBalance(balance); });
}

void ZhiMenAd::simulatePointsUpdated(const QString& pointText)
{
    // The text is posted as given, with no check that it is a number.
    postPoints(pointText);
}

void ZhiMenAd::resetForTesting()
{
    state() = State();
}
