#include "Platform/System/HttpRequest.h"

#include "Platform/System/HttpTransfer.h"
#include "Platform/System/HttpWorkerPool.h"

#include <QCoreApplication>

#include <unordered_set>

namespace {

// Every request between its start and the end of its transfer, so that shutdown can stop them.
class RunningRequests
{
public:
    static RunningRequests& instance()
    {
        static RunningRequests running;
        return running;
    }
    void add(HttpRequest* request)
    {
        std::lock_guard lock(m_mutex);
        m_requests.insert(request);
    }
    void remove(HttpRequest* request)
    {
        std::lock_guard lock(m_mutex);
        m_requests.erase(request);
    }
    // cancel() only sets a flag and wakes a poll, so it is safe to call under the lock.
    void cancelAll()
    {
        std::lock_guard lock(m_mutex);
        for (HttpRequest* request : m_requests) {
            request->cancel();
        }
    }

private:
    std::mutex m_mutex;
    std::unordered_set<HttpRequest*> m_requests;
};

} // namespace

HttpRequestPtr HttpRequest::create(const QUrl& url)
{
    return HttpRequestPtr(new HttpRequest(url));
}

HttpRequest::HttpRequest(const QUrl& url)
    : m_url(url)
{
}

HttpRequest::~HttpRequest() = default;

void HttpRequest::setDelegate(QObject* delegate)
{
    std::lock_guard lock(m_mutex);
    m_delegate = delegate;
    m_hasDelegate = delegate != nullptr;
}

void HttpRequest::setDidFinishCallback(HttpCallback callback)
{
    std::lock_guard lock(m_mutex);
    m_didFinish = std::move(callback);
}

void HttpRequest::setDidFailCallback(HttpCallback callback)
{
    std::lock_guard lock(m_mutex);
    m_didFail = std::move(callback);
}

void HttpRequest::clearDelegatesAndCancel()
{
    m_callbacksDropped = true;
    HttpCallback finish;
    HttpCallback fail;
    {
        std::lock_guard lock(m_mutex);
        m_delegate.clear();
        // Destroyed outside the lock: a callback may own the last reference to something big.
        finish.swap(m_didFinish);
        fail.swap(m_didFail);
    }
    cancel();
}

void HttpRequest::cancel()
{
    m_cancelled = true;
    std::lock_guard lock(m_mutex);
    if (m_wakeHandle) {
        HttpTransfer::wake(m_wakeHandle);
    }
}

namespace {
// Raised once the program ends: no request may start any more.
std::atomic_bool refusingNewRequests{false};
} // namespace

bool HttpRequest::markStarted()
{
    if (m_started.exchange(true)) {
        return false;
    }
    RunningRequests::instance().add(this);
    // Checked after joining the running requests: a shutdown either sees this request or has
    // already raised the flag.
    if (refusingNewRequests.load()) {
        abandon();
        return false;
    }
    return true;
}

void HttpRequest::startSynchronous()
{
    if (!markStarted()) {
        return;
    }
    HttpTransfer::run(*this);
    RunningRequests::instance().remove(this);
    m_finished = true;
}

void HttpRequest::startAsynchronous()
{
    if (!markStarted()) {
        return;
    }
    HttpWorkerPool::instance().submit(shared_from_this());
}

void HttpRequest::runOnWorker()
{
    HttpTransfer::run(*this);
    RunningRequests::instance().remove(this);
    m_finished = true;
    std::function<void()> transferEnded;
    {
        std::lock_guard lock(m_mutex);
        transferEnded.swap(m_onTransferEnded);
    }
    if (transferEnded) {
        transferEnded();
    }
    // Queued even when nothing will be reported, so that the request (and its callbacks) is
    // released on the main thread. With no application object left there is no main thread
    // to report to.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            application, [self = shared_from_this()] { self->deliverCompletion(); }, Qt::QueuedConnection);
    }
}

void HttpRequest::abandon()
{
    cancel();
    setResult(Error::Cancelled, {}, 0);
    RunningRequests::instance().remove(this);
    m_finished = true;
}

void HttpRequest::deliverCompletion()
{
    if (m_delivered || m_cancelled || m_callbacksDropped) {
        return;
    }
    HttpCallback callback;
    {
        std::lock_guard lock(m_mutex);
        if (m_hasDelegate && !m_delegate) {
            return;
        }
        callback = m_error == Error::None ? m_didFinish : m_didFail;
    }
    m_delivered = true;
    if (callback) {
        callback(this);
    }
}

void HttpRequest::cancelAllRunning()
{
    RunningRequests::instance().cancelAll();
}

void HttpRequest::refuseNewRequests()
{
    refusingNewRequests.store(true);
    shutdownAll();
}

void HttpRequest::shutdownAll()
{
    cancelAllRunning();
    HttpWorkerPool::instance().shutdown();
}

void HttpRequest::setTrustedCertificatesForTesting(const QByteArray& pem)
{
    HttpTransfer::setTrustedCertificates(pem);
}

void HttpRequest::setResult(Error error, const QByteArray& data, int statusCode)
{
    std::lock_guard lock(m_mutex);
    m_error = error;
    m_responseData = data;
    m_statusCode = statusCode;
}

void HttpRequest::setAttemptCount(int attempts)
{
    std::lock_guard lock(m_mutex);
    m_attempts = attempts;
}

void HttpRequest::setOnTransferEnded(std::function<void()> hook)
{
    std::lock_guard lock(m_mutex);
    m_onTransferEnded = std::move(hook);
}

bool HttpRequest::isStarted() const
{
    return m_started;
}

bool HttpRequest::isFinished() const
{
    return m_finished;
}

bool HttpRequest::isCancelled() const
{
    return m_cancelled;
}

HttpRequest::Error HttpRequest::error() const
{
    std::lock_guard lock(m_mutex);
    return m_error;
}

int HttpRequest::responseStatusCode() const
{
    std::lock_guard lock(m_mutex);
    return m_statusCode;
}

QByteArray HttpRequest::responseData() const
{
    std::lock_guard lock(m_mutex);
    return m_responseData;
}

int HttpRequest::attemptCount() const
{
    std::lock_guard lock(m_mutex);
    return m_attempts;
}
