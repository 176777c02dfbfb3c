#pragma once

#include "support/TestCertificates.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QPair>
#include <QString>

#include <memory>

// How the server answers one request.
struct ScriptedAnswer
{
    enum class Kind {
        Respond,          // status, content type and body
        NeverAnswer,      // read the request, then send nothing until released or stopped
        CloseConnection,  // send the headers of a body, then break the connection
        Trickle,          // send the body chunked, one byte every trickleIntervalMs
    };

    Kind kind = Kind::Respond;
    int status = 200;
    QByteArray contentType = QByteArrayLiteral("application/json");
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers; // extra answer headers, e.g. "Location"
    int delayMs = 0;                               // wait this long before answering
    int trickleIntervalMs = 0;

    static ScriptedAnswer json(const QJsonObject& object, int status = 200);
    static ScriptedAnswer json(const QByteArray& body, int status = 200);
    // A JSON answer that holds only its "status" field, e.g. jsonStatus("0").
    static ScriptedAnswer jsonStatus(const char* value);
    static ScriptedAnswer raw(const QByteArray& body, int status = 200,
                              const QByteArray& contentType = QByteArrayLiteral("text/html; charset=utf-8"));
    static ScriptedAnswer neverAnswer();
    static ScriptedAnswer closeConnection();
    static ScriptedAnswer trickle(const QByteArray& body, int intervalMs);

    ScriptedAnswer withDelay(int ms) const;
    ScriptedAnswer withHeader(const QByteArray& name, const QByteArray& value) const;
};

Q_DECLARE_METATYPE(ScriptedAnswer)

// One request as the server received it.
struct RecordedRequest
{
    QString method;
    QByteArray rawTarget;                  // the request line's target, exactly as sent
    QString path;                          // decoded path
    QString action;                        // the "act" query parameter
    QMap<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray rawBody;                    // the body exactly as sent
    QMap<QString, QString> fields;         // the form body decoded: %XX to bytes, then UTF-8 ("+" stays "+")
    qint64 arrivalMs = 0;                  // milliseconds since the server started (monotonic)
};

// A real HTTP app server on 127.0.0.1 (an ephemeral port) for protocol tests. It answers
// "<any path>?act=<action>" by the script of the action, serves plain pages by path, and records
// every request. Listening when constructed; stopped promptly when destroyed (held requests are
// released, connections are not kept alive).
class LoopbackAppServer
{
public:
    LoopbackAppServer();
    // Speaks https only, presenting this certificate.
    explicit LoopbackAppServer(const TlsIdentity& identity);
    ~LoopbackAppServer();

    LoopbackAppServer(const LoopbackAppServer&) = delete;
    LoopbackAppServer& operator=(const LoopbackAppServer&) = delete;

    QString baseUrl() const; // "http://127.0.0.1:<port>", or "https://..." with TLS
    quint16 port() const;

    // With TLS: the TLS handshakes that clients began (whether or not they completed), and the
    // plain HTTP requests that arrived instead of a handshake. Neither reaches the script or
    // the records.
    int tlsHandshakeCount() const;
    int clearTextRequestCount() const;

    // Every request of the action gets this answer, unless a queued one is waiting.
    void setAnswer(const QString& action, const ScriptedAnswer& answer);
    // One-shot answers, used first, in order.
    void queueAnswer(const QString& action, const ScriptedAnswer& answer);
    // For actions without a script (default: 404 with an empty body).
    void setFallbackAnswer(const ScriptedAnswer& answer);
    // GET or POST of exactly this (decoded) path, e.g. "/about.php".
    void servePage(const QString& path, const QByteArray& body,
                   const QByteArray& contentType = QByteArrayLiteral("text/html; charset=utf-8"));

    // Lets every request held by neverAnswer() end without an answer.
    void releaseHeldRequests();

    QList<RecordedRequest> requests() const;
    QList<RecordedRequest> requests(const QString& action) const;
    int requestCount() const;
    int requestCount(const QString& action) const;
    // Waits (running the Qt event loop, so main-thread completions still arrive) until the
    // action has at least n requests.
    bool waitForRequestCount(const QString& action, int n, int timeoutMs = 5000) const;
    void clearRecords();

    static QMap<QString, QString> decodeForm(const QByteArray& body);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
