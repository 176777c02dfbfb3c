#include "Platform/OfferWall/OfferWallServer.h"

#include "General/AppCore.h"
#include "General/IntegerValue.h"
#include "Platform/System/HttpRequest.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>

namespace {

// The base address of the app server; empty when there is no application object.
QString baseUrl()
{
    const AppCore* core = AppCore::shared();
    if (!core) {
        return {};
    }
    QString base = core->currentSeverUrl();
    while (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    return base;
}

std::optional<std::int32_t> balanceOf(const HttpRequest& request)
{
    if (request.responseStatusCode() != 200) {
        return std::nullopt;
    }
    const QJsonObject answer = QJsonDocument::fromJson(request.responseData()).object();
    const QJsonValue status = answer.value(QStringLiteral("status"));
    if (!status.isString() || status.toString() != QStringLiteral("1")) {
        return std::nullopt;
    }
    const QJsonValue balance = answer.value(QStringLiteral("balance"));
    if (!balance.isString() && !balance.isDouble()) {
        return std::nullopt;
    }
    return IntegerValue::ofJson(balance);
}

void failLater(QObject* context, const OfferWallServer::BalanceCallback& callback)
{
    QTimer::singleShot(0, context ? context : QCoreApplication::instance(), [callback] { callback(std::nullopt); });
}

void start(const HttpRequestPtr& request, int retries, QObject* context, OfferWallServer::BalanceCallback callback)
{
    if (const AppCore* core = AppCore::shared()) {
        request->setTimeOutSeconds(core->settings().requestTimeoutSeconds);
        request->setDeadlineSeconds(core->settings().requestDeadlineSeconds);
    }
    request->setNumberOfTimesToRetryOnTimeout(retries);
    if (context) {
        request->setDelegate(context);
    }
    request->setDidFinishCallback([callback](HttpRequest* answered) { callback(balanceOf(*answered)); });
    request->setDidFailCallback([callback](HttpRequest*) { callback(std::nullopt); });
    request->startAsynchronous();
}

} // namespace

namespace OfferWallServer {

void credit(int network, const QString& uid, const OfferWallOffer& offer, QObject* context, BalanceCallback callback)
{
    if (!callback) {
        callback = [](std::optional<std::int32_t>) {};
    }
    const QString base = baseUrl();
    if (base.isEmpty()) {
        failLater(context, callback);
        return;
    }
    const HttpRequestPtr request = HttpRequest::create(QUrl(base + QStringLiteral("/offerwall/credit")));
    request->addPostValue(QStringLiteral("network"), QString::number(network));
    request->addPostValue(QStringLiteral("uid"), uid);
    request->addPostValue(QStringLiteral("points"), QString::number(offer.points));
    request->addPostValue(QStringLiteral("offer"), offer.title);
    start(request, 0, context, std::move(callback));
}

void queryBalance(int network, const QString& uid, QObject* context, BalanceCallback callback)
{
    if (!callback) {
        return;
    }
    const QString base = baseUrl();
    if (base.isEmpty()) {
        failLater(context, callback);
        return;
    }
    QUrl url(base + QStringLiteral("/offerwall/balance"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("network"), QString::number(network));
    query.addQueryItem(QStringLiteral("uid"), uid);
    url.setQuery(query);
    const HttpRequestPtr request = HttpRequest::create(url);
    request->setRequestMethod(QStringLiteral("GET"));
    start(request, 2, context, std::move(callback));
}

} // namespace OfferWallServer
