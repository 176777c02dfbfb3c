#pragma once

#include "Platform/OfferWall/OfferWallDelivery.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class LimeiAdWall;
class OfferWallView;
class QWidget;
class ViewController;

// Network 3 ("力美"), simulated. Its wall object loads the wall on request and hands it to the
// delegate as a view, which the delegate shows inside a screen of its own; when the user closes
// the wall the delegate gets the view back to take it down.

class LimeiAdWallDelegate
{
public:
    virtual ~LimeiAdWallDelegate() = default;
    virtual void limeiAdWallDidReceiveAdWall(LimeiAdWall* wall, QWidget* wallView) = 0;
    virtual void limeiAdWallDidFailToLoad(LimeiAdWall* wall, const OfferWallError& error) = 0;
    virtual void limeiAdWallDidDismiss(LimeiAdWall* wall, QWidget* wallView) = 0;
    virtual void limeiAdWallWillLeaveApplication(LimeiAdWall* /*wall*/) {}
    virtual void limeiAdWallDidPresentScreen(LimeiAdWall* /*wall*/) {}
    virtual void limeiAdWallMailNotConfigured(LimeiAdWall* /*wall*/) {}
};

class LimeiAdWall : public QObject
{
    Q_OBJECT
public:
    static constexpr int kAdTypeOfferWall = 3;
    static const QString kUserInfoAccountNameKey; // "accountname": the user's identity

    LimeiAdWall(const QString& adUnitId, int adType, ViewController* rootViewController, const QVariantMap& userInfo,
                QObject* parent = nullptr);
    ~LimeiAdWall() override;

    void setDelegate(LimeiAdWallDelegate* delegate);
    LimeiAdWallDelegate* delegate() const { return m_delegate.get(); }
    // Loads the wall; the delegate then receives it, or hears that it failed (without an ad
    // unit id it always fails).
    void loadAdWall();
    // The view last handed to the delegate, while it lives.
    QWidget* wallView() const;

    // Test seams: the next load fails; a load failure reported now.
    static void setNextLoadFailsForTesting(bool fails);
    void simulateLoadFailure();
    static void resetForTesting();

private:
    void finishLoad();

    QString m_adUnitId;
    QString m_accountName;
    OfferWallDelegateRef<LimeiAdWallDelegate> m_delegate;
    QPointer<OfferWallView> m_wallView;
};
