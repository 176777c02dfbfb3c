#pragma once

#include "General/AppCore.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/Application.h"
#include "ViewControllers/UserLoginViewController.h"

#include <QPointer>

#include "ViewControllers/AdWallViewController.h"
class ViewController;
#include "Platform/UI/Window.h"

// The application object: runs the launch, owns the window and its root screens, answers the
// platform's life-cycle events and remote notifications, and shows the alerts that belong to
// the whole application.
class AppDelegate : public AppCore,
                    public ApplicationDelegate,
                    public AlertViewDelegate,
                    public UserLoginViewControllerDelegate
{
    Q_OBJECT
public:
    explicit AppDelegate(const AppSettings& settings, QObject* parent = nullptr);
    ~AppDelegate() override;

    static AppDelegate* sharedAppDelegate();

    Window* window() const { return m_window; }
    AdWallViewController* adVC() const { return m_adVC; }
    Application::BackgroundTaskIdentifier taskID() const { return m_taskID; }

    // Shows the text of a remote notification followed by the point unit, while active.
    static void pushLocalNotification(const QString& text);

    // --- ApplicationDelegate ---
    bool didFinishLaunchingWithOptions(const QVariantMap& launchOptions) override;
    void applicationWillResignActive() override {}
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationDidBecomeActive() override;
    void applicationWillTerminate() override {}
    void didRegisterUserNotificationSettings(int /*types*/) override {}
    void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken) override;
    void didFailToRegisterForRemoteNotificationsWithError(const QString& error) override;
    void didReceiveRemoteNotification(const QVariantMap& userInfo) override;
    void didReceiveLocalNotification(const QVariantMap& notification) override;

    // --- AlertViewDelegate ---
    void willDismissWithButtonIndex(AlertView* alert, int buttonIndex) override;
    void didDismissWithButtonIndex(AlertView* alert, int buttonIndex) override;

    // --- What the application object shows for the login state and the ledger ---
    void sendLoginFailureMsg(const QString& status) override;
    void limitUseWithPrompt() override;
    void checkVersionResultOnMainUI() override;
    void refreshHubPoint() override;
    OfferWallDeviceIdentifiers offerWallDeviceIdentifiers() const override;

protected:
    void closePresentedOverRoot() override;
    void presentLoginScreenIfNone() override;

private:
    void registerRemoteNotification();
    void backgroundHandler(bool end);
    void restoreSavedLogin();
    void buildRootScreens();
    void presentLoginScreen();
    // The offer-wall libraries that start with the launch (networks 1, 4 with the analytics
    // library, 5, 13 and 16), and network 1's full-screen window.
    void startLaunchOfferWalls(const QString& deviceIdentifier);
    void handWindowToOfferWall(Window* window);

    QPointer<Window> m_window;
    QPointer<AdWallViewController> m_adVC;
    Application::BackgroundTaskIdentifier m_taskID = Application::BackgroundTaskInvalid;
};
