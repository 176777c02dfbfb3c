#pragma once

#include "Platform/OfferWall/OfferWallDelivery.h"
#include "Platform/OfferWall/OfferWallView.h"

#include <QString>

class XingYunOfferWallViewController;

// Network 16 ("行云"), simulated. Its shared user configuration takes the application key and
// the user's identity; a start-up object initialises the library; the wall is a screen of the
// library that the caller presents.

class XingYunUserConfig
{
public:
    static void setAppKey(const QString& appKey);
    static void setUserInfo(const QString& userInfo);

    static QString appKey();
    static QString userInfo();

    // Forgets everything the library was given (the whole library).
    static void resetForTesting();
};

class XingYunStartup
{
public:
    XingYunStartup();
    void initialize();
};

class XingYunOfferWallDelegate
{
public:
    virtual ~XingYunOfferWallDelegate() = default;
    virtual void xingYunOfferWallDidOpen(XingYunOfferWallViewController* /*wall*/) {}
    virtual void xingYunOfferWallDidClose(XingYunOfferWallViewController* /*wall*/) {}
};

class XingYunOfferWallViewController : public OfferWallScreen
{
    Q_OBJECT
public:
    explicit XingYunOfferWallViewController(QObject* parent = nullptr);

    void setDelegate(XingYunOfferWallDelegate* delegate);
    XingYunOfferWallDelegate* delegate() const { return m_delegate.get(); }

protected:
    void viewDidLoad() override;

private:
    OfferWallDelegateRef<XingYunOfferWallDelegate> m_delegate;
};
