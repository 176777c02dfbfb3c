/*
 * Keeps the ids, the user parameter and the callback receiver in one static State. Every callback
 * therefore goes to the receiver passed to the latest showAppOffers. callReceiver routes each
 * callback through the receiver's weak reference, running it on the main thread and dropping it if
 * the receiver has been destroyed. Each show reports either did-show or did-fail-to-show; the
 * dismissal of a presented wall reports did-close.
 */
#include "Platform/OfferWall/MiDi.h"

#include "General/NetworkTable.h"
#include "Platform/OfferWall/OfferWallCalls.h"
#include "Platform/OfferWall/OfferWallView.h"

#include <QCoreApplication>

namespace {

constexpr int kNetwork = Network::MiDi;

struct State
{
    QString appId;
    QString appPassword;
    QString userParam;
    OfferWallDelegateRef<MiDiAdWallDelegate> receiver;
};

State& state()
{
    static State s;
    return s;
}

void callReceiver(std::function<void(MiDiAdWallDelegate*)> call)
{
    // deliver captures the reference by address, which holds only because the State is static and
    // outlives every queued call.
    state().receiver.deliver(std::move(call));
}

} // namespace

void MiDi::setId(const QString& appId, const QString& appPassword)
{
    OfferWallCalls::record(kNetwork, "MiDi::setId", {OfferWallCalls::text(appId), OfferWallCalls::text(appPassword)});
    state().appId = appId;
    state().appPassword = appPassword;
}

void MiDi::setUserParam(const QString& userParam)
{
    OfferWallCalls::record(kNetwork, "MiDi::setUserParam", {OfferWallCalls::text(userParam)});
    state().userParam = userParam;
}

void MiDi::showAppOffers(ViewController* presenter, MiDiAdWallDelegate* receiver)
{
    OfferWallCalls::record(kNetwork, "MiDi::showAppOffers", {OfferWallCalls::object(presenter), OfferWallCalls::object(receiver)});
    // The close callback reads the receiver when it runs, so a later showAppOffers before this
    // wall closes redirects its did-close to the newer receiver.
    state().receiver.set(receiver);
    // Registered with empty ids, the library still shows its wall, one without offers.
    const bool configured = !state().appId.isEmpty() && !state().appPassword.isEmpty();
    const OfferWallScreen* wall = OfferWallPresenting::presentNewWall(
        presenter, kNetwork, state().userParam, configured, QCoreApplication::instance(), {},
        [] { callReceiver([](MiDiAdWallDelegate* r) { r->miDiAdWallDidClose(); }); });
    if (wall) {
        callReceiver([](MiDiAdWallDelegate* r) { r->miDiAdWallDidShow(); });
    } else {
        // A null wall means no screen could be presented; the receiver gets the shared no-screen
        // error.
        callReceiver([](MiDiAdWallDelegate* r) { r->miDiAdWallDidFailToShow(OfferWallPresenting::noScreenError()); });
    }
}

void MiDi::resetForTesting()
{
    // Replacing the State also empties the receiver reference, so callbacks still queued find no
    // receiver and do nothing.
    state() = State();
}
