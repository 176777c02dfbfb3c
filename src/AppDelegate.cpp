/*
 * Implements the application object's platform callbacks: life-cycle events, push registration and
 * delivery, login failures, and application-wide alerts. The window and the hub screen are held
 * through QPointer, so a destroyed one reads as null rather than dangling, and every method that
 * touches m_window checks it first. A background task begun on entering the background is ended
 * either on returning to the foreground or by its expiration handler, whichever comes first.
 * Alerts are tied back to this object by tag: the device-limited alert ends the process when
 * dismissed, and the others are passed to the upgrade handling.
 */
#include "AppDelegate.h"

#include "General/JsonValues.h"
#include "General/Localized.h"
#include "Platform/OfferWall/WapsIdentifiers.h"
#include "Platform/UI/ProgressHud.h"
#include "View/LoadingView.h"
#include "Platform/System/PushRegistry.h"
#include "Platform/System/UserDefaults.h"
#include "Platform/UI/Window.h"
#include "View/UpgradeAlert.h"
#include "ViewControllers/ModalPresentation.h"

#include <QCoreApplication>
#include <QThread>

namespace {
constexpr int kDeviceLimitedAlertTag = 1002;
} // namespace

AppDelegate::AppDelegate(const AppSettings& settings, QObject* parent)
    : AppCore(settings, parent)
{
}

AppDelegate::~AppDelegate()
{
    // data() is null once the window has been destroyed elsewhere, and deleting null does nothing.
    delete m_window.data();
}

AppDelegate* AppDelegate::sharedAppDelegate()
{
    // Null when no shared core exists or when it is not an AppDelegate.
    return qobject_cast<AppDelegate*>(AppCore::shared());
}

// --- Life cycle -----------------------------------------------------------------------------

void AppDelegate::applicationDidEnterBackground()
{
    backgroundHandler(false);
}

void AppDelegate::applicationWillEnterForeground()
{
    backgroundHandler(true);
}

void AppDelegate::applicationDidBecomeActive()
{
    Application::sharedApplication()->setApplicationIconBadgeNumber(0);
}

void AppDelegate::backgroundHandler(bool end)
{
    Application* application = Application::sharedApplication();
    if (!end) {
        // The handler clears m_taskID before ending the task, so a later foreground call sees
        // BackgroundTaskInvalid and does not end it a second time.
        m_taskID = application->beginBackgroundTaskWithExpirationHandler([this] {
            const Application::BackgroundTaskIdentifier expiring = m_taskID;
            m_taskID = Application::BackgroundTaskInvalid;
            Application::sharedApplication()->endBackgroundTask(expiring);
        });
        return;
    }
    if (m_taskID != Application::BackgroundTaskInvalid) {
        application->endBackgroundTask(m_taskID);
        m_taskID = Application::BackgroundTaskInvalid;
    }
}

// --- Remote notifications -------------------------------------------------------------------

void AppDelegate::registerRemoteNotification()
{
    Application* application = Application::sharedApplication();
    constexpr int kBadgeSoundAlert = PushRegistry::Badge | PushRegistry::Sound | PushRegistry::Alert;
    // The newer settings-plus-register pair is used when the platform offers it, and the older
    // type-based call otherwise; both request badge, sound and alert.
    if (application->respondsToIsRegisteredForRemoteNotifications()) {
        application->registerUserNotificationSettings(kBadgeSoundAlert);
        application->registerForRemoteNotifications();
    } else {
        application->registerForRemoteNotificationTypes(kBadgeSoundAlert);
    }
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken)
{
    // The token's text form is "<0a1b2c3d 4e5f...>": keep the hex digits alone.
    QString token = PushRegistry::descriptionOfTokenData(deviceToken);
    // Brackets are trimmed from both ends and spaces removed, so "<0a1b 2c3d>" becomes "0a1b2c3d".
    qsizetype begin = 0;
    qsizetype end = token.size();
    const auto isBracket = [](QChar c) { return c == u'<' || c == u'>'; };
    while (begin < end && isBracket(token.at(begin))) {
        ++begin;
    }
    while (end > begin && isBracket(token.at(end - 1))) {
        --end;
    }
    token = JsonValues::emptyText() + token.mid(begin, end - begin).remove(QLatin1Char(' '));

    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setString(QStringLiteral("token"), token);
    defaults.synchronize();
    setStrDeviceToken(token);
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(const QString& /*error*/)
{
    setStrDeviceToken(JsonValues::emptyText());
}

void AppDelegate::didReceiveRemoteNotification(const QVariantMap& userInfo)
{
    Application::sharedApplication()->setApplicationIconBadgeNumber(0);
    const QVariant alert = userInfo.value(QStringLiteral("aps")).toMap().value(QStringLiteral("alert"));
    // Only a plain-text alert is shown; an alert given as a dictionary is ignored.
    if (alert.typeId() == QMetaType::QString) {
        pushLocalNotification(alert.toString());
    }
}

void AppDelegate::didReceiveLocalNotification(const QVariantMap& /*notification*/)
{
    Application::sharedApplication()->setApplicationIconBadgeNumber(0);
}

void AppDelegate::pushLocalNotification(const QString& text)
{
    if (text.isEmpty()) {
        return;
    }
    AppDelegate* app = sharedAppDelegate();
    // With no shared delegate or a null unit, the text "(null)" is appended, so "X" becomes
    // "X(null)".
    const QString unit = app != nullptr ? app->strPointName() : QString();
    const QString message = text + (unit.isNull() ? QStringLiteral("(null)") : unit);
    if (Application::sharedApplication()->applicationState() != Application::State::Active) {
        return; // no local notification is scheduled in its place
    }
    const auto show = [message] {
        auto* alert = new AlertView(QString(), message, nullptr, localized("确定"));
        alert->show();
    };
    // The alert is created on the application object's thread; calls from other threads are queued
    // there.
    if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
        show();
    } else {
        QMetaObject::invokeMethod(QCoreApplication::instance(), show, Qt::QueuedConnection);
    }
}

