/*
 * Simulates a wall manager that keeps a publisher id, a user id and a delegate reference.
 * presentOfferWall reports the start of loading, then presents a wall that counts as configured
 * only when the publisher id is non-empty. It then reports a finished load, or, when no wall could
 * be presented, a failed load with the presenting layer's no-screen error. Closing the wall
 * reports a close, and every report goes through OfferWallDelivery with this manager as its
 * argument.
 */
#include "Platform/OfferWall/Domen.h"

#include "General/NetworkTable.h"
#include "Platform/OfferWall/OfferWallCalls.h"
#include "Platform/OfferWall/OfferWallView.h"

namespace {
constexpr int kNetwork = Network::Domen;
}

DomenOfferWallManager::DomenOfferWallManager(const QString& publisherId, const QString& userId, QObject* parent)
    : QObject(parent)
    , m_publisherId(publisherId)
    , m_userId(userId)
{
    OfferWallCalls::record(kNetwork, "DomenOfferWallManager", {OfferWallCalls::text(publisherId), OfferWallCalls::text(userId)});
}

void DomenOfferWallManager::setDelegate(DomenOfferWallManagerDelegate* delegate)
{
    OfferWallCalls::record(kNetwork, "DomenOfferWallManager::setDelegate", {OfferWallCalls::object(delegate)});
    m_delegate.set(delegate);
}

void DomenOfferWallManager::setDisableStoreKit(bool disable)
{
    // Only recorded; the flag changes nothing.
    OfferWallCalls::record(kNetwork, "DomenOfferWallManager::setDisableStoreKit", {disable});
}

void DomenOfferWallManager::presentOfferWall(ViewController* controller, int type)
{
    // type is only recorded; it does not change the wall presented.
    OfferWallCalls::record(kNetwork, "DomenOfferWallManager::presentOfferWall", {OfferWallCalls::object(controller), type});
    // The start of loading is requested before presenting, ahead of the finish or fail report.
    OfferWallDelivery::toDelegateOf(this, [this](DomenOfferWallManagerDelegate* d) { d->domenOfferWallDidStartLoad(this); });
    const OfferWallScreen* wall = OfferWallPresenting::presentNewWall(
        controller, kNetwork, m_userId, !m_publisherId.isEmpty(), this, {}, [this] {
            OfferWallDelivery::toDelegateOf(this, [this](DomenOfferWallManagerDelegate* d) { d->domenOfferWallDidClose(this); });
        });
    // A null result means no wall was presented, and that becomes the failure report below.
    if (wall) {
        OfferWallDelivery::toDelegateOf(this, [this](DomenOfferWallManagerDelegate* d) { d->domenOfferWallDidFinishLoad(this); });
    } else {
        OfferWallDelivery::toDelegateOf(this, [this](DomenOfferWallManagerDelegate* d) {
            d->domenOfferWallDidFailLoad(this, OfferWallPresenting::noScreenError());
        });
    }
}
