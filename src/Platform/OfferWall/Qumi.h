#pragma once

#include "Platform/OfferWall/OfferWallDelivery.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QumiOfferWall;
class ViewController;

// Network 19 ("趣米"), simulated.
//
// The library is started with its app id and secret; the recommendation object (QumiOfferWall)
// carries both the wall and the points service of the user's account at the network. With
// automatic points fetching on, it reports the points newly earned after each offer; the
// delegate may then ask for the account's remaining points or have points added to it, and
// gets the remaining points in the answer.

class QumiConnect
{
public:
    // The channel may be null (nothing passed).
    static void startWithAppId(const QString& appId, const QString& secretKey, const QString& appChannel);
    static bool isStarted();
    static void resetForTesting();
};

class QumiOfferWallDelegate
{
public:
    virtual ~QumiOfferWallDelegate() = default;
    virtual void qumiDidReceiveNewPoints(QumiOfferWall* wall, int points) = 0;
    virtual void qumiDidFailToFetchPoints(QumiOfferWall* wall, const OfferWallError& error) = 0;
    virtual void qumiDidCheckPoints(QumiOfferWall* wall, int remainingPoints) = 0;
    virtual void qumiDidFailToCheckPoints(QumiOfferWall* /*wall*/, const OfferWallError& /*error*/) {}
    virtual void qumiDidAwardPoints(QumiOfferWall* wall, int remainingPoints) = 0;
    virtual void qumiDidFailToAwardPoints(QumiOfferWall* /*wall*/, const OfferWallError& /*error*/) {}
    virtual void qumiOfferWallDidPresent(QumiOfferWall* /*wall*/) {}
    virtual void qumiOfferWallDidDismiss(QumiOfferWall* /*wall*/) {}
};

class QumiOfferWall : public QObject
{
    Q_OBJECT
public:
    explicit QumiOfferWall(const QString& pointUserId, QObject* parent = nullptr);

    void setDelegate(QumiOfferWallDelegate* delegate);
    QumiOfferWallDelegate* delegate() const { return m_delegate.get(); }
    void setRootViewController(ViewController* controller);
    void setHiddenStatusBar(bool hidden);
    void setAutoGetPoints(bool automatic);

    // Presents the wall over the root view controller.
    void presentQumiOfferWall();
    // Answered through qumiDidCheckPoints / qumiDidFailToCheckPoints.
    void checkPoints();
    // Answered through qumiDidAwardPoints / qumiDidFailToAwardPoints with the remaining points.
    void awardPoints(int points);

    // Test seams, delivered as the library delivers (main thread).
    void simulateNewPoints(int points);
    void simulateFetchFailure();

private:
    void reportNewPoints(int points);
    // Asks the network for the account's points and hands them to one of the two answers.
    void answerWithRemainingPoints(void (QumiOfferWallDelegate::*answered)(QumiOfferWall*, int),
                                   void (QumiOfferWallDelegate::*failed)(QumiOfferWall*, const OfferWallError&));

    QString m_pointUserId;
    QPointer<ViewController> m_root;
    bool m_autoGetPoints = false;
    OfferWallDelegateRef<QumiOfferWallDelegate> m_delegate;
};
