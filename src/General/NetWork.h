#pragma once

#include "General/AppSettings.h"
#include "Platform/System/HttpRequest.h"

#include <QJsonObject>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

// The field dictionary of a request: name to text. Absent (null) values are sent as empty text.
using PostData = QMap<QString, QString>;

// Binds a member function as a request callback; the request drops it once the target is gone.
template <class Target>
HttpCallback selector(Target* target, void (Target::*method)(HttpRequest*))
{
    return [target, method](HttpRequest* request) { (target->*method)(request); };
}

// Where the app server is and what one attempt of a request to it may take. The application
// core hands its own to the request layer when it is made and takes it back when it goes.
struct ServerEndpoint
{
    // Asked anew for each request: the configuration may move the server.
    std::function<QString()> baseUrl;
    double timeoutSeconds = 0;
    int retriesOnTimeout = 0; // for the actions that may be sent again
    double deadlineSeconds = 0;
    qint64 maxResponseBytes = 0;

    // The limits that the settings give the request layer, with the given base URL.
    static ServerEndpoint withLimitsOf(const AppSettings& settings, std::function<QString()> baseUrl);
};

// The app server's actions. Each factory returns an unstarted POST to
// "<base URL>/quenbrix.php?act=<action>" (the server endpoint's base URL as it is now), with
// every entry of the dictionary as a form field, the endpoint's time-outs and retries after a
// time-out (none for the actions that must never be sent twice), and the callbacks tied to the
// target. Without an endpoint handed over, the build's default server and limits. The caller
// starts it synchronously, asynchronously or in a queue.
class NetWork
{
public:
    static HttpRequestPtr queryAppStatusWithPostData(const PostData& postData, HttpCallback finishMethod = {},
                                                     HttpCallback failureMethod = {}, QObject* target = nullptr);
    static HttpRequestPtr queryAppInfoWithPostData(const PostData& postData, HttpCallback finishMethod = {},
                                                   HttpCallback failureMethod = {}, QObject* target = nullptr);
    static HttpRequestPtr queryUserInfoWithPostData(const PostData& postData, HttpCallback finishMethod = {},
                                                    HttpCallback failureMethod = {}, QObject* target = nullptr);
    static HttpRequestPtr userLoginWithPostData(const PostData& postData, HttpCallback finishMethod = {},
                                                HttpCallback failureMethod = {}, QObject* target = nullptr);
    static HttpRequestPtr userRegisterWithPostData(const PostData& postData, HttpCallback finishMethod = {},
                                                   HttpCallback failureMethod = {}, QObject* target = nullptr);
    static HttpRequestPtr applyDeviceInfoWithPostData(const PostData& postData, HttpCallback finishMethod = {},
                                                      HttpCallback failureMethod = {}, QObject* target = nullptr);
    static HttpRequestPtr queryAppVersionInfoWithPostData(const PostData& postData, HttpCallback finishMethod = {},
                                                          HttpCallback failureMethod = {}, QObject* target = nullptr);
    static HttpRequestPtr queryPointInfoWithPostData(const PostData& postData, HttpCallback finishMethod = {},
                                                     HttpCallback failureMethod = {}, QObject* target = nullptr);
    static HttpRequestPtr queryExchangeListWithPostData(const PostData& postData, HttpCallback finishMethod = {},
                                                        HttpCallback failureMethod = {}, QObject* target = nullptr);
    static HttpRequestPtr queryTaskListWithPostData(const PostData& postData, HttpCallback finishMethod = {},
                                                    HttpCallback failureMethod = {}, QObject* target = nullptr);
    static HttpRequestPtr applyExchangeInfoWithPostData(const PostData& postData, HttpCallback finishMethod = {},
                                                        HttpCallback failureMethod = {}, QObject* target = nullptr);
    static HttpRequestPtr applySuggestionInfoWithPostData(const PostData& postData, HttpCallback finishMethod = {},
                                                          HttpCallback failureMethod = {}, QObject* target = nullptr);
    static HttpRequestPtr applyAccountInfoWithPostData(const PostData& postData, HttpCallback finishMethod = {},
                                                       HttpCallback failureMethod = {}, QObject* target = nullptr);

    // The address of an action on a base URL, percent-escaped as UTF-8.
    static QByteArray addressForAction(const QString& baseUrl, const QString& action);

    // The endpoint every action goes to; none hands back the build's defaults.
    static void setServerEndpoint(std::optional<ServerEndpoint> endpoint);
    // The endpoint handed over; none while no application core has handed one over.
    static std::optional<ServerEndpoint> serverEndpoint();

    // Whether a request may be sent: both the local network and the Internet can be reached.
    static bool isReachable();
    // "3G", "Wifi" or "Unkown", from the Internet's reachability.
    static QString currentNetworkType();

private:
    enum class Resend { OnTimeout, Never };
    static HttpRequestPtr requestForAction(const QString& action, Resend resend, const PostData& postData,
                                           HttpCallback finishMethod, HttpCallback failureMethod, QObject* target);
};

// What an answer says, read the same way by every handler: it counts only with bytes; success
// is the status text "1"; records come from "item".
struct ServerAnswer
{
    static QString status(const QByteArray& data);      // null when absent or not text
    static bool isSuccess(const QByteArray& data);     // status is the text "1"
    // The last record of "item" of a successful answer; empty for a failed or empty answer.
    static QJsonObject successRecord(const QByteArray& data);
};
