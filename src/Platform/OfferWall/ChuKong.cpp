/*
 * Simulates a library with a start call, a user-info setting and one shared wall zone. The zone's
 * loadWithRequest reports whether the placement id was non-empty, first after an event-loop pass
 * and then on the main thread. A successful load leaves the zone loaded until reset. showWithScale
 * presents a wall over the key window's top screen only once the zone is loaded, and close takes
 * that wall down. resetForTesting, a friend of the zone, clears both the zone and the file-local
 * state.
 */
#include "Platform/OfferWall/ChuKong.h"

#include "General/NetworkTable.h"
#include "Platform/OfferWall/OfferWallCalls.h"
#include "Platform/OfferWall/OfferWallDelivery.h"
#include "Platform/OfferWall/OfferWallView.h"
#include "Platform/UI/Window.h"

#include <QTimer>

namespace {

constexpr int kNetwork = Network::ChuKong;

struct State
{
    bool started = false;
    QString userInfo;
};

State& state()
{
    static State s;
    return s;
}

} // namespace

void ChuKongAd::startWithAppKey(const QString& appKey)
{
    OfferWallCalls::record(kNetwork, "ChuKongAd::startWithAppKey", {OfferWallCalls::text(appKey)});
    // An empty app key leaves the library not started.
    state().started = !appKey.isEmpty();
}

void ChuKongAd::setUserInfo(const QString& userInfo)
{
    OfferWallCalls::record(kNetwork, "ChuKongAd::setUserInfo", {OfferWallCalls::text(userInfo)});
    state().userInfo = userInfo;
}

ChuKongAdRequest::ChuKongAdRequest(const QString& placementId)
    : m_placementId(placementId)
{
    OfferWallCalls::record(kNetwork, "ChuKongAdRequest", {OfferWallCalls::text(placementId)});
}

ChuKongWallZone* ChuKongWallZone::shared()
{
    static ChuKongWallZone* zone = new ChuKongWallZone;
    return zone;
}

void ChuKongWallZone::setLoadFinishedCallback(LoadFinishedCallback callback)
{
    OfferWallCalls::record(kNetwork, "ChuKongWallZone::setLoadFinishedCallback", {bool(callback)});
    m_loadFinished = std::move(callback);
}

void ChuKongWallZone::loadWithRequest(const ChuKongAdRequest& request)
{
    OfferWallCalls::record(kNetwork, "ChuKongWallZone::loadWithRequest", {OfferWallCalls::text(request.placementId())});
    // Only whether the placement id is empty decides the outcome.
    const bool loaded = !request.placementId().isEmpty();
    QTimer::singleShot(0, this, [this, loaded] {
        // Sticky: a failed load after a good one leaves the zone loaded, though the callback still
        // receives false.
        m_loaded = m_loaded || loaded;
        // The callback is read at delivery time, so one set after the load call but before
        // delivery still receives the result.
        OfferWallDelivery::toMainThread([this, loaded] {
            if (m_loadFinished) {
                m_loadFinished(this, loaded);
            }
        });
    });
}

void ChuKongWallZone::showWithScale(double scale)
{
    OfferWallCalls::record(kNetwork, "ChuKongWallZone::showWithScale", {scale});
    // Does nothing before a load, or while a wall from this zone is still alive. The scale is only
    // recorded.
    if (!m_loaded || m_shown) {
        return;
    }
    // Kept in a QPointer, which becomes null when the screen is destroyed; a later show call is
    // then possible again.
    m_shown = OfferWallPresenting::presentNewWall(OfferWallPresenting::topViewController(Window::keyWindow()), kNetwork,
                                                  state().userInfo, true, this, {});
}

void ChuKongWallZone::close()
{
    OfferWallCalls::record(kNetwork, "ChuKongWallZone::close");
    if (m_shown) {
        // When no wall is shown, or it has been destroyed, this does nothing.
        m_shown->closeWall(false);
    }
}

void ChuKongAd::resetForTesting()
{
    ChuKongWallZone* zone = ChuKongWallZone::shared();
    zone->m_loadFinished = {};
    // The zone object itself stays alive; only its callback and loaded flag are cleared, along
    // with the file state.
    zone->m_loaded = false;
    state() = State();
}
