#pragma once

// Waiting in tests. A test waits for the state it checks (QTRY_*, QSignalSpy::wait,
// LoopbackAppServer::waitForRequestCount), so that a slow or busy machine only makes it
// slower. A fixed wait is only for a check that something does not happen, and every such
// wait goes through this one function: none may stand before a check that something did.
namespace TestWait {

// Runs the event loop for ms milliseconds: the time that whatever must not happen (a request,
// a callback, an alert, a second report) gets to show itself before the test checks that it
// did not.
void quietPeriod(int ms);

} // namespace TestWait
