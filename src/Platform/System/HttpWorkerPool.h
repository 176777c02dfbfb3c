#pragma once

#include "Platform/System/HttpRequest.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// The threads that run asynchronous requests. Threads are started on demand (up to a few)
// and then wait for more work; each keeps its own libcurl handles, so connections are reused.
class HttpWorkerPool
{
public:
    static HttpWorkerPool& instance();
    ~HttpWorkerPool();

    void submit(const HttpRequestPtr& request);

    // Forgets the requests still waiting and joins every thread; the threads come back with the
    // next submit. Running requests must have been cancelled before, or the join waits for them.
    void shutdown();

private:
    HttpWorkerPool() = default;
    void work();

    static constexpr std::size_t kMaxThreads = 8;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<HttpRequestPtr> m_waiting;
    std::vector<std::thread> m_threads;
    std::size_t m_idleThreads = 0;
    bool m_stopping = false;
};
