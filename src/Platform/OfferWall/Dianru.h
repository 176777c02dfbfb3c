#pragma once

#include <QString>

class QWidget;

// Network 4 ("点入"), simulated. Started once with its app key; shows its wall inside a host
// view that the caller gives, and tells the receiver of the show call whether the wall is
// ready (the caller then puts the host view on screen), not available, or closed.

class DianruAdWallDelegate
{
public:
    virtual ~DianruAdWallDelegate() = default;
    virtual void dianruAdWallNotAvailable() = 0;
    virtual void dianruAdWallReady() = 0;
    virtual void dianruAdWallClosed() = 0;
    virtual void dianruAdWallWillAppear() {}
    virtual void dianruAdWallDidAppear() {}
    virtual void dianruAdWallWillDisappear() {}
    virtual void dianruAdWallDidDisappear() {}
};

class DianruAdWall
{
public:
    // The channel may be null (nothing passed).
    static void beginWithAppKey(const QString& appKey, const QString& channel, const QString& userId);
    // Fills the host view with the wall, then calls the receiver back (later): ready, or not
    // available when the library was not started with an app key or there is no host view.
    static void showAdWall(bool animated, QWidget* hostView, DianruAdWallDelegate* receiver);

    // Test seams: the next show reports the wall as not available; any callback of the last
    // receiver, delivered as the library delivers (main thread).
    static void setNextShowUnavailableForTesting(bool unavailable);
    static void simulateCallback(void (DianruAdWallDelegate::*callback)());
    // Also forgets the analytics library's start.
    static void resetForTesting();
};

// The analytics library that starts together with network 4.
class DianruAnalytics
{
public:
    static void start();
    static bool isStarted();
};
