#pragma once

#include "Platform/OfferWall/OfferWallDelivery.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

class Window;

// Network 1 ("有米"), simulated. Configured once per process through class calls; shows its
// wall over its full-screen window (the key window when none was given) and posts the points
// that the user has newly earned through its points manager.

class YoumiConfig
{
public:
    static void setUseInAppStore(bool useInAppStore);
    static void setUserID(const QString& userId);
    static void launchWithAppID(const QString& appId, const QString& appSecret);
    static void setFullScreenWindow(Window* window);

    static QString userID();
    static bool isLaunched(); // with a non-empty app id and secret
    static Window* fullScreenWindow();

    // Forgets everything the library was given (the whole library).
    static void resetForTesting();
};

class YoumiPointsManager : public QObject
{
    Q_OBJECT
public:
    // The notification's user info holds the newly earned points (int) under kFreshPointsKey.
    static const QString kPointsReceivedNotification;
    static const QString kFreshPointsKey;

    static YoumiPointsManager* shared(); // observe pointsReceived() here

    static void setManualCheck(bool manualCheck); // NO: the manager checks by itself
    static void enable();
    static bool isEnabled();

    // Test seam: posts the notification (on the main thread).
    static void simulatePointsReceived(int freshPoints);

signals:
    void pointsReceived(const OfferWallNotification& notification);

private:
    YoumiPointsManager() = default;
};

class YoumiWall
{
public:
    static void enable();
    // Shows the wall over the full-screen window's top screen; the callbacks run when it has
    // been shown and when it has been closed. Shows nothing when there is no window.
    static void showOffers(bool rewarded, std::function<void()> didShow, std::function<void()> didDismiss);
};
