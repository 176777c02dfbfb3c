/*
 * Builds unstarted POST requests for the app server's actions and reads their answers. Each action
 * method only names the action and whether it may be resent after a time-out, then passes through
 * requestForAction, which takes the endpoint handed over by setServerEndpoint or, when there is
 * none, one built from the build's settings, and sets the address, form fields, limits and
 * callbacks. The handed endpoint is process-wide state guarded by a mutex. ServerAnswer reads
 * status and records from raw answer bytes through JSONParse and JsonValues; reachability and the
 * network type come from Reachability.
 */
#include "General/NetWork.h"

#include "General/JSONParse.h"
#include "General/JsonValues.h"
#include "Platform/System/Reachability.h"

#include <mutex>

namespace {
// Every read and write of handedEndpoint takes this lock.
std::mutex endpointMutex;
// Empty until an endpoint is handed over, and again after nullopt is handed.
std::optional<ServerEndpoint> handedEndpoint;

ServerEndpoint buildDefaultEndpoint()
{
    // The settings are read anew on each call; the base URL is captured once, so the lambda keeps
    // returning the same text.
    const AppSettings settings = AppSettings::fromBuild();
    return ServerEndpoint::withLimitsOf(settings, [url = settings.defaultServerUrl] { return url; });
}
} // namespace

ServerEndpoint ServerEndpoint::withLimitsOf(const AppSettings& settings, std::function<QString()> baseUrl)
{
    // The order follows the struct's fields: base URL, time-out, retries, deadline, maximum answer
    // size.
    return {std::move(baseUrl), settings.requestTimeoutSeconds, settings.requestRetriesOnTimeout,
            settings.requestDeadlineSeconds, settings.maxResponseBytes};
}

HttpRequestPtr NetWork::queryAppStatusWithPostData(const PostData& postData, HttpCallback finishMethod,
                                                   HttpCallback failureMethod, QObject* target)
{
    // Sent again after a time-out, up to the endpoint's retry count.
    return requestForAction(QStringLiteral("queryAppEnable"), Resend::OnTimeout, postData, std::move(finishMethod),
                            std::move(failureMethod), target);
}

HttpRequestPtr NetWork::queryAppInfoWithPostData(const PostData& postData, HttpCallback finishMethod,
                                                 HttpCallback failureMethod, QObject* target)
{
    return requestForAction(QStringLiteral("queryAppInfo"), Resend::OnTimeout, postData, std::move(finishMethod),
                            std::move(failureMethod), target);
}

HttpRequestPtr NetWork::queryUserInfoWithPostData(const PostData& postData, HttpCallback finishMethod,
                                                  HttpCallback failureMethod, QObject* target)
{
    return requestForAction(QStringLiteral("queryUserInfo"), Resend::OnTimeout, postData, std::move(finishMethod),
                            std::move(failureMethod), target);
}

HttpRequestPtr NetWork::userLoginWithPostData(const PostData& postData, HttpCallback finishMethod,
                                              HttpCallback failureMethod, QObject* target)
{
    return requestForAction(QStringLiteral("userLogin"), Resend::OnTimeout, postData, std::move(finishMethod),
                            std::move(failureMethod), target);
}

// A registration sent twice answers "account exists" for the account it has just created.
HttpRequestPtr NetWork::userRegisterWithPostData(const PostData& postData, HttpCallback finishMethod,
                                                 HttpCallback failureMethod, QObject* target)
{
    return requestForAction(QStringLiteral("userRegister"), Resend::Never, postData, std::move(finishMethod),
                            std::move(failureMethod), target);
}

HttpRequestPtr NetWork::applyDeviceInfoWithPostData(const PostData& postData, HttpCallback finishMethod,
                                                    HttpCallback failureMethod, QObject* target)
{
    // The server's action name differs from the method's name; like the queries, it may be resent
    // after a time-out.
    return requestForAction(QStringLiteral("uploadDeviceInfo"), Resend::OnTimeout, postData, std::move(finishMethod),
                            std::move(failureMethod), target);
}

HttpRequestPtr NetWork::queryAppVersionInfoWithPostData(const PostData& postData, HttpCallback finishMethod,
                                                        HttpCallback failureMethod, QObject* target)
{
    return requestForAction(QStringLiteral("queryAppVersionInfo"), Resend::OnTimeout, postData,
                            std::move(finishMethod), std::move(failureMethod), target);
}

HttpRequestPtr NetWork::queryPointInfoWithPostData(const PostData& postData, HttpCallback finishMethod,
                                                   HttpCallback failureMethod, QObject* target)
{
    return requestForAction(QStringLiteral("queryPointInfo"), Resend::OnTimeout, postData, std::move(finishMethod),
                            std::move(failureMethod), target);
}

HttpRequestPtr NetWork::queryExchangeListWithPostData(const PostData& postData, HttpCallback finishMethod,
                                                      HttpCallback failureMethod, QObject* target)
{
    return requestForAction(QStringLiteral("queryExchangeList"), Resend::OnTimeout, postData,
                            std::move(finishMethod), std::move(failureMethod), target);
}

HttpRequestPtr NetWork::queryTaskListWithPostData(const PostData& postData, HttpCallback finishMethod,
                                                  HttpCallback failureMethod, QObject* target)
{
    return requestForAction(QStringLiteral("queryTaskList"), Resend::OnTimeout, postData, std::move(finishMethod),
                            std::move(failureMethod), target);
}

// A cash-out sent twice can be paid twice: one attempt only.
HttpRequestPtr NetWork::applyExchangeInfoWithPostData(const PostData& postData, HttpCallback finishMethod,
                                                      HttpCallback failureMethod, QObject* target)
{
    return requestForAction(QStringLiteral("applySpendInfo"), Resend::Never, postData, std::move(finishMethod),
                            std::move(failureMethod), target);
}

