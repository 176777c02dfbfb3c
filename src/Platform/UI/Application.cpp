/*
 * Turns Qt's application-state changes and the push registry's signals into calls on one
 * ApplicationDelegate, held by the process-wide Application made on first use. changeState()
 * supplies the steps in between states. Background tasks are kept as numbered expiry handlers.
 * Shutdown steps run either from the aboutToQuit handler or just before std::exit in
 * terminateWithStatus().
 */
#include "Platform/UI/Application.h"

#include "Platform/System/PushRegistry.h"

#include <QGuiApplication>
#include <QThread>

#include <cstdlib>

Application* Application::sharedApplication()
{
    static Application* application = new Application();
    return application;
}

Application::Application()
{
    // State tracking is hooked up only under a QGuiApplication. Otherwise
    // setApplicationStateForTesting is the only way to change the state.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            switch (state) {
            case Qt::ApplicationActive:
                changeState(State::Active);
                break;
            case Qt::ApplicationInactive:
                changeState(State::Inactive);
                break;
            case Qt::ApplicationHidden:
            // Both hidden and suspended count as the background.
            case Qt::ApplicationSuspended:
                changeState(State::Background);
                break;
            }
        });
    }
    PushRegistry* push = PushRegistry::shared();
    connect(push, &PushRegistry::didRegisterWithDeviceToken, this, [this](const QByteArray& token) {
        // A token, error or payload that arrives before a delegate is set is dropped.
        if (m_delegate != nullptr) {
            m_delegate->didRegisterForRemoteNotificationsWithDeviceToken(token);
        }
    });
    connect(push, &PushRegistry::didFailToRegister, this, [this](const QString& error) {
        if (m_delegate != nullptr) {
            m_delegate->didFailToRegisterForRemoteNotificationsWithError(error);
        }
    });
    connect(push, &PushRegistry::didReceiveRemoteNotification, this, [this](const QVariantMap& payload) {
        if (m_delegate != nullptr) {
            m_delegate->didReceiveRemoteNotification(payload);
        }
    });
    if (QCoreApplication::instance() != nullptr) {
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
            if (m_delegate != nullptr) {
                m_delegate->applicationWillTerminate();
            }
            // Shutdown steps run after the delegate has been told about termination.
            runShutdownSteps();
        });
    }
}

void Application::setDelegate(ApplicationDelegate* delegate)
{
    m_delegate = delegate;
}

int Application::run(ApplicationDelegate* delegate)
{
    setDelegate(delegate);
    // The launch options are always empty, and the delegate's return value is not used.
    delegate->didFinishLaunchingWithOptions({});
    return QCoreApplication::exec();
}

// The life cycle as the platform reports it: leaving the active state first resigns, entering
// the background follows; coming back passes through the foreground to active.
void Application::changeState(State state)
{
    // Without a delegate, the state changes silently and m_wasInBackground stays as it was.
    if (state == m_state || m_delegate == nullptr) {
        m_state = state;
        return;
    }
    // Active to Background gives willResignActive then didEnterBackground. Background to Active
    // gives willEnterForeground then didBecomeActive. Inactive to Active gives only
    // didBecomeActive.
    const State previous = m_state;
    m_state = state;
    if (previous == State::Active) {
        m_delegate->applicationWillResignActive();
    }
    if (state == State::Background) {
        m_wasInBackground = true;
        m_delegate->applicationDidEnterBackground();
        return;
    }
    if (m_wasInBackground) {
        m_wasInBackground = false;
        m_delegate->applicationWillEnterForeground();
    }
    if (state == State::Active) {
        m_delegate->applicationDidBecomeActive();
    }
}

void Application::setApplicationStateForTesting(State state)
{
    changeState(state);
}

Application::BackgroundTaskIdentifier Application::beginBackgroundTaskWithExpirationHandler(
    std::function<void()> handler)
{
    // Identifiers count up from 1, which leaves 0 for BackgroundTaskInvalid.
    const BackgroundTaskIdentifier identifier = m_nextTask++;
    m_backgroundTasks.emplace(identifier, std::move(handler));
    return identifier;
}

void Application::endBackgroundTask(BackgroundTaskIdentifier identifier)
{
    // An identifier that is unknown or already ended erases nothing.
    m_backgroundTasks.erase(identifier);
}

void Application::expireBackgroundTasksForTesting()
{
    // Handlers end their task, which removes it: iterate over a copy.
    const auto tasks = m_backgroundTasks;
    for (const auto& [identifier, handler] : tasks) {
        if (handler) {
            handler();
        }
    }
}

bool Application::respondsToIsRegisteredForRemoteNotifications() const
{
    return true;
}

void Application::registerUserNotificationSettings(int types)
{
    if (m_delegate != nullptr) {
        m_delegate->didRegisterUserNotificationSettings(types);
    }
}

void Application::registerForRemoteNotifications()
{
    PushRegistry::shared()->registerForRemoteNotifications(PushRegistry::Badge | PushRegistry::Sound
                                                           | PushRegistry::Alert);
}

void Application::registerForRemoteNotificationTypes(int types)
{
    PushRegistry::shared()->registerForRemoteNotifications(types);
}

void Application::runShutdownSteps()
{
    // The steps are moved out first, so a step added while these run goes into a fresh list and a
    // nested call finds nothing to rerun. clear() makes the moved-from member definitely empty.
    auto steps = std::move(m_shutdownSteps);
    m_shutdownSteps.clear();
    for (auto& step : steps) {
        step();
    }
}

void Application::terminateWithStatus(int status)
{
    // A test handler replaces the whole ending: no steps run and no exit happens.
    if (m_terminateHandler) {
        m_terminateHandler(status);
        return;
    }
    // Inside a running event loop, exit() makes exec() in run() return the status, and the
    // aboutToQuit handler runs the shutdown steps.
    if (QThread::currentThread()->loopLevel() > 0) {
        QCoreApplication::exit(status);
        return;
    }
    // With no event loop, aboutToQuit will not come, so the steps run here before the process
    // ends.
    runShutdownSteps();
    std::exit(status);
}
