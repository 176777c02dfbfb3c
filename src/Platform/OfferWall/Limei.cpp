/*
 * Implements the Limei wall object, which loads its wall asynchronously and hands the delegate an
 * OfferWallView rather than showing a screen itself. loadAdWall queues finishLoad on the event
 * loop. finishLoad either reports a failure, or builds a new view, keeps it in a guarded pointer
 * and delivers it. Ownership of the view follows its parent: a view placed in a screen dies with
 * that screen. An unparented view is deleted by this object, either on close or when a newer load
 * replaces it.
 */
#include "Platform/OfferWall/Limei.h"

#include "General/Localized.h"
#include "General/NetworkTable.h"
#include "Platform/OfferWall/OfferWallCalls.h"
#include "Platform/OfferWall/OfferWallView.h"
#include "Platform/UI/ViewController.h"

#include <QTimer>

#include <atomic>

namespace {

constexpr int kNetwork = Network::Limei;
// Process-wide and one-shot: finishLoad consumes it with exchange, so only the next load of any
// wall object fails.
std::atomic_bool nextLoadFails{false};

} // namespace

const QString LimeiAdWall::kUserInfoAccountNameKey = QStringLiteral("accountname");

LimeiAdWall::LimeiAdWall(const QString& adUnitId, int adType, ViewController* rootViewController,
                         const QVariantMap& userInfo, QObject* parent)
    : QObject(parent)
    , m_adUnitId(adUnitId)
    , m_accountName(userInfo.value(kUserInfoAccountNameKey).toString())
{
    OfferWallCalls::record(kNetwork, "LimeiAdWall",
                           {OfferWallCalls::text(adUnitId), adType, OfferWallCalls::object(rootViewController), userInfo});
}

LimeiAdWall::~LimeiAdWall()
{
    // A wall view that nobody took is ours to delete; one that sits in a screen goes with it.
    if (m_wallView && !m_wallView->parentWidget()) {
        delete m_wallView.data();
    }
}

void LimeiAdWall::setDelegate(LimeiAdWallDelegate* delegate)
{
    OfferWallCalls::record(kNetwork, "LimeiAdWall::setDelegate", {OfferWallCalls::object(delegate)});
    m_delegate.set(delegate);
}

void LimeiAdWall::loadAdWall()
{
    OfferWallCalls::record(kNetwork, "LimeiAdWall::loadAdWall");
    // The wall arrives later, as it would from the network's server.
    QTimer::singleShot(0, this, &LimeiAdWall::finishLoad);
}

QWidget* LimeiAdWall::wallView() const
{
    return m_wallView;
}

void LimeiAdWall::finishLoad()
{
    // With an empty ad unit id the exchange is skipped by short-circuiting, so a pending forced
    // failure stays armed for the next load.
    if (m_adUnitId.isEmpty() || nextLoadFails.exchange(false)) {
        simulateLoadFailure();
        return;
    }
    // A previous view that no screen has taken is deleted later; one the delegate has parented is
    // left to its screen.
    if (m_wallView && !m_wallView->parentWidget()) {
        m_wallView->deleteLater();
    }
    auto* wall = new OfferWallView(kNetwork, m_accountName, true);
    wall->setFillsParent(true);
    wall->setCreditedHandler(this, {});
    m_wallView = wall;
    // The delegate's dismiss handler may take the view down or delete it, so the check afterwards
    // goes through the QPointer instead of the raw pointer.
    connect(wall, &OfferWallView::closeRequested, this, [this, wall] {
        const QPointer<OfferWallView> closed(wall);
        if (LimeiAdWallDelegate* d = delegate()) {
            d->limeiAdWallDidDismiss(this, wall);
        }
        // Taken down by the delegate: nobody shows it any more.
        if (closed && !closed->parentWidget()) {
            closed->deleteLater();
        }
    });
    OfferWallDelivery::toDelegateOf(this, [this, wall](LimeiAdWallDelegate* d) { d->limeiAdWallDidReceiveAdWall(this, wall); });
}

void LimeiAdWall::setNextLoadFailsForTesting(bool fails)
{
    nextLoadFails = fails;
}

void LimeiAdWall::simulateLoadFailure()
{
    OfferWallDelivery::toDelegateOf(this, [this](LimeiAdWallDelegate* d) {
        // Every load failure carries code -1 with the localized message.
        d->limeiAdWallDidFailToLoad(this, OfferWallError{-1, localized("积分墙加载失败")});
    });
}

void LimeiAdWall::resetForTesting()
{
    nextLoadFails = false;
}
