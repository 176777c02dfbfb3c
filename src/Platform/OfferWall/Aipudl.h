#pragma once

#include "Platform/OfferWall/OfferWallDelivery.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

class ViewController;

// Network 6 ("爱普动力"), simulated. A class-level set-up call (which returns the library's
// shared wall object) and a class-level show call. When the wall's list has loaded, the delegate
// gets an object: a text when all went well, an AipudlError when it did not.

class AipudlError
{
public:
    AipudlError() = default;
    AipudlError(int code, const QString& description)
        : m_code(code)
        , m_description(description)
    {
    }
    int code() const { return m_code; }
    QString localizedDescription() const { return m_description; }

private:
    int m_code = 0;
    QString m_description;
};
Q_DECLARE_METATYPE(AipudlError)

class AipudlPowerWallDelegate
{
public:
    virtual ~AipudlPowerWallDelegate() = default;
    // result: a QString, or an AipudlError (QVariant::value<AipudlError>()).
    virtual void aipudlPowerWallListDidLoad(const QVariant& result) = 0;
    virtual void aipudlPowerWallDidDismiss() {}
};

class AipudlPowerWall : public QObject
{
    Q_OBJECT
public:
    static AipudlPowerWall* setUpWithSiteId(const QString& siteId, const QString& siteKey, const QString& mediaId,
                                            const QString& userIdentifier, bool sandbox, AipudlPowerWallDelegate* delegate);
    // Presents the wall over the screen; the list loads afterwards. Without a site key the list
    // fails with an error.
    static void showFromViewController(ViewController* presenter, const QString& siteId, const QString& siteKey,
                                       const QString& mediaId, const QString& userIdentifier, bool sandbox);

    static AipudlPowerWall* shared();
    AipudlPowerWallDelegate* delegate() const { return m_delegate.get(); }

    // Test seams: what every following list load delivers (none: the real result); a list
    // load reported now.
    static void setListResultForTesting(std::optional<QVariant> result);
    static void simulateListLoaded(const QVariant& result);
    static void resetForTesting();

private:
    AipudlPowerWall() = default;
    OfferWallDelegateRef<AipudlPowerWallDelegate> m_delegate;
};
