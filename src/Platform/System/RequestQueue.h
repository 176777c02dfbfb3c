#pragma once

#include "Platform/System/HttpRequest.h"

#include <QList>

// A screen's own queue of asynchronous requests. Requests added before go() wait; go() starts
// every waiting request (and any added later) on the client's worker pool, at most
// maxConcurrentOperationCount() at a time; completions arrive on the main thread, each request
// calling its own finish or failure callback.
class RequestQueue
{
public:
    RequestQueue();
    ~RequestQueue(); // cancels what is still running, dropping its callbacks

    void addOperation(const HttpRequestPtr& request);
    void go();
    QList<HttpRequestPtr> operations() const;   // not yet ended
    int requestsCount() const;
    void cancelAllOperations();                  // cancels, keeping callbacks dropped
    void reset();                                // cancels all and forgets them
    void setMaxConcurrentOperationCount(int count);
    int maxConcurrentOperationCount() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};
