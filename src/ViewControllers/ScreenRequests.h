#pragma once

#include "Platform/System/HttpRequest.h"
#include "Platform/System/RequestQueue.h"

#include <memory>

// What a screen does with its asynchronous requests when it goes: each still-queued request
// loses its delegate and callbacks and is cancelled, so no completion reaches the dying screen;
// then the queue is reset and let go.
void dropScreenRequests(std::unique_ptr<RequestQueue>& queue);
void dropScreenRequest(HttpRequestPtr& request);
