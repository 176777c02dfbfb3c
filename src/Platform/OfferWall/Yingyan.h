#pragma once

#include "Platform/OfferWall/OfferWallDelivery.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class OfferWallScreen;
class ViewController;
class YingyanWallController;

// Network 20 ("鹰眼"), simulated. A wall controller for the app id, the user's identity and a
// root controller; asked to prepare its wall, it reports a status (ready or not, with a
// message) with itself, after which the delegate asks it to show the wall.

class YingyanWallDelegate
{
public:
    virtual ~YingyanWallDelegate() = default;
    virtual void yingyanWallDidChangeStatus(YingyanWallController* controller, bool ready, const QString& message) = 0;
    virtual void yingyanWallDidClose(YingyanWallController* /*controller*/) {}
};

class YingyanWallController : public QObject
{
    Q_OBJECT
public:
    YingyanWallController(const QString& appId, const QString& userId, ViewController* rootController, QObject* parent = nullptr);

    void setDelegate(YingyanWallDelegate* delegate);
    YingyanWallDelegate* delegate() const { return m_delegate.get(); }
    void prepareWall();
    // Presents the wall over the root controller.
    void showWall();

    // Test seams: the status that every following preparation reports (none: the real one);
    // a status reported now (main thread).
    static void setPrepareStatusForTesting(std::optional<bool> ready);
    void simulateStatus(bool ready, const QString& message);
    static void resetForTesting();

private:
    QString m_appId;
    QString m_userId;
    QPointer<ViewController> m_root;
    QPointer<OfferWallScreen> m_shown;
    OfferWallDelegateRef<YingyanWallDelegate> m_delegate;
};
