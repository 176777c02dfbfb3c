/*
 * Talks to the app server for the simulated offer walls. credit posts a completed offer and
 * queryBalance reads a user's points; both go through start, which sets the endpoint's time-outs,
 * hands the request the context and turns the answer into a balance through balanceOf. When there
 * is no server base address, nothing is sent and the callback is failed through failLater, so that
 * path also answers later rather than from inside the call. credit allows no retries on time-out
 * and queryBalance allows two.
 */
#include "Platform/OfferWall/OfferWallServer.h"

#include "General/IntegerValue.h"
#include "General/JsonValues.h"
#include "General/NetWork.h"
#include "Platform/System/HttpRequest.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUrlQuery>

namespace {

// The base address of the app server; empty while no application core has handed the
// request layer its server.
QString baseUrl(const std::optional<ServerEndpoint>& endpoint)
{
    // An absent endpoint and an endpoint without a base-address function both count as no server,
    // and give an empty string.
    if (!endpoint || !endpoint->baseUrl) {
        return {};
    }
    QString base = endpoint->baseUrl();
    while (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    return base;
}

std::optional<std::int32_t> balanceOf(const HttpRequest& request)
{
    // Any status but HTTP 200 means no balance, whatever the body holds.
    if (request.responseStatusCode() != 200) {
        return std::nullopt;
    }
    // A body that is not a JSON object gives an empty object, and its missing status then fails
    // the next check.
    const QJsonObject answer = QJsonDocument::fromJson(request.responseData()).object();
    if (!JsonValues::isTextOne(answer.value(QStringLiteral("status")))) {
        return std::nullopt;
    }
    const QJsonValue balance = answer.value(QStringLiteral("balance"));
    // The balance may arrive as a string ("120") or a number (120). A missing field or any other
    // JSON type fails here, before IntegerValue::ofJson converts it.
    if (!balance.isString() && !balance.isDouble()) {
        return std::nullopt;
    }
    return IntegerValue::ofJson(balance);
}

void failLater(QObject* context, const OfferWallServer::BalanceCallback& callback)
{
    // A zero-delay single shot runs after the current call returns. With a context, the callback
    // is dropped if that object is destroyed first. Without one, it is tied to the application
    // object.
    QTimer::singleShot(0, context ? context : QCoreApplication::instance(), [callback] { callback(std::nullopt); });
}

void start(const HttpRequestPtr& request, const ServerEndpoint& endpoint, int retries, QObject* context,
           OfferWallServer::BalanceCallback callback)
{
    request->setTimeOutSeconds(endpoint.timeoutSeconds);
    request->setDeadlineSeconds(endpoint.deadlineSeconds);
    request->setNumberOfTimesToRetryOnTimeout(retries);
    if (context) {
        request->setDelegate(context);
    }
    // A finished request can still yield nothing when balanceOf rejects its answer. A failed
    // request always yields nothing.
    request->setDidFinishCallback([callback](HttpRequest* answered) { callback(balanceOf(*answered)); });
    request->setDidFailCallback([callback](HttpRequest*) { callback(std::nullopt); });
    request->startAsynchronous();
}

} // namespace

namespace OfferWallServer {

void credit(int network, const QString& uid, const OfferWallOffer& offer, QObject* context, BalanceCallback callback)
{
    // A credit is sent even when nobody listens, so an empty callback is put in place.
    // queryBalance instead returns at once without a callback, because a read that nobody hears
    // has no effect.
    if (!callback) {
        callback = [](std::optional<std::int32_t>) {};
    }
    const std::optional<ServerEndpoint> endpoint = NetWork::serverEndpoint();
    const QString base = baseUrl(endpoint);
    if (base.isEmpty()) {
        failLater(context, callback);
        return;
    }
    const HttpRequestPtr request = HttpRequest::create(QUrl(base + QStringLiteral("/offerwall/credit")));
    request->addPostValue(QStringLiteral("network"), QString::number(network));
    request->addPostValue(QStringLiteral("uid"), uid);
    request->addPostValue(QStringLiteral("points"), QString::number(offer.points));
    request->addPostValue(QStringLiteral("offer"), offer.title);
    // No retries: a credit that is resent after a time-out could be applied twice.
    start(request, *endpoint, 0, context, std::move(callback));
}

void queryBalance(int network, const QString& uid, QObject* context, BalanceCallback callback)
{
    if (!callback) {
        return;
    }
    const std::optional<ServerEndpoint> endpoint = NetWork::serverEndpoint();
    const QString base = baseUrl(endpoint);
    if (base.isEmpty()) {
        failLater(context, callback);
        return;
    }
    // The parameters go in the query string. For example, network 19 and uid "u1" give
    // <base>/offerwall/balance?network=19&uid=u1.
    QUrl url(base + QStringLiteral("/offerwall/balance"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("network"), QString::number(network));
    query.addQueryItem(QStringLiteral("uid"), uid);
    url.setQuery(query);
    const HttpRequestPtr request = HttpRequest::create(url);
    request->setRequestMethod(QStringLiteral("GET"));
    // Two retries on time-out are allowed, because reading the balance changes nothing on the
    // server.
    start(request, *endpoint, 2, context, std::move(callback));
}

} // namespace OfferWallServer
