/*
 * Simulates a library that begins with an app key and shows its wall inside a host widget the
 * caller owns. showAdWall stores the receiver and, one event-loop pass later, either reports not
 * available or builds an OfferWallView that fills the host. In the second case it reports
 * will-appear, ready and did-appear, and a close request later reports will-disappear, closed and
 * did-disappear. The analytics start flag shares the file-local State, so resetting the wall
 * clears it too. A one-shot atomic flag makes the next show fail.
 */
#include "Platform/OfferWall/Dianru.h"

#include "General/NetworkTable.h"
#include "Platform/OfferWall/OfferWallCalls.h"
#include "Platform/OfferWall/OfferWallDelivery.h"
#include "Platform/OfferWall/OfferWallView.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <atomic>

namespace {

constexpr int kNetwork = Network::Dianru;

struct State
{
    QString appKey;
    QString userId;
    bool begun = false;
    bool analyticsStarted = false;
    OfferWallDelegateRef<DianruAdWallDelegate> receiver;
};

State& state()
{
    static State s;
    return s;
}

// The exchange below consumes this flag, so only one show is turned away by it.
std::atomic_bool nextShowUnavailable{false};

// Every callback takes a member pointer and shares one delivery path, which picks the receiver
// current at delivery time.
void callReceiver(void (DianruAdWallDelegate::*callback)())
{
    state().receiver.deliver([callback](DianruAdWallDelegate* receiver) { (receiver->*callback)(); });
}

} // namespace

void DianruAdWall::beginWithAppKey(const QString& appKey, const QString& channel, const QString& userId)
{
    OfferWallCalls::record(kNetwork, "DianruAdWall::beginWithAppKey",
                           {OfferWallCalls::text(appKey), OfferWallCalls::text(channel), OfferWallCalls::text(userId)});
    state().appKey = appKey;
    state().userId = userId;
    // An empty app key leaves the library not begun, and every later show then reports not
    // available.
    state().begun = !appKey.isEmpty();
}

void DianruAdWall::showAdWall(bool animated, QWidget* hostView, DianruAdWallDelegate* receiver)
{
    OfferWallCalls::record(kNetwork, "DianruAdWall::showAdWall", {animated, OfferWallCalls::object(hostView), OfferWallCalls::object(receiver)});
    // The receiver is replaced before any check, so even a show that fails reports to this
    // receiver.
    state().receiver.set(receiver);
    // A QPointer, so a host destroyed before the timer fires counts as missing.
    const QPointer<QWidget> host(hostView);
    // The wall is prepared in the background and reported later, as a real library does.
    QTimer::singleShot(0, QCoreApplication::instance(), [host] {
        // The exchange runs only when begun and host are both fine, so the one-shot flag survives
        // shows that fail for other reasons. Example: not begun with the flag set reports not
        // available, and the flag stays set for the next show.
        if (!state().begun || !host || nextShowUnavailable.exchange(false)) {
            callReceiver(&DianruAdWallDelegate::dianruAdWallNotAvailable);
            return;
        }
        // Parented to the host widget.
        auto* wall = new OfferWallView(kNetwork, state().userId, true, host);
        wall->setFillsParent(true);
        // An empty handler: credited offers produce no receiver callback in this library.
        wall->setCreditedHandler(QCoreApplication::instance(), {});
        wall->show();
        QObject::connect(wall, &OfferWallView::closeRequested, QCoreApplication::instance(), [] {
            callReceiver(&DianruAdWallDelegate::dianruAdWallWillDisappear);
            callReceiver(&DianruAdWallDelegate::dianruAdWallClosed);
            callReceiver(&DianruAdWallDelegate::dianruAdWallDidDisappear);
        });
        callReceiver(&DianruAdWallDelegate::dianruAdWallWillAppear);
        callReceiver(&DianruAdWallDelegate::dianruAdWallReady);
        callReceiver(&DianruAdWallDelegate::dianruAdWallDidAppear);
    });
}

void DianruAdWall::setNextShowUnavailableForTesting(bool unavailable)
{
    nextShowUnavailable = unavailable;
}

void DianruAdWall::simulateCallback(void (DianruAdWallDelegate::*callback)())
{
    callReceiver(callback);
}

void DianruAnalytics::start()
{
    OfferWallCalls::record(OfferWallCalls::kAnalytics, "DianruAnalytics::start");
    // Recorded under the analytics id rather than under this network.
    state().analyticsStarted = true;
}

bool DianruAnalytics::isStarted()
{
    return state().analyticsStarted;
}

void DianruAdWall::resetForTesting()
{
    state() = State();
    nextShowUnavailable = false;
}
