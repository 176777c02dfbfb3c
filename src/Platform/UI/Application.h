#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <map>

// What the application object answers: life-cycle events and remote notifications.
class ApplicationDelegate
{
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunchingWithOptions(const QVariantMap& launchOptions) = 0;
    virtual void applicationWillResignActive() {}
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    virtual void applicationDidBecomeActive() {}
    virtual void applicationWillTerminate() {}
    virtual void didRegisterUserNotificationSettings(int /*types*/) {}
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& /*deviceToken*/) {}
    virtual void didFailToRegisterForRemoteNotificationsWithError(const QString& /*error*/) {}
    virtual void didReceiveRemoteNotification(const QVariantMap& /*userInfo*/) {}
    virtual void didReceiveLocalNotification(const QVariantMap& /*notification*/) {}
};

// The running application: its state (from Qt's application state), badge number, background
// tasks, remote-notification registration and the end of the process.
class Application : public QObject
{
    Q_OBJECT
public:
    enum class State { Active, Inactive, Background };
    using BackgroundTaskIdentifier = unsigned long;
    static constexpr BackgroundTaskIdentifier BackgroundTaskInvalid = 0;

    static Application* sharedApplication();

    // Runs the launch with the delegate, then the event loop; returns the exit status.
    int run(ApplicationDelegate* delegate);
    ApplicationDelegate* delegate() const { return m_delegate; }
    void setDelegate(ApplicationDelegate* delegate);

    State applicationState() const { return m_state; }
    int applicationIconBadgeNumber() const { return m_badge; }
    void setApplicationIconBadgeNumber(int number) { m_badge = number; }

    BackgroundTaskIdentifier beginBackgroundTaskWithExpirationHandler(std::function<void()> handler);
    void endBackgroundTask(BackgroundTaskIdentifier identifier);
    int backgroundTaskCount() const { return static_cast<int>(m_backgroundTasks.size()); }

    // Whether the system offers the newer registration calls (system 8 and later).
    bool respondsToIsRegisteredForRemoteNotifications() const;
    void registerUserNotificationSettings(int types);
    void registerForRemoteNotifications();
    void registerForRemoteNotificationTypes(int types);

    // Ends the process with the status: requests are cancelled and workers joined first; the
    // event loop, when one runs, returns the status, else the process exits at once.
    void terminateWithStatus(int status);

    // Test seams.
    void setTerminateHandler(std::function<void(int)> handler) { m_terminateHandler = std::move(handler); }
    void setApplicationStateForTesting(State state);  // drives the life-cycle events
    void expireBackgroundTasksForTesting();            // runs every expiry handler
    // Work that must finish before the process ends (worker threads, requests).
    void addShutdownStep(std::function<void()> step) { m_shutdownSteps.push_back(std::move(step)); }
    void runShutdownSteps();

private:
    Application();
    void changeState(State state);

    ApplicationDelegate* m_delegate = nullptr;
    State m_state = State::Active;
    int m_badge = 0;
    BackgroundTaskIdentifier m_nextTask = 1;
    std::map<BackgroundTaskIdentifier, std::function<void()>> m_backgroundTasks;
    std::function<void(int)> m_terminateHandler;
    std::vector<std::function<void()>> m_shutdownSteps;
    bool m_wasInBackground = false;
};