// Feedback sent twice arrives twice.
HttpRequestPtr NetWork::applySuggestionInfoWithPostData(const PostData& postData, HttpCallback finishMethod,
                                                        HttpCallback failureMethod, QObject* target)
{
    return requestForAction(QStringLiteral("applySuggestionInfo"), Resend::Never, postData, std::move(finishMethod),
                            std::move(failureMethod), target);
}

HttpRequestPtr NetWork::applyAccountInfoWithPostData(const PostData& postData, HttpCallback finishMethod,
                                                     HttpCallback failureMethod, QObject* target)
{
    // Unlike cash-out and feedback, this apply action may be resent after a time-out.
    return requestForAction(QStringLiteral("applyAccountInfo"), Resend::OnTimeout, postData, std::move(finishMethod),
                            std::move(failureMethod), target);
}

QByteArray NetWork::addressForAction(const QString& baseUrl, const QString& action)
{
    return escapeAddressForUrl(baseUrl + QLatin1String("/quenbrix.php?act=") + action);
}

HttpRequestPtr NetWork::requestForAction(const QString& action, Resend resend, const PostData& postData,
                                         HttpCallback finishMethod, HttpCallback failureMethod, QObject* target)
{
    // The defaults are built only when they are needed: value_or() would build them for every
    // request.
    std::optional<ServerEndpoint> handed = serverEndpoint();
    // A handed endpoint is moved out of the local copy; the shared one stays in place.
    const ServerEndpoint endpoint = handed ? std::move(*handed) : buildDefaultEndpoint();
    // An endpoint without a base-URL function gives empty text, so the address starts with the
    // path alone.
    const QString baseUrl = endpoint.baseUrl ? endpoint.baseUrl() : QString();
    // An address that is not a URL gives an invalid QUrl; the request then fails like an
    // unreachable server.
    const QUrl url = QUrl::fromEncoded(addressForAction(baseUrl, action), QUrl::StrictMode);

    HttpRequestPtr request = HttpRequest::create(url);
    request->setRequestMethod(QStringLiteral("POST"));
    for (auto it = postData.cbegin(); it != postData.cend(); ++it) {
        // Null values are sent as empty text, so a field in the dictionary is never left out.
        request->addPostValue(it.key(), it.value().isNull() ? JsonValues::emptyText() : it.value());
    }
    // Time-out, deadline and size limit come from the endpoint whatever the resend choice.
    request->setTimeOutSeconds(endpoint.timeoutSeconds);
    // Actions marked Never get zero retries, whatever the endpoint allows.
    request->setNumberOfTimesToRetryOnTimeout(resend == Resend::OnTimeout ? endpoint.retriesOnTimeout : 0);
    request->setDeadlineSeconds(endpoint.deadlineSeconds);
    request->setMaxResponseBytes(endpoint.maxResponseBytes);
    // With no target, no delegate is set; the callbacks are still attached.
    if (target != nullptr) {
        request->setDelegate(target);
    }
    request->setDidFinishCallback(std::move(finishMethod));
    request->setDidFailCallback(std::move(failureMethod));
    return request;
}

void NetWork::setServerEndpoint(std::optional<ServerEndpoint> endpoint)
{
    // Only requests built after this call see the new endpoint; ones already built keep their
    // address and limits.
    std::lock_guard lock(endpointMutex);
    handedEndpoint = std::move(endpoint);
}

std::optional<ServerEndpoint> NetWork::serverEndpoint()
{
    std::lock_guard lock(endpointMutex);
    // Returns a copy, so the caller may use it after the lock is released.
    return handedEndpoint;
}

bool NetWork::isReachable()
{
    // Both targets must be other than NotReachable; either one unreachable gives false.
    return Reachability::currentStatus(Reachability::Target::LocalWiFi) != Reachability::Status::NotReachable
           && Reachability::currentStatus(Reachability::Target::Internet) != Reachability::Status::NotReachable;
}

QString ServerAnswer::status(const QByteArray& data)
{
    // Null when the bytes are not JSON, status is missing or it is not a string, so a numeric 1
    // gives null.
    return JsonValues::text(JSONParse::jsonParseWithData(data, QStringLiteral("status")));
}

bool ServerAnswer::isSuccess(const QByteArray& data)
{
    // Only the string "1" counts; the number 1 does not.
    return JsonValues::isTextOne(JSONParse::jsonParseWithData(data, QStringLiteral("status")));
}

QJsonObject ServerAnswer::successRecord(const QByteArray& data)
{
    // Empty bytes are turned away before parsing, and a failed status gives an empty object too;
    // the status check and the item read each parse the bytes, so they are parsed twice.
    if (data.isEmpty() || !isSuccess(data)) {
        return {};
    }
    // With several records only the last is used; an item that is not an array gives an empty
    // object.
    return JsonValues::lastRecord(JSONParse::jsonParseWithData(data, QStringLiteral("item")));
}

QString NetWork::currentNetworkType()
{
    // Only the Internet target decides; the local Wi-Fi target is not asked.
    switch (Reachability::currentStatus(Reachability::Target::Internet)) {
    case Reachability::Status::ReachableViaWWAN:
        return QStringLiteral("3G");
    case Reachability::Status::ReachableViaWiFi:
        return QStringLiteral("Wifi");
    case Reachability::Status::NotReachable:
        break;
    }
    // NotReachable falls through to the same text as any status outside the switch.
    return QStringLiteral("Unkown");
}
