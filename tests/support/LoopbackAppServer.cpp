#include "support/LoopbackAppServer.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTest>

#include <httplib.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Serialises the object compactly and hands it to the byte overload, so both JSON overloads end in
// raw with the JSON content type.
ScriptedAnswer ScriptedAnswer::json(const QJsonObject& object, int status)
{
    return json(QJsonDocument(object).toJson(QJsonDocument::Compact), status);
}

ScriptedAnswer ScriptedAnswer::json(const QByteArray& body, int status)
{
    return raw(body, status, QByteArrayLiteral("application/json"));
}

// The value goes in as a string, so jsonStatus("0") sends {"status":"0"}, not a number.
ScriptedAnswer ScriptedAnswer::jsonStatus(const char* value)
{
    return json(QJsonObject{{"status", value}});
}

// Kind stays Respond, with no extra headers and no delay. The other factories start from a default
// or raw answer and change only their own fields.
ScriptedAnswer ScriptedAnswer::raw(const QByteArray& body, int status, const QByteArray& contentType)
{
    ScriptedAnswer answer;
    answer.status = status;
    answer.body = body;
    answer.contentType = contentType;
    return answer;
}

ScriptedAnswer ScriptedAnswer::neverAnswer()
{
    ScriptedAnswer answer;
    answer.kind = Kind::NeverAnswer;
    return answer;
}

ScriptedAnswer ScriptedAnswer::closeConnection()
{
    ScriptedAnswer answer;
    answer.kind = Kind::CloseConnection;
    return answer;
}

// Always status 200 with the JSON content type. handle sends the body one byte at a time, pausing
// intervalMs before each byte.
ScriptedAnswer ScriptedAnswer::trickle(const QByteArray& body, int intervalMs)
{
    ScriptedAnswer answer = raw(body, 200, QByteArrayLiteral("application/json"));
    answer.kind = Kind::Trickle;
    answer.trickleIntervalMs = intervalMs;
    return answer;
}

// Returns a changed copy and leaves the original as it was, so calls chain, e.g.
// jsonStatus("1").withDelay(500).
ScriptedAnswer ScriptedAnswer::withDelay(int ms) const
{
    ScriptedAnswer answer = *this;
    answer.delayMs = ms;
    return answer;
}

// Headers are appended in order, and handle passes each one to the response as given.
ScriptedAnswer ScriptedAnswer::withHeader(const QByteArray& name, const QByteArray& value) const
{
    ScriptedAnswer answer = *this;
    answer.headers.append({name, value});
    return answer;
}

struct LoopbackAppServer::Private
{
    std::unique_ptr<httplib::Server> server;
    bool tls = false;
    std::thread thread;
    int port = 0;
    QElapsedTimer clock;
    // Bumped from OpenSSL callbacks on server threads, so these are atomic and are read without
    // the mutex.
    std::atomic_int tlsHandshakes{0};
    std::atomic_int clearTextRequests{0};

    mutable std::mutex mutex;
    std::condition_variable wake; // held, delayed and trickling answers wait on it
    bool stopping = false;
    // Counts the calls to releaseHeldRequests. A held request waits until this differs from the
    // count it saw on arrival, so one release frees only the requests that arrived before it.
    quint64 releases = 0;
    QMap<QString, ScriptedAnswer> answers;
    // One-shot answers per action, taken from the front before the persistent answer in answers is
    // used.
    QMap<QString, QList<ScriptedAnswer>> queued;
    ScriptedAnswer fallback = ScriptedAnswer::raw({}, 404, QByteArrayLiteral("text/plain"));
    QMap<QString, ScriptedAnswer> pages;
    QList<RecordedRequest> records;

    void handle(const httplib::Request& request, httplib::Response& response);
    ScriptedAnswer takeAnswer(const RecordedRequest& record);
    bool pause(int ms); // false when the server stops meanwhile
    void holdUntilReleased(quint64 releasesAtArrival);
    void start();
    bool setUpTls(SSL_CTX& context, const TlsIdentity& identity);
    static Private* of(const SSL* ssl);
    static void noteClearText(const SSL* ssl, int where, int result);
    static int noteHandshake(SSL* ssl, int* alert, void* argument);
};

