/*
 * Detaches and cancels a screen's pending requests, then releases the queue or the single request;
 * a null pointer does nothing.
 */
#include "ViewControllers/ScreenRequests.h"

void dropScreenRequests(std::unique_ptr<RequestQueue>& queue)
{
    if (!queue)
        return;
    const QList<HttpRequestPtr> operations = queue->operations();
    for (const HttpRequestPtr& request : operations)
        request->clearDelegatesAndCancel();
    queue->reset();
    queue.reset();
}

void dropScreenRequest(HttpRequestPtr& request)
{
    if (!request)
        return;
    request->clearDelegatesAndCancel();
    request.reset();
}