// --- Login state ----------------------------------------------------------------------------

void AppDelegate::sendLoginFailureMsg(const QString& status)
{
    // The login and registration screens cover the window with a busy indicator while the
    // attempt runs; a failure must free them.
    ProgressHud::hideHUDForView(m_window, false);
    // A device-limited status leads to the terminating alert instead of a passing tip.
    if (status == LoginStatus::kDeviceLimited) {
        limitUseWithPrompt();
        return;
    }
    QString tip;
    if (status == LoginStatus::kDatabaseError) {
        tip = localized("数据库连接错误");
    } else if (status == LoginStatus::kAccountExists) {
        tip = localized("注册失败,账号已经存在");
    } else if (status == LoginStatus::kWrongPassword) {
        tip = localized("登录失败,账号或密码错误");
    } else {
        tip = localized("服务器未开启或网络有问题");
    }
    LoadingView::showTipMsgOnView(m_window, tip, 2.0);
}

void AppDelegate::closePresentedOverRoot()
{
    if (m_window != nullptr) {
        ModalPresentation::dissModalSuperVC(m_window->rootViewController(), nullptr, true);
    }
}

void AppDelegate::presentLoginScreenIfNone()
{
    // Does nothing when a screen is already presented over the root, so login screens never stack.
    if (m_window == nullptr || m_window->rootViewController() == nullptr
        || m_window->rootViewController()->presentedViewController() != nullptr) {
        return;
    }
    presentLoginScreen();
}

void AppDelegate::refreshHubPoint()
{
    if (m_adVC != nullptr) {
        m_adVC->refreshPoint();
    }
}

OfferWallDeviceIdentifiers AppDelegate::offerWallDeviceIdentifiers() const
{
    return {WapsIdentifiers::openId(), WapsIdentifiers::idfa(), WapsIdentifiers::idfv(settings().bundleIdentifier)};
}

// --- Alerts ---------------------------------------------------------------------------------

void AppDelegate::checkVersionResultOnMainUI()
{
    UpgradeAlert::show(upgradeCheck(), this);
}

void AppDelegate::willDismissWithButtonIndex(AlertView* alert, int buttonIndex)
{
    UpgradeAlert::answer(upgradeCheck(), alert->tag(), buttonIndex);
}

void AppDelegate::limitUseWithPrompt()
{
    // The server's prompt is used when non-empty, and the built-in localized message otherwise.
    const QString message = strLimitPrompt().isEmpty() ? localized("该设备已被限制使用") : strLimitPrompt();
    auto* alert = new AlertView(QString(), message, this, localized("确定"));
    // This tag is what makes didDismissWithButtonIndex end the process once the alert closes.
    alert->setTag(kDeviceLimitedAlertTag);
    alert->show();
}

void AppDelegate::didDismissWithButtonIndex(AlertView* alert, int /*buttonIndex*/)
{
    // Only the device-limited alert terminates; upgrade alerts are answered in
    // willDismissWithButtonIndex.
    if (alert->tag() == kDeviceLimitedAlertTag) {
        Application::sharedApplication()->terminateWithStatus(0);
    }
}
