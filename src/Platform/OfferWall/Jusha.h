#pragma once

#include "Platform/OfferWall/OfferWallDelivery.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

// Network 22 ("巨鲨"), simulated. Loaded once with its app id, the sub id (the user's
// identity), a type, a user id and its app key; shows its wall over the key window's top screen
// and posts the points that the user earned since its last report in its points-received
// notification (user info: the points under kFreshPointsKey).
//
// Unlike the other libraries it does not promise the main thread: it posts on whatever thread
// its report runs on.
class JushaOfferWall : public QObject
{
    Q_OBJECT
public:
    static const QString kPointsReceivedNotification;
    static const QString kFreshPointsKey;

    static JushaOfferWall* shared(); // observe pointsReceived() here

    static void loadWithAppId(const QString& appId, const QString& subId, const QString& type, const QString& userId,
                              const QString& appKey);
    static void showOfferWall(bool rewarded, std::function<void()> didShow, std::function<void()> didDismiss);

    // Test seam: posts the notification on the calling thread with this value under the
    // fresh-points key (an invalid QVariant: no entry at all).
    static void simulatePointsReceived(const QVariant& freshPoints);

    static void resetForTesting();

signals:
    void pointsReceived(const OfferWallNotification& notification);

private:
    JushaOfferWall() = default;
};
