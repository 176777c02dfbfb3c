#pragma once

#include "Platform/OfferWall/OfferWallDelivery.h"

#include <QMetaType>
#include <QObject>
#include <QString>

class ViewController;

// Network 7 ("万普世纪"), simulated. Connected once with its app id and given the user's id;
// shows its offer list over a screen and, whenever the user's points at the network change,
// posts its points-update notification whose object is a WapsUserPoints. The device
// identifiers that it hands out are in WapsIdentifiers.

class WapsUserPoints
{
public:
    WapsUserPoints() = default;
    explicit WapsUserPoints(int points)
        : m_points(points)
    {
    }
    int getPointsValue() const { return m_points; }

private:
    int m_points = 0;
};
Q_DECLARE_METATYPE(WapsUserPoints)

class WapsConnect : public QObject
{
    Q_OBJECT
public:
    static const QString kUpdatePointsNotification;

    static WapsConnect* shared(); // observe pointsUpdated() here

    static void getConnect(const QString& appId);
    static void setUserId(const QString& userId);
    static void showList(ViewController* presenter);

    static QString userId();

    // Test seam: posts the notification with these points (on the main thread).
    static void simulatePointsUpdated(int points);
    static void resetForTesting();

signals:
    // notification.object holds a WapsUserPoints.
    void pointsUpdated(const OfferWallNotification& notification);

private:
    WapsConnect() = default;
};
