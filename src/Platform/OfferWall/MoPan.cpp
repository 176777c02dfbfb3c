/*
 * Implements the MoPan wall object. The setters store a delegate, a root screen and a user id.
 * showAppOffers presents a wall over that root screen and reports show or failure, and later
 * close, to the delegate through OfferWallDelivery. Each report is dropped if this object or its
 * delegate is gone by then.
 */
#include "Platform/OfferWall/MoPan.h"

#include "General/NetworkTable.h"
#include "Platform/OfferWall/OfferWallCalls.h"
#include "Platform/OfferWall/OfferWallView.h"

namespace {
constexpr int kNetwork = Network::MoPan;
}

MoPanAdWall::MoPanAdWall(const QString& appId, const QString& appSecret, QObject* parent)
    : QObject(parent)
    , m_appId(appId)
    , m_appSecret(appSecret)
{
    OfferWallCalls::record(kNetwork, "MoPanAdWall", {OfferWallCalls::text(appId), OfferWallCalls::text(appSecret)});
}

void MoPanAdWall::setDelegate(MoPanAdWallDelegate* delegate)
{
    OfferWallCalls::record(kNetwork, "MoPanAdWall::setDelegate", {OfferWallCalls::object(delegate)});
    m_delegate.set(delegate);
}

void MoPanAdWall::setRootViewController(ViewController* controller)
{
    OfferWallCalls::record(kNetwork, "MoPanAdWall::setRootViewController", {OfferWallCalls::object(controller)});
    // Held through a QPointer, so a destroyed root screen reads as null instead of dangling.
    m_root = controller;
}

void MoPanAdWall::setCustomUserId(const QString& userId)
{
    OfferWallCalls::record(kNetwork, "MoPanAdWall::setCustomUserId", {OfferWallCalls::text(userId)});
    m_userId = userId;
}

void MoPanAdWall::showAppOffers()
{
    OfferWallCalls::record(kNetwork, "MoPanAdWall::showAppOffers");
    // Without both the app id and the secret the wall is still presented, just unconfigured.
    const bool configured = !m_appId.isEmpty() && !m_appSecret.isEmpty();
    // The wall is parented to this object, and its dismiss callback reports did-close through the
    // same guarded delivery.
    const OfferWallScreen* wall = OfferWallPresenting::presentNewWall(m_root, kNetwork, m_userId, configured, this, {}, [this] {
        OfferWallDelivery::toDelegateOf(this, [this](MoPanAdWallDelegate* d) { d->moPanAdWallDidClose(this); });
    });
    // Exactly one of did-show or did-fail-to-show is reported per call.
    if (wall) {
        OfferWallDelivery::toDelegateOf(this, [this](MoPanAdWallDelegate* d) { d->moPanAdWallDidShow(this); });
    } else {
        OfferWallDelivery::toDelegateOf(this, [this](MoPanAdWallDelegate* d) {
            d->moPanAdWallDidFailToShow(this, OfferWallPresenting::noScreenError());
        });
    }
}
