/*
 * Simulates a library driven by static calls over one file-local State holding an app id, a user
 * id and a delegate reference. requestOnlineWithAppId stores the ids and, one event-loop pass
 * later, sends the delegate either the parameters or a failure. showOfferWall presents a wall that
 * counts as configured only when the stored app id is non-empty, and reports when it closes. Every
 * delegate call goes through the state's reference, so it reaches whichever delegate is set at
 * delivery time.
 */
#include "Platform/OfferWall/DianLe.h"

#include "General/Localized.h"
#include "General/NetworkTable.h"
#include "Platform/OfferWall/OfferWallCalls.h"
#include "Platform/OfferWall/OfferWallView.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

constexpr int kNetwork = Network::DianLe;

struct State
{
    QString appId;
    QString userId;
    OfferWallDelegateRef<DianLeOfferWallDelegate> delegate;
};

State& state()
{
    static State s;
    return s;
}

void callDelegate(std::function<void(DianLeOfferWallDelegate*)> call)
{
    // All delivery goes through OfferWallDelegateRef::deliver; nothing here calls the delegate
    // directly.
    state().delegate.deliver(std::move(call));
}

} // namespace

void DianLeOfferWall::requestOnlineWithAppId(const QString& appId, const QString& userId)
{
    OfferWallCalls::record(kNetwork, "DianLeOfferWall::requestOnlineWithAppId", {OfferWallCalls::text(appId), OfferWallCalls::text(userId)});
    state().appId = appId;
    state().userId = userId;
    // The parameters come back from the network later, to whatever delegate is set by then.
    QTimer::singleShot(0, QCoreApplication::instance(), [appId] {
        if (appId.isEmpty()) {
            // The failure always carries error code -1.
            callDelegate([](DianLeOfferWallDelegate* d) { d->dianLeDidFailToReceiveParameters(OfferWallError{-1, localized("应用标识为空")}); });
        } else {
            // The parameter map holds only the app id, under the key "appId".
            callDelegate([appId](DianLeOfferWallDelegate* d) { d->dianLeDidReceiveParameters(QVariantMap{{QStringLiteral("appId"), appId}}); });
        }
    });
}

void DianLeOfferWall::setDelegate(DianLeOfferWallDelegate* delegate)
{
    OfferWallCalls::record(kNetwork, "DianLeOfferWall::setDelegate", {OfferWallCalls::object(delegate)});
    state().delegate.set(delegate);
}

DianLeOfferWallDelegate* DianLeOfferWall::delegate()
{
    return state().delegate.get();
}

void DianLeOfferWall::showOfferWall(ViewController* presenter)
{
    OfferWallCalls::record(kNetwork, "DianLeOfferWall::showOfferWall", {OfferWallCalls::object(presenter)});
    // Uses the ids from the last request. With no request made, the user id is empty and the wall
    // is unconfigured.
    OfferWallPresenting::presentNewWall(presenter, kNetwork, state().userId, !state().appId.isEmpty(),
                                        QCoreApplication::instance(), {},
                                        [] { callDelegate([](DianLeOfferWallDelegate* d) { d->dianLeOfferWallDidClose(); }); });
}

void DianLeOfferWall::resetForTesting()
{
    // Drops the delegate as well as both ids.
    state() = State();
}
