/*
 * Runs HttpRequests through a shared State that holds a waiting list, a running list, the limit
 * and a going flag, all under one mutex. Every entry point changes State under the lock and then
 * calls startWhatFits. That moves requests from waiting to running while the limit allows and
 * starts them after the lock is released. Each started request gets a hook that runs when its
 * transfer ends. The hook removes the request from running and starts the next waiting ones, so
 * the queue drains without polling.
 */
#include "Platform/System/RequestQueue.h"

#include <mutex>

// Shared with the hooks of the running requests, which call back from worker threads; a hook
// holds it weakly, so a destroyed queue is simply no longer told.
struct RequestQueue::State : std::enable_shared_from_this<RequestQueue::State>
{
    std::mutex mutex;
    QList<HttpRequestPtr> waiting;
    QList<HttpRequestPtr> running;
    int maxConcurrent = 4;
    bool going = false;

    // Under the lock: moves what may start now from waiting to running.
    QList<HttpRequestPtr> takeStartable()
    {
        QList<HttpRequestPtr> startable;
        // With the limit at 4, six requests added before go() start four at go(). The other two
        // each start when an earlier one ends.
        while (going && !waiting.isEmpty() && running.size() < maxConcurrent) {
            HttpRequestPtr request = waiting.takeFirst();
            if (request->isStarted()) {
                continue; // started elsewhere: it would never tell this queue that it ended
            }
            running.append(request);
            startable.append(request);
        }
        return startable;
    }

    // Outside the lock: a start may end at once (an abandoned request) and call transferEnded().
    void start(const QList<HttpRequestPtr>& requests)
    {
        for (const HttpRequestPtr& request : requests) {
            // shared_from_this requires State to be owned by a shared_ptr, which the constructor's
            // make_shared provides.
            std::weak_ptr<State> weakState = shared_from_this();
            HttpRequest* ended = request.get();
            // The hook is set before starting, so a request that ends inside startAsynchronous
            // still reports back.
            request->setOnTransferEnded([weakState, ended] {
                if (const auto state = weakState.lock()) {
                    state->transferEnded(ended);
                }
            });
            request->startAsynchronous();
        }
    }

    void transferEnded(HttpRequest* request)
    {
        QList<HttpRequestPtr> startable;
        {
            std::lock_guard lock(mutex);
            // Requests are matched by pointer; after a cancel has emptied the lists, this removes
            // nothing.
            running.removeIf([request](const HttpRequestPtr& item) { return item.get() == request; });
            startable = takeStartable();
        }
        start(startable);
    }

    void startWhatFits()
    {
        QList<HttpRequestPtr> startable;
        {
            std::lock_guard lock(mutex);
            startable = takeStartable();
        }
        start(startable);
    }
};

RequestQueue::RequestQueue()
    : m_state(std::make_shared<State>())
{
}

RequestQueue::~RequestQueue()
{
    cancelAllOperations();
}

void RequestQueue::addOperation(const HttpRequestPtr& request)
{
    // A null request is ignored.
    if (!request) {
        return;
    }
    {
        std::lock_guard lock(m_state->mutex);
        m_state->waiting.append(request);
    }
    m_state->startWhatFits();
}

void RequestQueue::go()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->going = true;
    }
    m_state->startWhatFits();
}

QList<HttpRequestPtr> RequestQueue::operations() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->running + m_state->waiting;
}

int RequestQueue::requestsCount() const
{
    std::lock_guard lock(m_state->mutex);
    return static_cast<int>(m_state->running.size() + m_state->waiting.size());
}

void RequestQueue::cancelAllOperations()
{
    QList<HttpRequestPtr> all;
    {
        std::lock_guard lock(m_state->mutex);
        all = m_state->running + m_state->waiting;
        // The lists are emptied before cancelling, so hooks fired by the cancels find nothing to
        // remove and nothing waiting to start.
        m_state->running.clear();
        m_state->waiting.clear();
    }
    for (const HttpRequestPtr& request : all) {
        request->clearDelegatesAndCancel();
    }
}

void RequestQueue::reset()
{
    cancelAllOperations();
    std::lock_guard lock(m_state->mutex);
    // With going back to false, requests added later wait until go() is called again.
    m_state->going = false;
}

void RequestQueue::setMaxConcurrentOperationCount(int count)
{
    {
        std::lock_guard lock(m_state->mutex);
        // Values below 1 become 1, so a count of 0 still runs one at a time. Lowering the limit
        // never stops running requests; it only holds back new starts.
        m_state->maxConcurrent = std::max(1, count);
    }
    m_state->startWhatFits();
}

int RequestQueue::maxConcurrentOperationCount() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->maxConcurrent;
}