namespace {

// Copies one request into Qt types. Header names are lower-cased so lookups need not match the
// client's case, and the body is form-decoded whatever its content type.
RecordedRequest record(const httplib::Request& request, qint64 arrivalMs)
{
    RecordedRequest record;
    record.method = QString::fromStdString(request.method);
    record.rawTarget = QByteArray::fromStdString(request.target);
    record.path = QString::fromStdString(request.path);
    record.action = QString::fromStdString(request.get_param_value("act"));
    for (const auto& [name, value] : request.headers) {
        record.headers.insert(QByteArray::fromStdString(name).toLower(), QByteArray::fromStdString(value));
    }
    record.rawBody = QByteArray::fromStdString(request.body);
    record.fields = LoopbackAppServer::decodeForm(record.rawBody);
    record.arrivalMs = arrivalMs;
    return record;
}

// Announces a body, then breaks the connection before sending any of it.
void breakConnection(httplib::Response& response)
{
    response.status = 200;
    // The provider fails at once, so none of the 64 announced bytes follow and the write is
    // abandoned mid-answer.
    response.set_content_provider(64, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; });
}

} // namespace

// Called with the mutex held. The order is fixed: a served page when there is no act parameter and
// the path matches, then the next queued answer, then the persistent one, then the fallback. A
// request without act on an unserved path is scripted under the empty action.
ScriptedAnswer LoopbackAppServer::Private::takeAnswer(const RecordedRequest& record)
{
    if (record.action.isEmpty() && pages.contains(record.path)) {
        return pages.value(record.path);
    }
    // operator[] adds an empty list for an action it has not seen, which then just reads as empty.
    QList<ScriptedAnswer>& oneShot = queued[record.action];
    if (!oneShot.isEmpty()) {
        return oneShot.takeFirst();
    }
    return answers.value(record.action, fallback);
}

// Waits on the condition variable rather than sleeping, so the destructor cuts the wait short.
// E.g. pause(500) returns false as soon as stopping is set; with ms <= 0 it only reports whether
// the server is still running.
bool LoopbackAppServer::Private::pause(int ms)
{
    std::unique_lock lock(mutex);
    if (ms <= 0) {
        return !stopping;
    }
    return !wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
}

void LoopbackAppServer::Private::holdUntilReleased(quint64 releasesAtArrival)
{
    std::unique_lock lock(mutex);
    // The predicate also covers spurious wakeups; only a stop or a changed release count ends the
    // wait.
    wake.wait(lock, [&] { return stopping || releases != releasesAtArrival; });
}

// The record, the answer and the release count are all taken in one locked step. A release that
// happens later therefore always frees this request, and the lock is dropped before any waiting.
void LoopbackAppServer::Private::handle(const httplib::Request& request, httplib::Response& response)
{
    ScriptedAnswer answer;
    quint64 releasesAtArrival = 0;
    {
        std::lock_guard lock(mutex);
        records.append(record(request, clock.elapsed()));
        answer = takeAnswer(records.last());
        releasesAtArrival = releases;
    }
    // A delay cut short by shutdown breaks the connection instead of answering.
    if (answer.delayMs > 0 && !pause(answer.delayMs)) {
        breakConnection(response);
        return;
    }
    switch (answer.kind) {
    case ScriptedAnswer::Kind::NeverAnswer:
        // After a release or a stop, the held request still gets no answer; its connection is
        // broken.
        holdUntilReleased(releasesAtArrival);
        breakConnection(response);
        return;
    case ScriptedAnswer::Kind::CloseConnection:
        breakConnection(response);
        return;
    case ScriptedAnswer::Kind::Trickle:
    case ScriptedAnswer::Kind::Respond:
        break;
    }
    response.status = answer.status;
    for (const auto& [name, value] : std::as_const(answer.headers)) {
        response.set_header(name.toStdString(), value.toStdString());
    }
    if (answer.kind == ScriptedAnswer::Kind::Trickle) {
        // Chunked, so that no length is announced before the bytes come.
        const QByteArray body = answer.body;
        const int interval = answer.trickleIntervalMs;
        response.set_chunked_content_provider(
            answer.contentType.toStdString(), [this, body, interval](size_t offset, httplib::DataSink& sink) {
                // httplib calls the provider again with the offset advanced by what was written.
                // Each call sends one byte after a pause, e.g. a 4-byte body at 100 ms takes about
                // 400 ms. A stop makes the lambda return false and aborts the stream.
                if (offset >= static_cast<size_t>(body.size())) {
                    sink.done();
                    return true;
                }
                return pause(interval) && sink.write(body.constData() + offset, 1);
            });
        return;
    }
    response.set_content(answer.body.constData(), static_cast<size_t>(answer.body.size()),
                         answer.contentType.toStdString());
}

