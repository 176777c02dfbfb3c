/*
 * Implements the Juhe wall object. Every public call is first recorded in the shared call log, and
 * setters store their values. showWithNavigationController builds an OfferWallScreen, pushes it,
 * and reports show, close and score events to the delegate through OfferWallDelivery. All scores
 * reach the delegate by one path, deliverScore, whether they come from a credited offer, the
 * balance query after the wall loads, or the test seam. The delegate's log-mode and test-mode
 * answers are read again on every show.
 */
#include "Platform/OfferWall/Juhe.h"

#include "General/NetworkTable.h"
#include "Platform/OfferWall/OfferWallCalls.h"
#include "Platform/OfferWall/OfferWallView.h"
#include "Platform/UI/NavigationController.h"

namespace {
constexpr int kNetwork = Network::Juhe;
}

JuheRtbAdWall::JuheRtbAdWall(const QString& appId, const QString& secretKey, JuheRtbAdWallDelegate* delegate, QObject* parent)
    : QObject(parent)
    , m_appId(appId)
    , m_secretKey(secretKey)
{
    OfferWallCalls::record(kNetwork, "JuheRtbAdWall",
                           {OfferWallCalls::text(appId), OfferWallCalls::text(secretKey), OfferWallCalls::object(delegate)});
    m_delegate.set(delegate);
}

void JuheRtbAdWall::setDeveloperUserId(const QString& userId)
{
    OfferWallCalls::record(kNetwork, "JuheRtbAdWall::setDeveloperUserId", {OfferWallCalls::text(userId)});
    m_userId = userId;
}

void JuheRtbAdWall::setColorScheme(int scheme)
{
    OfferWallCalls::record(kNetwork, "JuheRtbAdWall::setColorScheme", {scheme});
    m_colorScheme = scheme;
}

void JuheRtbAdWall::showWithNavigationController(NavigationController* navigation)
{
    OfferWallCalls::record(kNetwork, "JuheRtbAdWall::showWithNavigationController", {OfferWallCalls::object(navigation)});
    // A null navigation controller ends the call once it is recorded: no screen and no delegate
    // callbacks, and the log and test modes keep their previous answers.
    if (!navigation) {
        return;
    }
    if (JuheRtbAdWallDelegate* d = delegate()) {
        m_logMode = d->juheRtbAdWallLogMode(this);
        m_testMode = d->juheRtbAdWallTestMode(this);
    }
    // Both the app id and the secret must be non-empty; otherwise the screen is built unconfigured
    // and no balance is queried below.
    const bool configured = !m_appId.isEmpty() && !m_secretKey.isEmpty();
    auto* wall = new OfferWallScreen(kNetwork, m_userId, configured);
    wall->setHidesBottomBarWhenPushed(true);
    // Each credited offer delivers the balance that came with it as the score, with the offer's
    // title as the only finished task.
    wall->setCreditedHandler(this, [this](const OfferWallOffer& offer, std::int32_t balance) {
        deliverScore(balance, {offer.title});
    });
    connect(wall, &OfferWallScreen::wallClosed, this, [this] {
        OfferWallDelivery::toDelegateOf(this, [this](JuheRtbAdWallDelegate* d) { d->juheRtbAdWallDidClose(this); });
    });
    navigation->pushViewController(wall, true);
    // Did-show is issued before the balance query starts, so the delegate hears of the wall before
    // any score from this load.
    OfferWallDelivery::toDelegateOf(this, [this](JuheRtbAdWallDelegate* d) { d->juheRtbAdWallDidShow(this); });
    if (configured) {
        // The loaded wall brings the user's score with it.
        OfferWallServer::queryBalance(kNetwork, m_userId, this, [this](std::optional<std::int32_t> balance) {
            // An empty optional means the query failed; nothing is delivered, and the delegate
            // gets no score for this load.
            if (balance) {
                deliverScore(*balance, {});
            }
        });
    }
}

void JuheRtbAdWall::simulateScore(int points, const QStringList& finishedTasks)
{
    deliverScore(points, finishedTasks);
}

void JuheRtbAdWall::deliverScore(int points, const QStringList& finishedTasks)
{
    // Points and task names are captured by value because the delivery may be queued to the main
    // thread and run after this call returns.
    OfferWallDelivery::toDelegateOf(this, [this, points, finishedTasks](JuheRtbAdWallDelegate* d) {
        d->juheRtbAdWallDidReceiveScore(this, JuheScore(points), finishedTasks);
    });
}
