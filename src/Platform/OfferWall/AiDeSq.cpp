/*
 * Simulates the AiDeSq wall controller. Every public call is first logged through OfferWallCalls
 * under kNetwork together with its arguments. presentOfferWall shows a shared wall screen and
 * reports the outcome to the delegate. The delegate is held in an OfferWallDelegateRef and is
 * reached only through OfferWallDelivery.
 */
#include "Platform/OfferWall/AiDeSq.h"

#include "General/NetworkTable.h"
#include "Platform/OfferWall/OfferWallCalls.h"
#include "Platform/OfferWall/OfferWallView.h"

namespace {
constexpr int kNetwork = Network::AiDeSq;
}

AiDeSqOfferWallController::AiDeSqOfferWallController(const QString& publisherId, const QString& userId, QObject* parent)
    : QObject(parent)
    , m_publisherId(publisherId)
    , m_userId(userId)
{
    OfferWallCalls::record(kNetwork, "AiDeSqOfferWallController", {OfferWallCalls::text(publisherId), OfferWallCalls::text(userId)});
}

void AiDeSqOfferWallController::setDisableStoreKit(bool disable)
{
    OfferWallCalls::record(kNetwork, "AiDeSqOfferWallController::setDisableStoreKit", {disable});
}

void AiDeSqOfferWallController::setDelegate(AiDeSqOfferWallDelegate* delegate)
{
    OfferWallCalls::record(kNetwork, "AiDeSqOfferWallController::setDelegate", {OfferWallCalls::object(delegate)});
    m_delegate.set(delegate);
}

void AiDeSqOfferWallController::presentOfferWall(ViewController* presenter)
{
    OfferWallCalls::record(kNetwork, "AiDeSqOfferWallController::presentOfferWall", {OfferWallCalls::object(presenter)});
    // The trailing lambda sends the dismiss callback. It captures this, so the controller has to
    // outlive any call to it.
    const OfferWallScreen* wall = OfferWallPresenting::presentNewWall(
        presenter, kNetwork, m_userId, !m_publisherId.isEmpty(), this, {}, [this] {
            OfferWallDelivery::toDelegateOf(this, [this](AiDeSqOfferWallDelegate* d) { d->aiDeSqOfferWallDidDismiss(this); });
        });
    // A null wall means no screen could be shown. The delegate then gets the failure with
    // noScreenError() instead of the present callback.
    if (wall) {
        OfferWallDelivery::toDelegateOf(this, [this](AiDeSqOfferWallDelegate* d) { d->aiDeSqOfferWallDidPresent(this); });
    } else {
        OfferWallDelivery::toDelegateOf(this, [this](AiDeSqOfferWallDelegate* d) {
            d->aiDeSqOfferWallDidFailToPresent(this, OfferWallPresenting::noScreenError());
        });
    }
}
