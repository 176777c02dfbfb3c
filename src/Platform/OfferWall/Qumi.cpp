/*
 * Simulates the Qumi library. startWithAppId sets a process-wide started flag. Each QumiOfferWall
 * records its calls, presents its wall through OfferWallPresenting and reads the account's points
 * from OfferWallServer. All delegate answers go through OfferWallDelivery::toDelegateOf.
 * checkPoints and awardPoints share answerWithRemainingPoints and differ only in which delegate
 * methods answer. A credited offer becomes a new-points report only while automatic fetching is
 * on.
 */
#include "Platform/OfferWall/Qumi.h"

#include "General/Localized.h"
#include "General/NetworkTable.h"
#include "Platform/OfferWall/OfferWallCalls.h"
#include "Platform/OfferWall/OfferWallView.h"

namespace {

constexpr int kNetwork = Network::Qumi;

bool& started()
{
    // A function-local static shared by every wall until resetForTesting clears it.
    static bool value = false;
    return value;
}

OfferWallError noAnswer()
{
    return OfferWallError{-1, localized("无法连接积分服务器")};
}

} // namespace

void QumiConnect::startWithAppId(const QString& appId, const QString& secretKey, const QString& appChannel)
{
    OfferWallCalls::record(kNetwork, "QumiConnect::startWithAppId",
                           {OfferWallCalls::text(appId), OfferWallCalls::text(secretKey), OfferWallCalls::text(appChannel)});
    // Being started needs both a non-empty id and a non-empty secret; the channel is only
    // recorded. A later call with an empty id or secret turns the flag back off.
    started() = !appId.isEmpty() && !secretKey.isEmpty();
}

bool QumiConnect::isStarted()
{
    return started();
}

QumiOfferWall::QumiOfferWall(const QString& pointUserId, QObject* parent)
    : QObject(parent)
    , m_pointUserId(pointUserId)
{
    OfferWallCalls::record(kNetwork, "QumiOfferWall", {OfferWallCalls::text(pointUserId)});
}

void QumiOfferWall::setDelegate(QumiOfferWallDelegate* delegate)
{
    OfferWallCalls::record(kNetwork, "QumiOfferWall::setDelegate", {OfferWallCalls::object(delegate)});
    m_delegate.set(delegate);
}

void QumiOfferWall::setRootViewController(ViewController* controller)
{
    OfferWallCalls::record(kNetwork, "QumiOfferWall::setRootViewController", {OfferWallCalls::object(controller)});
    // Held through QPointer: once the root screen is destroyed, it reads as null and presenting
    // shows nothing.
    m_root = controller;
}

void QumiOfferWall::setHiddenStatusBar(bool hidden)
{
    // The flag is only recorded; nothing else in the simulation reads it.
    OfferWallCalls::record(kNetwork, "QumiOfferWall::setHiddenStatusBar", {hidden});
}

void QumiOfferWall::setAutoGetPoints(bool automatic)
{
    OfferWallCalls::record(kNetwork, "QumiOfferWall::setAutoGetPoints", {automatic});
    m_autoGetPoints = automatic;
}

void QumiOfferWall::presentQumiOfferWall()
{
    OfferWallCalls::record(kNetwork, "QumiOfferWall::presentQumiOfferWall");
    // started() decides whether the wall shows offers. This object is the context, so credit and
    // dismissal reports stop once it is destroyed.
    const OfferWallScreen* wall = OfferWallPresenting::presentNewWall(
        m_root, kNetwork, m_pointUserId, started(), this,
        [this](const OfferWallOffer& offer, std::int32_t) {
            // The network's server now holds the new points; the library fetches them by itself
            // only when automatic fetching is on.
            if (m_autoGetPoints) {
                // Reports the offer's points, not the balance the server returned.
                reportNewPoints(offer.points);
            }
        },
        [this] { OfferWallDelivery::toDelegateOf(this, [this](QumiOfferWallDelegate* d) { d->qumiOfferWallDidDismiss(this); }); });
    // The present report is sent only when a screen was there to show the wall over. Without a
    // root screen, the delegate hears nothing at all.
    if (wall) {
        OfferWallDelivery::toDelegateOf(this, [this](QumiOfferWallDelegate* d) { d->qumiOfferWallDidPresent(this); });
    }
}

void QumiOfferWall::checkPoints()
{
    OfferWallCalls::record(kNetwork, "QumiOfferWall::checkPoints");
    // The two member pointers choose which delegate methods receive the answer, the success one or
    // the failure one.
    answerWithRemainingPoints(&QumiOfferWallDelegate::qumiDidCheckPoints, &QumiOfferWallDelegate::qumiDidFailToCheckPoints);
}

void QumiOfferWall::awardPoints(int points)
{
    OfferWallCalls::record(kNetwork, "QumiOfferWall::awardPoints", {points});
    // The offers' points were credited to the account when they were completed; the addition
    // confirms them and answers with what the account holds now.
    answerWithRemainingPoints(&QumiOfferWallDelegate::qumiDidAwardPoints, &QumiOfferWallDelegate::qumiDidFailToAwardPoints);
}

void QumiOfferWall::answerWithRemainingPoints(void (QumiOfferWallDelegate::*answered)(QumiOfferWall*, int),
                                              void (QumiOfferWallDelegate::*failed)(QumiOfferWall*, const OfferWallError&))
{
    // A balance of 120 calls answered(this, 120). No server, a failed request or a rejected answer
    // calls failed with noAnswer's error. awardPoints' points are recorded but never sent.
    OfferWallServer::queryBalance(kNetwork, m_pointUserId, this, [this, answered, failed](std::optional<std::int32_t> balance) {
        OfferWallDelivery::toDelegateOf(this, [this, balance, answered, failed](QumiOfferWallDelegate* d) {
            if (balance) {
                (d->*answered)(this, *balance);
            } else {
                (d->*failed)(this, noAnswer());
            }
        });
    });
}

void QumiOfferWall::simulateNewPoints(int points)
{
    // Takes the same path as a credited offer, but does not check m_autoGetPoints.
    reportNewPoints(points);
}

void QumiOfferWall::simulateFetchFailure()
{
    // Delivered the same way as every real answer, so tests see the same threading.
    OfferWallDelivery::toDelegateOf(this, [this](QumiOfferWallDelegate* d) { d->qumiDidFailToFetchPoints(this, noAnswer()); });
}

void QumiOfferWall::reportNewPoints(int points)
{
    OfferWallDelivery::toDelegateOf(this, [this, points](QumiOfferWallDelegate* d) { d->qumiDidReceiveNewPoints(this, points); });
}

void QumiConnect::resetForTesting()
{
    // Only the started flag is reset; existing walls keep their delegate, root screen and
    // settings.
    started() = false;
}