void LoopbackAppServer::Private::start()
{
    // One request per connection, and a short wait for a request on a fresh connection: stop()
    // would otherwise wait out the 5-second keep-alive of idle connections.
    server->set_keep_alive_max_count(1);
    server->set_keep_alive_timeout(1);
    server->set_tcp_nodelay(true);
    // Held requests each keep a thread busy.
    server->new_task_queue = [] { return new httplib::ThreadPool(32); };
    const httplib::Server::Handler handler = [this](const httplib::Request& request, httplib::Response& response) {
        handle(request, response);
    };
    // GET and POST of every path reach handle; no other method is routed here.
    server->Get(".*", handler);
    server->Post(".*", handler);

    // Started before binding, so arrivalMs counts from just before the first connection could be
    // accepted.
    clock.start();
    port = server->bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        qFatal("LoopbackAppServer: cannot bind to 127.0.0.1");
    }
    // listen_after_bind blocks, so it runs on its own thread, which the destructor joins.
    thread = std::thread([this] { server->listen_after_bind(); });
    // The socket already listens (connections wait in its backlog); this only makes stop() safe.
    while (!server->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// setUpTls stores Private as the context's app data; this is how the static OpenSSL callbacks find
// their server.
LoopbackAppServer::Private* LoopbackAppServer::Private::of(const SSL* ssl)
{
    return static_cast<Private*>(SSL_CTX_get_app_data(SSL_get_SSL_CTX(ssl)));
}

// OpenSSL recognises plain HTTP where a handshake should begin, and says so in its error queue
// before the failed accept returns.
void LoopbackAppServer::Private::noteClearText(const SSL* ssl, int where, int result)
{
    // Only failed accept exits are examined, and the error is peeked rather than popped, so the
    // queue stays intact for httplib.
    if ((where & SSL_CB_ACCEPT_EXIT) != 0 && result <= 0) {
        const unsigned long error = ERR_peek_last_error();
        if (ERR_GET_LIB(error) == ERR_LIB_SSL && ERR_GET_REASON(error) == SSL_R_HTTP_REQUEST) {
            ++of(ssl)->clearTextRequests;
        }
    }
}

// Runs on every ClientHello, before the handshake can fail, so failed handshakes are counted too.
// It never rejects a client.
int LoopbackAppServer::Private::noteHandshake(SSL* ssl, int* /*alert*/, void* /*argument*/)
{
    ++of(ssl)->tlsHandshakes;
    return SSL_CLIENT_HELLO_SUCCESS;
}

// The PEM texts are read through memory BIOs, then the certificate and key are installed and
// checked to match. The local copies are then freed, because the context keeps its own references.
// The callbacks are installed even when loading fails; a false result leads to the constructor's
// is_valid check and qFatal.
bool LoopbackAppServer::Private::setUpTls(SSL_CTX& context, const TlsIdentity& identity)
{
    const auto memory = [](const QByteArray& pem) {
        return BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size()));
    };
    BIO* certificate = memory(identity.certificatePem);
    BIO* key = memory(identity.privateKeyPem);
    X509* x509 = PEM_read_bio_X509(certificate, nullptr, nullptr, nullptr);
    EVP_PKEY* privateKey = PEM_read_bio_PrivateKey(key, nullptr, nullptr, nullptr);
    const bool ok = x509 != nullptr && privateKey != nullptr && SSL_CTX_use_certificate(&context, x509) == 1
                    && SSL_CTX_use_PrivateKey(&context, privateKey) == 1 && SSL_CTX_check_private_key(&context) == 1;
    X509_free(x509);
    EVP_PKEY_free(privateKey);
    BIO_free(certificate);
    BIO_free(key);
    SSL_CTX_set_app_data(&context, this);
    SSL_CTX_set_client_hello_cb(&context, noteHandshake, nullptr);
    SSL_CTX_set_info_callback(&context, noteClearText);
    return ok;
}

LoopbackAppServer::LoopbackAppServer()
    : d(std::make_unique<Private>())
{
    d->server = std::make_unique<httplib::Server>();
    d->start();
}

