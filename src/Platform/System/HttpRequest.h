#pragma once

#include "Platform/System/FormBody.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class HttpRequest;
using HttpRequestPtr = std::shared_ptr<HttpRequest>;
using HttpCallback = std::function<void(HttpRequest*)>;

// One form POST to one address, built unstarted and started once by its owner:
//  - startSynchronous() runs it on the calling thread and returns when it has ended (it calls
//    no callback: the caller reads the result);
//  - startAsynchronous() runs it on the client's worker pool; exactly one of the finish or
//    failure callbacks is then called, on the main thread;
//  - RequestQueue runs several with the same callbacks.
// "Finished" means an HTTP answer arrived (whatever its status; its bytes are kept). "Failed"
// means none did: time-out after the retries, connection refused or broken, body too large,
// deadline passed, an address that is not a URL, or a scheme other than http/https.
// An attempt times out after timeOutSeconds() without a byte sent or received; only a time-out
// is retried. Redirects are not followed. TLS certificates are always verified.
class HttpRequest : public std::enable_shared_from_this<HttpRequest>
{
public:
    enum class Error {
        None,
        TimedOut,          // no activity for the time-out, on every attempt
        ConnectionFailed,  // refused, reset, broken, DNS, TLS
        TooLarge,          // answer body above maxResponseBytes()
        DeadlineExceeded,  // one attempt ran longer than deadlineSeconds()
        InvalidUrl,        // not a URL, or not http/https
        Cancelled,
    };

    static HttpRequestPtr create(const QUrl& url);
    ~HttpRequest();

    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    QUrl url() const { return m_url; }

    void setRequestMethod(const QString& method) { m_method = method; }
    QString requestMethod() const { return m_method; }
    void addPostValue(const QString& name, const QString& value) { m_fields.set(name, value); }
    const FormFields& postValues() const { return m_fields; }

    void setTimeOutSeconds(double seconds) { m_timeoutSeconds = seconds; }
    double timeOutSeconds() const { return m_timeoutSeconds; }
    void setNumberOfTimesToRetryOnTimeout(int retries) { m_retriesOnTimeout = retries; }
    int numberOfTimesToRetryOnTimeout() const { return m_retriesOnTimeout; }
    void setDeadlineSeconds(double seconds) { m_deadlineSeconds = seconds; }
    double deadlineSeconds() const { return m_deadlineSeconds; }
    void setMaxResponseBytes(qint64 bytes) { m_maxResponseBytes = bytes; }
    qint64 maxResponseBytes() const { return m_maxResponseBytes; }

    // Callbacks are tied to the delegate: once it is destroyed they are never called.
    // With no delegate set they are tied to nothing and always called.
    void setDelegate(QObject* delegate);
    QObject* delegate() const { return m_delegate.data(); }
    void setDidFinishCallback(HttpCallback callback);
    void setDidFailCallback(HttpCallback callback);
    // Drops the delegate and both callbacks (also a completion already queued for the main
    // thread), then cancels.
    void clearDelegatesAndCancel();
    // Stops the transfer within 100 ms; an asynchronous request then reports nothing.
    void cancel();

    void startSynchronous();
    void startAsynchronous();

    bool isStarted() const;
    bool isFinished() const;   // ended, one way or the other
    bool isCancelled() const;
    Error error() const;
    bool failed() const { return error() != Error::None; }
    int responseStatusCode() const;
    QByteArray responseData() const; // empty when no answer arrived
    int attemptCount() const;        // attempts made so far (1 + retries used)

    // Cancels every request that is running or waiting (dropping what it would report) and joins
    // the client's worker threads. Called on quit and terminate, before the application object
    // goes; the application object's destruction calls it too. Later asynchronous starts bring
    // the workers back.
    static void shutdownAll();
    // For the end of the program: as shutdownAll(), and every later start, on any thread, ends
    // at once as cancelled, so that a worker still running cannot start a request and keep the
    // program waiting.
    static void refuseNewRequests();

    // For tests only: the certificate authorities (PEM) that https servers are verified against,
    // in place of the system's; empty bytes bring the system's back. Verification itself stays
    // on. Nothing else sets it: no setting, environment variable or option reaches it.
    static void setTrustedCertificatesForTesting(const QByteArray& pem);

private:
    explicit HttpRequest(const QUrl& url);

    // The transfer runs on libcurl's multi interface (HttpTransfer); asynchronous requests run on
    // the worker pool (HttpWorkerPool) and report through deliverCompletion() on the main thread.
    friend class HttpTransfer;
    friend class HttpWorkerPool;
    friend class RequestQueue;
    static void cancelAllRunning();
    bool markStarted();          // once only, and joins the running requests unless refused
    void runOnWorker();          // worker thread: the transfer, then the completion is queued
    void abandon();              // a waiting asynchronous request that will never run
    void deliverCompletion();    // main thread
    void setResult(Error error, const QByteArray& data, int statusCode);
    void setAttemptCount(int attempts);
    void setOnTransferEnded(std::function<void()> hook);

    QUrl m_url;
    QString m_method = QStringLiteral("POST");
    FormFields m_fields;
    double m_timeoutSeconds = 5.0;
    int m_retriesOnTimeout = 2;
    double m_deadlineSeconds = 60.0;
    qint64 m_maxResponseBytes = 8 * 1024 * 1024;

    QPointer<QObject> m_delegate;
    bool m_hasDelegate = false;

    mutable std::mutex m_mutex; // guards the callbacks, the hook and the result fields below
    HttpCallback m_didFinish;
    HttpCallback m_didFail;
    std::function<void()> m_onTransferEnded; // a queue's bookkeeping, on the worker thread
    QByteArray m_responseData;
    int m_statusCode = 0;
    Error m_error = Error::None;
    int m_attempts = 0;
    void* m_wakeHandle = nullptr; // the multi handle running this request, for cancel()
    std::atomic_bool m_started{false};
    std::atomic_bool m_finished{false};
    std::atomic_bool m_cancelled{false};
    std::atomic_bool m_callbacksDropped{false};
    bool m_delivered = false; // main thread only
};
