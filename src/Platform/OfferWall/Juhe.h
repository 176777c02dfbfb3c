#pragma once

#include "Platform/OfferWall/OfferWallDelivery.h"

#include <QObject>
#include <QString>
#include <QStringList>

class JuheRtbAdWall;
class NavigationController;

// Network 21 ("聚合"), simulated. A wall object for the app id and secret with its delegate,
// given the developer's user id; it pushes its wall onto a navigation controller in one of five
// colour schemes. Whenever the wall loads, and after each offer, it delivers the user's score
// at the network; the points are read from the score with JuheScore::point().

class JuheScore
{
public:
    JuheScore() = default;
    explicit JuheScore(int points)
        : m_points(points)
    {
    }
    int point() const { return m_points; }

private:
    int m_points = 0;
};

class JuheRtbAdWallDelegate
{
public:
    virtual ~JuheRtbAdWallDelegate() = default;
    // Asked each time the wall is shown.
    virtual bool juheRtbAdWallLogMode(JuheRtbAdWall* wall) = 0;
    virtual bool juheRtbAdWallTestMode(JuheRtbAdWall* wall) = 0;
    // finishedTasks: the names of the offers finished since the last score.
    virtual void juheRtbAdWallDidReceiveScore(JuheRtbAdWall* wall, const JuheScore& score, const QStringList& finishedTasks) = 0;
    virtual void juheRtbAdWallDidShow(JuheRtbAdWall* /*wall*/) {}
    virtual void juheRtbAdWallDidClose(JuheRtbAdWall* /*wall*/) {}
};

class JuheRtbAdWall : public QObject
{
    Q_OBJECT
public:
    static constexpr int kColorSchemeCount = 5;

    JuheRtbAdWall(const QString& appId, const QString& secretKey, JuheRtbAdWallDelegate* delegate, QObject* parent = nullptr);

    JuheRtbAdWallDelegate* delegate() const { return m_delegate.get(); }
    void setDeveloperUserId(const QString& userId);
    void setColorScheme(int scheme); // 0 to 4
    int colorScheme() const { return m_colorScheme; }
    void showWithNavigationController(NavigationController* navigation);

    // What the delegate answered when the wall was last shown.
    bool isLogMode() const { return m_logMode; }
    bool isTestMode() const { return m_testMode; }

    // Test seam: delivers a score (main thread).
    void simulateScore(int points, const QStringList& finishedTasks = {});

private:
    void deliverScore(int points, const QStringList& finishedTasks);

    QString m_appId;
    QString m_secretKey;
    QString m_userId;
    int m_colorScheme = 0;
    bool m_logMode = false;
    bool m_testMode = false;
    OfferWallDelegateRef<JuheRtbAdWallDelegate> m_delegate;
};
