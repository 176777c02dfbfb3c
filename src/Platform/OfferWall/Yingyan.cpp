/*
 * Simulates this network through one controller per wall, holding the app id, the user's identity
 * and a root controller. `prepareWall` reports readiness and a message to the delegate on a later
 * event-loop turn. `showWall` presents at most one wall at a time over the root and forwards its
 * closing. A process-wide test status can override readiness for every controller until
 * `resetForTesting`.
 */
#include "Platform/OfferWall/Yingyan.h"

#include "General/Localized.h"
#include "General/NetworkTable.h"
#include "Platform/OfferWall/OfferWallCalls.h"
#include "Platform/OfferWall/OfferWallView.h"

#include <QTimer>

namespace {

constexpr int kNetwork = Network::Yingyan;

// Shared by all controllers, not kept per instance.
std::optional<bool>& testPrepareStatus()
{
    static std::optional<bool> status;
    return status;
}

} // namespace

YingyanWallController::YingyanWallController(const QString& appId, const QString& userId, ViewController* rootController,
                                             QObject* parent)
    : QObject(parent)
    , m_appId(appId)
    , m_userId(userId)
    , m_root(rootController)
{
    OfferWallCalls::record(kNetwork, "YingyanWallController",
                           {OfferWallCalls::text(appId), OfferWallCalls::text(userId), OfferWallCalls::object(rootController)});
}

void YingyanWallController::setDelegate(YingyanWallDelegate* delegate)
{
    OfferWallCalls::record(kNetwork, "YingyanWallController::setDelegate", {OfferWallCalls::object(delegate)});
    m_delegate.set(delegate);
}

void YingyanWallController::prepareWall()
{
    OfferWallCalls::record(kNetwork, "YingyanWallController::prepareWall");
    // Deferred with this controller as context, so the status arrives after `prepareWall` returns
    // and is never delivered once the controller is gone.
    QTimer::singleShot(0, this, [this] {
        // For example, an empty app id with no test status gives not ready, while a test status of
        // true gives ready even with an empty app id. The message is one of the two localized
        // texts, chosen by `ready`.
        const bool ready = testPrepareStatus().value_or(!m_appId.isEmpty());
        simulateStatus(ready, ready ? localized("积分墙已准备好") : localized("积分墙未配置"));
    });
}

void YingyanWallController::showWall()
{
    OfferWallCalls::record(kNetwork, "YingyanWallController::showWall");
    // `m_shown` is a QPointer, so it becomes null when the presented screen is destroyed; until
    // then repeated calls are only recorded.
    if (m_shown) {
        return;
    }
    // Here "configured" means only that the app id is non-empty.
    m_shown = OfferWallPresenting::presentNewWall(m_root, kNetwork, m_userId, !m_appId.isEmpty(), this, {}, [this] {
        OfferWallDelivery::toDelegateOf(this, [this](YingyanWallDelegate* d) { d->yingyanWallDidClose(this); });
    });
}

void YingyanWallController::setPrepareStatusForTesting(std::optional<bool> ready)
{
    testPrepareStatus() = ready;
}

void YingyanWallController::simulateStatus(bool ready, const QString& message)
{
    OfferWallDelivery::toDelegateOf(this, [this, ready, message](YingyanWallDelegate* d) {
        d->yingyanWallDidChangeStatus(this, ready, message);
    });
}

void YingyanWallController::resetForTesting()
{
    testPrepareStatus().reset();
}
