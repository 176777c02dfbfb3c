#pragma once

#include "Platform/OfferWall/OfferWallDelivery.h"
#include "Platform/OfferWall/OfferWallView.h"

#include <QString>

#include <optional>

class YijifenOfferWallViewController;

// Network 5 ("易积分"), simulated. Its shared user settings are filled once and a start-up
// object fetches the initial data; the wall is a screen of the library that the caller presents
// and that reports how its opening went (status 1: opened) and when it closes.

class YijifenUserSettings
{
public:
    static void setAppId(const QString& appId);
    static void setDevId(const QString& devId);
    static void setAppKey(const QString& appKey);
    static void setChannel(const QString& channel);
    static void setCoopInfo(const QString& coopInfo); // the user's identity

    static QString appKey();
    static QString coopInfo();

    // Forgets everything the library was given (the whole library).
    static void resetForTesting();
};

class YijifenStartup
{
public:
    YijifenStartup();
    void fetchInitialData();
};

class YijifenOfferWallDelegate
{
public:
    virtual ~YijifenOfferWallDelegate() = default;
    virtual void yijifenOfferWallDidOpen(YijifenOfferWallViewController* wall, int status) = 0;
    virtual void yijifenOfferWallDidClose(YijifenOfferWallViewController* /*wall*/) {}
};

class YijifenOfferWallViewController : public OfferWallScreen
{
    Q_OBJECT
public:
    static constexpr int kStatusOpened = 1;
    static constexpr int kStatusNotConfigured = 0;

    explicit YijifenOfferWallViewController(QObject* parent = nullptr);

    void setDelegate(YijifenOfferWallDelegate* delegate);
    YijifenOfferWallDelegate* delegate() const { return m_delegate.get(); }

    // Test seam: the status that every following opening reports (none: the real one).
    static void setOpeningStatusForTesting(std::optional<int> status);

protected:
    void viewDidLoad() override;

private:
    OfferWallDelegateRef<YijifenOfferWallDelegate> m_delegate;
};
