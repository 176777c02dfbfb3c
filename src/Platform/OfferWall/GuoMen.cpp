/*
 * Simulates a wall controller whose delegate must itself be a ViewController. pushWall builds an
 * OfferWallScreen and pushes it onto that view controller's navigation controller, or presents it
 * when there is none. The wall shows the other id as its user and counts as configured when the
 * wall id is non-empty. Credited points, closing and showing reach the delegate through
 * OfferWallDelivery, and simulatePointsReceived takes the same points path as a real credit.
 */
#include "Platform/OfferWall/GuoMen.h"

#include "General/NetworkTable.h"
#include "Platform/OfferWall/OfferWallCalls.h"
#include "Platform/OfferWall/OfferWallView.h"
#include "Platform/UI/NavigationController.h"

namespace {
constexpr int kNetwork = Network::GuoMen;
}

GuoMenWallController::GuoMenWallController(const QString& wallId, QObject* parent)
    : QObject(parent)
    , m_wallId(wallId)
{
    OfferWallCalls::record(kNetwork, "GuoMenWallController", {OfferWallCalls::text(wallId)});
}

void GuoMenWallController::setDelegate(GuoMenWallDelegate* delegate)
{
    OfferWallCalls::record(kNetwork, "GuoMenWallController::setDelegate", {OfferWallCalls::object(delegate)});
    m_delegate.set(delegate);
}

void GuoMenWallController::setUpdateTime(double seconds)
{
    // Only recorded; no update timer is set up.
    OfferWallCalls::record(kNetwork, "GuoMenWallController::setUpdateTime", {seconds});
}

void GuoMenWallController::setStatusBarHidden(bool hidden)
{
    OfferWallCalls::record(kNetwork, "GuoMenWallController::setStatusBarHidden", {hidden});
}

void GuoMenWallController::setOtherId(const QString& otherId)
{
    OfferWallCalls::record(kNetwork, "GuoMenWallController::setOtherId", {OfferWallCalls::text(otherId)});
    m_otherId = otherId;
}

void GuoMenWallController::pushWall(bool animated, bool hidesBottomBar)
{
    OfferWallCalls::record(kNetwork, "GuoMenWallController::pushWall", {animated, hidesBottomBar});
    // With no delegate, or a delegate that is not a ViewController, nothing is pushed and no show
    // is reported.
    auto* host = dynamic_cast<ViewController*>(delegate());
    if (!host) {
        return;
    }
    // m_otherId serves as the wall's user id and is empty if setOtherId was never called.
    auto* wall = new OfferWallScreen(kNetwork, m_otherId, !m_wallId.isEmpty());
    // Only the balance reaches the delegate, passed on as an int.
    wall->setCreditedHandler(this, [this](const OfferWallOffer&, std::int32_t balance) { reportPoints(balance); });
    connect(wall, &OfferWallScreen::wallClosed, this, [this] {
        OfferWallDelivery::toDelegateOf(this, [this](GuoMenWallDelegate* d) { d->guoMenWallDidClose(this); });
    });
    if (NavigationController* navigation = host->navigationController()) {
        // The bottom-bar setting is applied only on the push path, not when presenting.
        wall->setHidesBottomBarWhenPushed(hidesBottomBar);
        navigation->pushViewController(wall, animated);
    } else {
        host->presentViewController(wall, animated);
    }
    // Show is reported after either the push or the present.
    OfferWallDelivery::toDelegateOf(this, [this](GuoMenWallDelegate* d) { d->guoMenWallDidShow(this); });
}

void GuoMenWallController::simulatePointsReceived(int points)
{
    reportPoints(points);
}

void GuoMenWallController::reportPoints(int points)
{
    OfferWallDelivery::toDelegateOf(this, [this, points](GuoMenWallDelegate* d) { d->guoMenWallDidReceivePoints(this, points); });
}
