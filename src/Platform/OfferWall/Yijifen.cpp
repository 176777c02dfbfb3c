/*
 * Simulates this network's settings, start-up and wall. Five setters record their call and store
 * the value in one process-wide State, and `fetchInitialData` marks that State as fetched. A view
 * controller takes the user's identity and whether the library is configured from that State when
 * it is built. On load it reports an opening status to its delegate on a later event-loop turn. A
 * test status kept in the same State can replace the computed status until the State is reset.
 */
#include "Platform/OfferWall/Yijifen.h"

#include "General/NetworkTable.h"
#include "Platform/OfferWall/OfferWallCalls.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

constexpr int kNetwork = Network::Yijifen;

struct State
{
    QString appId;
    QString devId;
    QString appKey;
    QString channel;
    QString coopInfo;
    bool initialDataFetched = false;
    // When set, every following opening reports this value instead of the computed one.
    std::optional<int> testOpeningStatus;
};

State& state()
{
    static State s;
    return s;
}

// Both conditions are needed: a set key without `fetchInitialData`, or `fetchInitialData` with an
// empty key, gives false.
bool isConfigured()
{
    return !state().appKey.isEmpty() && state().initialDataFetched;
}

} // namespace

void YijifenUserSettings::setAppId(const QString& appId)
{
    OfferWallCalls::record(kNetwork, "YijifenUserSettings::setAppId", {OfferWallCalls::text(appId)});
    state().appId = appId;
}

void YijifenUserSettings::setDevId(const QString& devId)
{
    OfferWallCalls::record(kNetwork, "YijifenUserSettings::setDevId", {OfferWallCalls::text(devId)});
    state().devId = devId;
}

void YijifenUserSettings::setAppKey(const QString& appKey)
{
    OfferWallCalls::record(kNetwork, "YijifenUserSettings::setAppKey", {OfferWallCalls::text(appKey)});
    state().appKey = appKey;
}

void YijifenUserSettings::setChannel(const QString& channel)
{
    OfferWallCalls::record(kNetwork, "YijifenUserSettings::setChannel", {OfferWallCalls::text(channel)});
    state().channel = channel;
}

void YijifenUserSettings::setCoopInfo(const QString& coopInfo)
{
    OfferWallCalls::record(kNetwork, "YijifenUserSettings::setCoopInfo", {OfferWallCalls::text(coopInfo)});
    state().coopInfo = coopInfo;
}

QString YijifenUserSettings::appKey()
{
    return state().appKey;
}

QString YijifenUserSettings::coopInfo()
{
    return state().coopInfo;
}

YijifenStartup::YijifenStartup()
{
    OfferWallCalls::record(kNetwork, "YijifenStartup");
}

void YijifenStartup::fetchInitialData()
{
    OfferWallCalls::record(kNetwork, "YijifenStartup::fetchInitialData");
    state().initialDataFetched = true;
}

// The configured flag passed to the screen is computed once here, so later settings do not change
// it.
YijifenOfferWallViewController::YijifenOfferWallViewController(QObject* parent)
    : OfferWallScreen(kNetwork, state().coopInfo, isConfigured(), parent)
{
    OfferWallCalls::record(kNetwork, "YijifenOfferWallViewController");
    setCreditedHandler(QCoreApplication::instance(), {});
    connect(this, &OfferWallScreen::wallClosed, this, [this] {
        OfferWallDelivery::toDelegateOf(this, [this](YijifenOfferWallDelegate* d) { d->yijifenOfferWallDidClose(this); });
    });
}

void YijifenOfferWallViewController::setDelegate(YijifenOfferWallDelegate* delegate)
{
    OfferWallCalls::record(kNetwork, "YijifenOfferWallViewController::setDelegate", {OfferWallCalls::object(delegate)});
    m_delegate.set(delegate);
}

void YijifenOfferWallViewController::setOpeningStatusForTesting(std::optional<int> status)
{
    state().testOpeningStatus = status;
}

// The report is deferred with this controller as context, so it arrives after the load returns and
// is dropped if the controller is destroyed first.
void YijifenOfferWallViewController::viewDidLoad()
{
    // The opening is reported once the wall has asked its server for the offers.
    QTimer::singleShot(0, this, [this] {
        // `isConfigured()` is evaluated when the timer fires, not at construction. For example,
        // with no test status, key "k" and data fetched the status is 1; with an empty key it is
        // 0; with a test status of 3 it is 3 whatever the settings.
        const int status = state().testOpeningStatus.value_or(isConfigured() ? kStatusOpened : kStatusNotConfigured);
        // The status is captured by value, so the delegate gets the value computed at this moment.
        OfferWallDelivery::toDelegateOf(this, [this, status](YijifenOfferWallDelegate* d) { d->yijifenOfferWallDidOpen(this, status); });
    });
}

void YijifenUserSettings::resetForTesting()
{
    // This also clears the test opening status, because that status is part of the same State.
    state() = State();
}
