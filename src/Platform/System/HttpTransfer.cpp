#include "Platform/System/HttpTransfer.h"

#include "Platform/System/HttpRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;

Clock::duration secondsToDuration(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0) {
        seconds = 0;
    }
    // Beyond a day is as good as forever, and keeps the arithmetic below from overflowing.
    seconds = std::min(seconds, 86400.0);
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// The libcurl handles of one thread: the multi handle keeps the connection and DNS caches,
// the easy handle is reset for every attempt.
class ThreadHandles
{
public:
    static ThreadHandles& current()
    {
        thread_local ThreadHandles handles;
        return handles;
    }

    ThreadHandles(const ThreadHandles&) = delete;
    ThreadHandles& operator=(const ThreadHandles&) = delete;
    ~ThreadHandles()
    {
        curl_easy_cleanup(easy);
        curl_multi_cleanup(multi);
    }

    CURLM* multi = nullptr;
    CURL* easy = nullptr;

private:
    ThreadHandles()
    {
        static std::once_flag globalInit;
        std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi = curl_multi_init();
        easy = curl_easy_init();
    }
};

// The same two headers go with every request; libcurl only reads the list.
curl_slist* requestHeaders()
{
    static curl_slist* const headers = [] {
        const QByteArray contentType = QByteArrayLiteral("Content-Type: ") + FormFields::contentType();
        curl_slist* list = curl_slist_append(nullptr, contentType.constData());
        // Without this libcurl waits for "100 Continue" before sending a larger body.
        return curl_slist_append(list, "Expect:");
    }();
    return headers;
}

// Empty: the system's certificate authorities.
class TrustedCertificates
{
public:
    static TrustedCertificates& instance()
    {
        static TrustedCertificates trusted;
        return trusted;
    }
    void set(const QByteArray& pem)
    {
        std::lock_guard lock(m_mutex);
        m_pem = pem;
    }
    QByteArray get() const
    {
        std::lock_guard lock(m_mutex);
        return m_pem;
    }

private:
    mutable std::mutex m_mutex;
    QByteArray m_pem;
};

bool isHttpUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !url.host().isEmpty();
}

// What one attempt has seen so far; the callbacks below run inside curl_multi_perform().
struct Attempt
{
    QByteArray body;
    qint64 maxBytes = 0;
    bool tooLarge = false;
    Clock::time_point lastActivity;
    curl_off_t lastUploaded = 0;
    curl_off_t lastDownloaded = 0;
};

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* attempt = static_cast<Attempt*>(user);
    const size_t bytes = size * count;
    attempt->lastActivity = Clock::now();
    if (attempt->body.size() + static_cast<qint64>(bytes) > attempt->maxBytes) {
        attempt->tooLarge = true;
        return 0; // anything but "bytes" stops the transfer
    }
    attempt->body.append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

size_t onHeader(char*, size_t size, size_t count, void* user)
{
    static_cast<Attempt*>(user)->lastActivity = Clock::now();
    return size * count;
}

// Sent bytes are only visible here; an announced body above the cap fails before it arrives.
int onProgress(void* user, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t, curl_off_t uploaded)
{
    auto* attempt = static_cast<Attempt*>(user);
    if (downloaded != attempt->lastDownloaded || uploaded != attempt->lastUploaded) {
        attempt->lastDownloaded = downloaded;
        attempt->lastUploaded = uploaded;
        attempt->lastActivity = Clock::now();
    }
    if (downloadTotal > attempt->maxBytes) {
        attempt->tooLarge = true;
        return 1;
    }
    return 0;
}

HttpRequest::Error errorForCurlCode(CURLcode code)
{
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return HttpRequest::Error::InvalidUrl;
    default:
        return HttpRequest::Error::ConnectionFailed;
    }
}

void prepare(CURL* easy, const HttpRequest& request, const QByteArray& url, const QByteArray& payload,
             Attempt& attempt)
{
    curl_easy_reset(easy);
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Removing a transfer whose name lookup still runs would otherwise wait for the lookup to
    // end, and a time-out or cancel would wait with it; the lookup thread cleans up after itself.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Already libcurl's defaults; stated so that no later change turns them off unnoticed.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray trusted = TrustedCertificates::instance().get();
    if (!trusted.isEmpty()) {
        curl_blob blob{const_cast<char*>(trusted.constData()), static_cast<size_t>(trusted.size()),
                       CURL_BLOB_COPY};
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
        // The blob replaces the system's bundle file; the system's folder must not add to it.
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, requestHeaders());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(payload.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, payload.constData());
    const QByteArray method = request.requestMethod().toUtf8();
    if (method != "POST") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.constData()); // libcurl copies it
    }
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &attempt);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &attempt);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &attempt);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
}