LoopbackAppServer::LoopbackAppServer(const TlsIdentity& identity)
    : d(std::make_unique<Private>())
{
    d->tls = true;
    d->server = std::make_unique<httplib::SSLServer>(
        [this, &identity](SSL_CTX& context) { return d->setUpTls(context, identity); });
    if (!d->server->is_valid()) {
        qFatal("LoopbackAppServer: the TLS certificate or key is not usable");
    }
    d->start();
}

// The order matters. The stop flag is set under the lock and every waiter is woken first, so held,
// delayed and trickling handlers return. After that, stop() can shut down the pool and end
// listen_after_bind, and join can complete.
LoopbackAppServer::~LoopbackAppServer()
{
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    d->wake.notify_all();
    d->server->stop();
    d->thread.join();
}

QString LoopbackAppServer::baseUrl() const
{
    const QString scheme = d->tls ? QStringLiteral("https") : QStringLiteral("http");
    return QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(d->port);
}

int LoopbackAppServer::tlsHandshakeCount() const
{
    return d->tlsHandshakes;
}

int LoopbackAppServer::clearTextRequestCount() const
{
    return d->clearTextRequests;
}

quint16 LoopbackAppServer::port() const
{
    return static_cast<quint16>(d->port);
}

void LoopbackAppServer::setAnswer(const QString& action, const ScriptedAnswer& answer)
{
    std::lock_guard lock(d->mutex);
    d->answers.insert(action, answer);
}

void LoopbackAppServer::queueAnswer(const QString& action, const ScriptedAnswer& answer)
{
    std::lock_guard lock(d->mutex);
    d->queued[action].append(answer);
}

void LoopbackAppServer::setFallbackAnswer(const ScriptedAnswer& answer)
{
    std::lock_guard lock(d->mutex);
    d->fallback = answer;
}

void LoopbackAppServer::servePage(const QString& path, const QByteArray& body, const QByteArray& contentType)
{
    std::lock_guard lock(d->mutex);
    d->pages.insert(path, ScriptedAnswer::raw(body, 200, contentType));
}

// A counter rather than a flag, so requests held by neverAnswer after this call wait for the next
// release.
void LoopbackAppServer::releaseHeldRequests()
{
    {
        std::lock_guard lock(d->mutex);
        ++d->releases;
    }
    d->wake.notify_all();
}

// Returns a copy taken under the lock, so tests can read it while handlers keep appending.
QList<RecordedRequest> LoopbackAppServer::requests() const
{
    std::lock_guard lock(d->mutex);
    return d->records;
}

QList<RecordedRequest> LoopbackAppServer::requests(const QString& action) const
{
    std::lock_guard lock(d->mutex);
    QList<RecordedRequest> matching;
    for (const RecordedRequest& request : d->records) {
        if (request.action == action) {
            matching.append(request);
        }
    }
    return matching;
}

int LoopbackAppServer::requestCount() const
{
    std::lock_guard lock(d->mutex);
    return static_cast<int>(d->records.size());
}

// Copies the matching records only to count them.
int LoopbackAppServer::requestCount(const QString& action) const
{
    return static_cast<int>(requests(action).size());
}

// Returns false on timeout. E.g. n = 2 with one request so far waits until a second arrives or
// timeoutMs passes.
bool LoopbackAppServer::waitForRequestCount(const QString& action, int n, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return requestCount(action) >= n; }, timeoutMs);
}

// Scripts, queued answers, pages and TLS counters stay; only the records are dropped.
void LoopbackAppServer::clearRecords()
{
    std::lock_guard lock(d->mutex);
    d->records.clear();
}

// Splits on '&' and then only at the first '=', so "a=b=c" gives a -> "b=c" and a bare "flag"
// gives flag -> "". Empty pairs, as in "a=1&&b=2", are skipped. A later duplicate name replaces
// the earlier value.
QMap<QString, QString> LoopbackAppServer::decodeForm(const QByteArray& body)
{
    QMap<QString, QString> fields;
    for (const QByteArray& pair : body.split('&')) {
        if (pair.isEmpty()) {
            continue;
        }
        const qsizetype equals = pair.indexOf('=');
        const QByteArray name = equals < 0 ? pair : pair.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
        fields.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(name)),
                      QString::fromUtf8(QByteArray::fromPercentEncoding(value)));
    }
    return fields;
}
