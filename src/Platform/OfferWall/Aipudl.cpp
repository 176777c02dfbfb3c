/*
 * Simulates a wall library whose calls are recorded through OfferWallCalls and whose shared
 * AipudlPowerWall singleton holds the one delegate. setUpWithSiteId stores the delegate on that
 * singleton. showFromViewController presents a wall and, on a later event-loop pass, delivers a
 * list result to that delegate: a test override if one is set, otherwise a text when a site key
 * was given, or an AipudlError when it was not. Dismissal is reported to the same delegate, and
 * the test seams share the file-local override slot with the show path.
 */
#include "Platform/OfferWall/Aipudl.h"

#include "General/Localized.h"
#include "General/NetworkTable.h"
#include "Platform/OfferWall/OfferWallCalls.h"
#include "Platform/OfferWall/OfferWallView.h"

#include <QTimer>

namespace {

constexpr int kNetwork = Network::Aipudl;

// A function-local static, so the override exists once and is created on first use. The setter,
// the reset and the delayed show delivery all read or write this same slot.
std::optional<QVariant>& testListResult()
{
    static std::optional<QVariant> result;
    return result;
}

QVariantList setUpArguments(const QString& siteId, const QString& siteKey, const QString& mediaId,
                            const QString& userIdentifier, bool sandbox)
{
    // Texts go through OfferWallCalls::text before recording, while sandbox goes in as a plain
    // bool. The five entries are always in this order: siteId, siteKey, mediaId, userIdentifier,
    // sandbox.
    return {OfferWallCalls::text(siteId), OfferWallCalls::text(siteKey), OfferWallCalls::text(mediaId),
            OfferWallCalls::text(userIdentifier), sandbox};
}

void deliverListResult(const QVariant& result)
{
    // Always targets the shared wall's delegate, so a delegate given at set-up receives the result
    // of any later show call.
    OfferWallDelivery::toDelegateOf(AipudlPowerWall::shared(),
                                    [result](AipudlPowerWallDelegate* d) { d->aipudlPowerWallListDidLoad(result); });
}

} // namespace

AipudlPowerWall* AipudlPowerWall::shared()
{
    static AipudlPowerWall* wall = new AipudlPowerWall;
    return wall;
}

AipudlPowerWall* AipudlPowerWall::setUpWithSiteId(const QString& siteId, const QString& siteKey, const QString& mediaId,
                                                  const QString& userIdentifier, bool sandbox,
                                                  AipudlPowerWallDelegate* delegate)
{
    QVariantList arguments = setUpArguments(siteId, siteKey, mediaId, userIdentifier, sandbox);
    // The delegate is appended after the five set-up entries, making a six-entry record. The show
    // call instead puts its presenter first.
    arguments.append(OfferWallCalls::object(delegate));
    OfferWallCalls::record(kNetwork, "AipudlPowerWall::setUpWithSiteId", arguments);
    // Replaces any earlier delegate, so the last set-up call wins.
    shared()->m_delegate.set(delegate);
    return shared();
}

void AipudlPowerWall::showFromViewController(ViewController* presenter, const QString& siteId, const QString& siteKey,
                                             const QString& mediaId, const QString& userIdentifier, bool sandbox)
{
    QVariantList arguments{OfferWallCalls::object(presenter)};
    arguments.append(setUpArguments(siteId, siteKey, mediaId, userIdentifier, sandbox));
    OfferWallCalls::record(kNetwork, "AipudlPowerWall::showFromViewController", arguments);

    // Only the site key decides this. An empty siteId or mediaId with a non-empty key still counts
    // as configured.
    const bool configured = !siteKey.isEmpty();
    AipudlPowerWall* wall = shared();
    const OfferWallScreen* screen = OfferWallPresenting::presentNewWall(
        presenter, kNetwork, userIdentifier, configured, wall, {}, [wall] {
            OfferWallDelivery::toDelegateOf(wall, [](AipudlPowerWallDelegate* d) { d->aipudlPowerWallDidDismiss(); });
        });
    // No screen means nothing was presented, so no list result is scheduled.
    if (!screen) {
        return;
    }
    // The zero-delay timer runs after this call returns, so the delegate hears of the load only
    // after the show. The configured flag is captured by value, so later calls don't change this
    // pending load.
    QTimer::singleShot(0, wall, [configured] {
        // An engaged override wins over both real outcomes, even when it holds a null QVariant.
        if (testListResult()) {
            deliverListResult(*testListResult());
        } else if (configured) {
            deliverListResult(localized("列表加载完成"));
        } else {
            // The unconfigured case always reports error code -1.
            deliverListResult(QVariant::fromValue(AipudlError(-1, localized("站点未配置"))));
        }
    });
}

void AipudlPowerWall::setListResultForTesting(std::optional<QVariant> result)
{
    // Passing std::nullopt restores the real outcomes for following loads.
    testListResult() = std::move(result);
}

void AipudlPowerWall::simulateListLoaded(const QVariant& result)
{
    // Delivers straight away through the same delegate path, without presenting any wall.
    deliverListResult(result);
}

void AipudlPowerWall::resetForTesting()
{
    // Clears the delegate and the override but keeps the singleton object alive.
    shared()->m_delegate.set(nullptr);
    testListResult().reset();
}
