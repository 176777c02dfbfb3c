#pragma once

#include "Platform/OfferWall/OfferWallDelivery.h"

#include <QObject>
#include <QString>

class ViewController;

// Network 18 ("指盟"), simulated. Started with its app id and the user's identity, then
// enabled; whenever it learns the user's points at the network (once enabled, and after each
// offer) it posts its points-updated notification, whose object is a dictionary with the points
// as text under "point".
class ZhiMenAd : public QObject
{
    Q_OBJECT
public:
    static const QString kPointsUpdatedNotification;
    static const QString kPointKey; // "point"

    static ZhiMenAd* shared(); // observe pointsUpdated() here

    static void startWithAppId(const QString& appId, const QString& userId);
    // Also asks the network for the user's points, which it then posts.
    static void enable();
    static void showOfferWall(ViewController* presenter, bool animated);

    // Test seam: posts the notification with this text under "point" (main thread).
    static void simulatePointsUpdated(const QString& pointText);

    static void resetForTesting();

signals:
    // notification.object is a QVariantMap {"point": "<points>"}.
    void pointsUpdated(const OfferWallNotification& notification);

private:
    ZhiMenAd() = default;
};
