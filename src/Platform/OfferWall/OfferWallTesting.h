#pragma once

#include <functional>

// Test seams shared by the simulated libraries. Each library has its own as well (simulate...,
// ...ForTesting); the calls every library received are in OfferWallCalls.
namespace OfferWallTesting {

// Forgets what every library was given and every test setting, and clears the call log.
// Library objects that the application made (wall managers, wall controllers) stay as they
// are; so do walls on screen.
void resetAll();

// Delivers a callback of a network's library as that library delivers: for network 22 on the
// calling thread, for every other network on the main thread (queued when called elsewhere).
// Lets a test raise any delegate callback: deliver(19, [w] { w->delegate()->qumiDidCheckPoints(w, 120); }).
void deliver(int network, std::function<void()> callback);

// Runs the function on a thread of its own and waits for it to end, so that a test can start
// a library's report off the main thread. What the report queues for the main thread runs once
// the test returns to the event loop.
void runOnWorkerThread(const std::function<void()>& function);

} // namespace OfferWallTesting
