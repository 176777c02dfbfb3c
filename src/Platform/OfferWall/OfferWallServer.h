#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// A demo offer of a simulated wall.
struct OfferWallOffer
{
    QString title;
    int points = 0;
};

// The simulated networks' server side. A real network credits the operator's app server when
// a user completes an offer; the simulated libraries do the same against the app server that
// the request layer is handed (NetWork::serverEndpoint(); the demo server knows these two
// addresses; the application's own code never calls them):
//   POST <base>/offerwall/credit  network, uid, points, offer -> {"status":"1","balance":"N"}
//   GET  <base>/offerwall/balance?network=N&uid=U             -> {"status":"1","balance":"N"}
// The balance is the user's points on that network after the call.
namespace OfferWallServer {

// The balance, or nothing when no usable answer came (no server, a failure, status not "1").
using BalanceCallback = std::function<void(std::optional<std::int32_t> balance)>;

// Both answer on the main thread, later, and only while the context object lives. A credit is
// sent once (never repeated after a time-out: a repeated credit would pay twice).
void credit(int network, const QString& uid, const OfferWallOffer& offer, QObject* context, BalanceCallback callback);
void queryBalance(int network, const QString& uid, QObject* context, BalanceCallback callback);

} // namespace OfferWallServer
