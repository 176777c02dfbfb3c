#include "Platform/System/HttpWorkerPool.h"

#include <QCoreApplication>

namespace {
void shutdownBeforeApplicationGoes()
{
    HttpRequest::shutdownAll();
}
} // namespace

HttpWorkerPool& HttpWorkerPool::instance()
{
    static HttpWorkerPool pool;
    return pool;
}

HttpWorkerPool::~HttpWorkerPool()
{
    HttpRequest::cancelAllRunning();
    shutdown();
}

void HttpWorkerPool::submit(const HttpRequestPtr& request)
{
    std::unique_lock lock(m_mutex);
    if (m_stopping) {
        // A queue starting its next request while the program shuts down.
        lock.unlock();
        request->abandon();
        return;
    }
    m_waiting.push_back(request);
    // An idle thread that has not woken yet is already promised to an earlier request.
    if (m_waiting.size() > m_idleThreads && m_threads.size() < kMaxThreads) {
        // Workers queue their completions to the application object: they must be gone before
        // it is. Registered once; the pool may start and stop many times.
        static const bool routineAdded = [] {
            qAddPostRoutine(shutdownBeforeApplicationGoes);
            return true;
        }();
        Q_UNUSED(routineAdded);
        m_threads.emplace_back([this] { work(); });
    }
    lock.unlock();
    m_wake.notify_one();
}

void HttpWorkerPool::shutdown()
{
    std::deque<HttpRequestPtr> waiting;
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        waiting.swap(m_waiting);
        threads.swap(m_threads);
    }
    m_wake.notify_all();
    for (const HttpRequestPtr& request : waiting) {
        request->abandon();
    }
    for (std::thread& thread : threads) {
        if (thread.get_id() != std::this_thread::get_id()) {
            thread.join();
        } else {
            thread.detach(); // a callback of the pool's own work cannot wait for itself
        }
    }
    std::lock_guard lock(m_mutex);
    m_stopping = false;
    m_idleThreads = 0;
}

void HttpWorkerPool::work()
{
    for (;;) {
        HttpRequestPtr request;
        {
            std::unique_lock lock(m_mutex);
            ++m_idleThreads;
            m_wake.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
            --m_idleThreads;
            if (m_stopping) {
                return;
            }
            request = std::move(m_waiting.front());
            m_waiting.pop_front();
        }
        request->runOnWorker();
    }
}
