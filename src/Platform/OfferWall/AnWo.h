#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class ViewController;

// Network 14 ("安沃"), simulated. Given the user's identity as its keywords; callers register a
// handler for each response event they want; the handler then reads the library's latest error
// code and current points.
//
// Events: 1 the wall was presented, 2 it was closed, 4 the points were refreshed, 8 a points
// operation finished (also raised when the wall has loaded its accounting data), 16 the wall
// failed. A credited offer raises event 8 with error code 0 and the user's points.
class AnWoOfferWall
{
public:
    enum ResponseEvent : unsigned {
        WallPresented = 1,
        WallDismissed = 2,
        PointsRefreshed = 4,
        PointsOperationFinished = 8,
        WallFailed = 16,
    };
    using ResponseHandler = std::function<void()>;

    static void setKeywords(const QStringList& keywords);
    // The handler runs for every event in the mask, on the main thread, while the receiver
    // lives (a null receiver: always).
    static void registerResponseEvents(unsigned eventMask, QObject* receiver, ResponseHandler handler);
    // Drops every handler of the events in the mask.
    static void unregisterResponseEvents(unsigned eventMask);
    // Presents the wall over the screen. False, and nothing shown, without a publisher id or a
    // screen.
    static bool presentOfferWall(const QString& publisherId, ViewController* presenter);

    // What the latest event reports: 0 for success, the user's points at the network.
    static int latestErrorCode();
    static int currentPoints();

    // Test seam: raises the event with this error code and these points (main thread).
    static void simulateResponseEvent(unsigned event, int errorCode, int currentPoints);

    static void resetForTesting();
};
