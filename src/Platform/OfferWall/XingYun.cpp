/*
 * Simulates this network's configuration and wall. The static setters record each call and store
 * the key and user info in one process-wide State, `initialize()` marks that State as initialised,
 * and each view controller reads the State once, when it is constructed. A wall counts as
 * configured only if `initialize()` has run and the app key is non-empty, so both must happen
 * before the controller is built. Closing and loading are forwarded to the delegate through
 * `OfferWallDelivery`.
 */
#include "Platform/OfferWall/XingYun.h"

#include "General/NetworkTable.h"
#include "Platform/OfferWall/OfferWallCalls.h"

#include <QCoreApplication>

namespace {

constexpr int kNetwork = Network::XingYun;

// Shared by every call in the process; only `resetForTesting` clears it.
struct State
{
    QString appKey;
    QString userInfo;
    bool initialized = false;
};

State& state()
{
    static State s;
    return s;
}

} // namespace

void XingYunUserConfig::setAppKey(const QString& appKey)
{
    OfferWallCalls::record(kNetwork, "XingYunUserConfig::setAppKey", {OfferWallCalls::text(appKey)});
    state().appKey = appKey;
}

void XingYunUserConfig::setUserInfo(const QString& userInfo)
{
    OfferWallCalls::record(kNetwork, "XingYunUserConfig::setUserInfo", {OfferWallCalls::text(userInfo)});
    state().userInfo = userInfo;
}

QString XingYunUserConfig::appKey()
{
    return state().appKey;
}

QString XingYunUserConfig::userInfo()
{
    return state().userInfo;
}

XingYunStartup::XingYunStartup()
{
    OfferWallCalls::record(kNetwork, "XingYunStartup");
}

void XingYunStartup::initialize()
{
    OfferWallCalls::record(kNetwork, "XingYunStartup::initialize");
    state().initialized = true;
}

// The user info and the configured flag are fixed here. For example, `setAppKey("k")` then
// `initialize()` gives true, while an empty key gives false even after `initialize()`.
XingYunOfferWallViewController::XingYunOfferWallViewController(QObject* parent)
    : OfferWallScreen(kNetwork, state().userInfo, state().initialized && !state().appKey.isEmpty(), parent)
{
    OfferWallCalls::record(kNetwork, "XingYunOfferWallViewController");
    setCreditedHandler(QCoreApplication::instance(), {});
    // Each close of this screen reaches the delegate's `xingYunOfferWallDidClose` with this
    // controller.
    connect(this, &OfferWallScreen::wallClosed, this, [this] {
        OfferWallDelivery::toDelegateOf(this, [this](XingYunOfferWallDelegate* d) { d->xingYunOfferWallDidClose(this); });
    });
}

void XingYunOfferWallViewController::setDelegate(XingYunOfferWallDelegate* delegate)
{
    OfferWallCalls::record(kNetwork, "XingYunOfferWallViewController::setDelegate", {OfferWallCalls::object(delegate)});
    m_delegate.set(delegate);
}

void XingYunOfferWallViewController::viewDidLoad()
{
    OfferWallDelivery::toDelegateOf(this, [this](XingYunOfferWallDelegate* d) { d->xingYunOfferWallDidOpen(this); });
}

void XingYunUserConfig::resetForTesting()
{
    // Assigning a fresh State sets `initialized` back to false and empties both strings.
    state() = State();
}