// One attempt: ends with an answer (None), or with the reason it stopped. Time-outs, the
// deadline and cancellation are ours to watch, so the poll never sleeps past the next of them.
HttpRequest::Error runAttempt(const HttpRequest& request, const std::atomic_bool& cancelled, ThreadHandles& handles,
                              const QByteArray& url, const QByteArray& payload, Attempt& attempt, int& statusCode)
{
    prepare(handles.easy, request, url, payload, attempt);
    const Clock::time_point started = Clock::now();
    const Clock::duration silenceAllowed = secondsToDuration(request.timeOutSeconds());
    const Clock::time_point deadline = started + secondsToDuration(request.deadlineSeconds());
    attempt.lastActivity = started;

    if (curl_multi_add_handle(handles.multi, handles.easy) != CURLM_OK) {
        return HttpRequest::Error::ConnectionFailed;
    }
    HttpRequest::Error stopped = HttpRequest::Error::None;
    bool done = false;
    CURLcode code = CURLE_OK;
    for (;;) {
        int running = 0;
        curl_multi_perform(handles.multi, &running);
        int pending = 0;
        while (CURLMsg* message = curl_multi_info_read(handles.multi, &pending)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == handles.easy) {
                done = true;
                code = message->data.result;
            }
        }
        if (done) {
            break;
        }
        const Clock::time_point now = Clock::now();
        const Clock::time_point silentUntil = attempt.lastActivity + silenceAllowed;
        if (cancelled) {
            stopped = HttpRequest::Error::Cancelled;
        } else if (now >= deadline) {
            stopped = HttpRequest::Error::DeadlineExceeded;
        } else if (now >= silentUntil) {
            stopped = HttpRequest::Error::TimedOut;
        }
        if (stopped != HttpRequest::Error::None) {
            break;
        }
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(std::min(deadline, silentUntil) - now);
        curl_multi_poll(handles.multi, nullptr, 0, static_cast<int>(std::max<qint64>(1, wait.count())), nullptr);
    }
    curl_multi_remove_handle(handles.multi, handles.easy);

    if (!done) {
        return stopped;
    }
    if (attempt.tooLarge) {
        return HttpRequest::Error::TooLarge;
    }
    if (code != CURLE_OK) {
        return errorForCurlCode(code);
    }
    long status = 0;
    curl_easy_getinfo(handles.easy, CURLINFO_RESPONSE_CODE, &status);
    statusCode = static_cast<int>(status);
    return HttpRequest::Error::None;
}

} // namespace

void HttpTransfer::run(HttpRequest& request)
{
    const QUrl url = request.url();
    if (!isHttpUrl(url)) {
        request.setResult(HttpRequest::Error::InvalidUrl, {}, 0);
        return;
    }
    const QByteArray address = url.toEncoded(QUrl::RemoveFragment);
    const QByteArray payload = request.postValues().encoded();
    ThreadHandles& handles = ThreadHandles::current();
    {
        std::lock_guard lock(request.m_mutex);
        request.m_wakeHandle = handles.multi;
    }

    Attempt attempt;
    attempt.maxBytes = request.maxResponseBytes();
    HttpRequest::Error error = HttpRequest::Error::Cancelled;
    int statusCode = 0;
    const int attempts = 1 + std::max(0, request.numberOfTimesToRetryOnTimeout());
    for (int number = 1; number <= attempts && !request.m_cancelled; ++number) {
        request.setAttemptCount(number);
        attempt.body.clear();
        attempt.tooLarge = false;
        attempt.lastUploaded = 0;
        attempt.lastDownloaded = 0;
        error = runAttempt(request, request.m_cancelled, handles, address, payload, attempt, statusCode);
        if (error != HttpRequest::Error::TimedOut) {
            break;
        }
    }

    {
        std::lock_guard lock(request.m_mutex);
        request.m_wakeHandle = nullptr;
    }
    if (error == HttpRequest::Error::None) {
        request.setResult(error, attempt.body, statusCode);
    } else {
        request.setResult(error, {}, 0);
    }
}

void HttpTransfer::setTrustedCertificates(const QByteArray& pem)
{
    TrustedCertificates::instance().set(pem);
}

void HttpTransfer::wake(void* multiHandle)
{
    curl_multi_wakeup(static_cast<CURLM*>(multiHandle));
}
