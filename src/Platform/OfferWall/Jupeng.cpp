/*
 * Keeps the library's process-wide state in one static State. Starting records whether both the
 * app id and the secret were non-empty, and the server user id is stored separately. showOfferWall
 * presents a wall over the given screen using both values. The calls may come in any order; a wall
 * shown before a successful start is shown unconfigured.
 */
#include "Platform/OfferWall/Jupeng.h"

#include "General/NetworkTable.h"
#include "Platform/OfferWall/OfferWallCalls.h"
#include "Platform/OfferWall/OfferWallView.h"

#include <QCoreApplication>

namespace {

constexpr int kNetwork = Network::Jupeng;

struct State
{
    bool started = false;
    QString serverUserId;
};

State& state()
{
    static State s;
    return s;
}

} // namespace

void JupengAd::startWithAppId(const QString& appId, const QString& appSecret)
{
    OfferWallCalls::record(kNetwork, "JupengAd::startWithAppId", {OfferWallCalls::text(appId), OfferWallCalls::text(appSecret)});
    // Each call overwrites the flag, so a later start with an empty id or secret turns it back
    // off.
    state().started = !appId.isEmpty() && !appSecret.isEmpty();
}

void JupengOfferWall::setServerUserId(const QString& userId)
{
    OfferWallCalls::record(kNetwork, "JupengOfferWall::setServerUserId", {OfferWallCalls::text(userId)});
    state().serverUserId = userId;
}

void JupengOfferWall::showOfferWall(ViewController* presenter, std::function<void()> didShow, std::function<void()> didDismiss)
{
    OfferWallCalls::record(kNetwork, "JupengOfferWall::showOfferWall", {OfferWallCalls::object(presenter), bool(didShow), bool(didDismiss)});
    // The wall is parented to the application object rather than to the caller, and the dismiss
    // callback is handed on. didShow runs only when a screen was actually presented.
    const OfferWallScreen* wall = OfferWallPresenting::presentNewWall(
        presenter, kNetwork, state().serverUserId, state().started, QCoreApplication::instance(), {}, std::move(didDismiss));
    if (wall && didShow) {
        didShow();
    }
}

void JupengAd::resetForTesting()
{
    // Assigning a default State clears both the started flag and the server user id.
    state() = State();
}
