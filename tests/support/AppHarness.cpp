/*
 * Builds the loopback server and settings once, scripts server answers by action name, and runs
 * launch and quit as the start and end of a process. launch always calls quit first, so one
 * harness can launch several times, and each launch gets a new application object after the
 * process-wide state and the cached user defaults are reset. quit tears down in a set order:
 * visible alerts go first, then the delegate is detached, requests are shut down, the application
 * object is freed and deferred deletions are flushed.
 */
#include "support/AppHarness.h"

#include "General/DeviceIntegrity.h"
#include "Platform/System/DeviceFacts.h"
#include "Platform/System/PushRegistry.h"
#include "Platform/System/Reachability.h"
#include "Platform/System/UserDefaults.h"
#include "Platform/UI/AlertView.h"
#include "support/TestEnvironment.h"
#include "support/TestSettings.h"

#include <QCoreApplication>
#include <QMessageBox>

// m_settings is built from m_server's base URL, which works because m_server is declared before
// m_settings in the class.
AppHarness::AppHarness()
    : m_settings(TestSettings::forServer(m_server.baseUrl()))
{
    TestEnvironment::freshXdgFolders();
    DeviceFacts::resetForTesting();
    DeviceIntegrity::setVerdictForTesting(false);
    PushRegistry::shared()->setFailsRegistration(true);
    Application::sharedApplication()->setApplicationStateForTesting(Application::State::Active);
}

AppHarness::~AppHarness()
{
    quit();
}

void AppHarness::answerConfiguration(const QJsonObject& record)
{
    // One answer object serves both configuration actions, so the two queries cannot disagree.
    const ScriptedAnswer answer = ScriptedAnswer::json(TestSettings::envelope(TestSettings::configurationRecord(record)));
    m_server.setAnswer(QStringLiteral("queryAppEnable"), answer);
    m_server.setAnswer(QStringLiteral("queryAppInfo"), answer);
}

void AppHarness::answerLogin(const ScriptedAnswer& answer)
{
    for (const char* action : {"queryUserInfo", "userLogin", "userRegister"}) {
        m_server.setAnswer(QString::fromLatin1(action), answer);
    }
}

void AppHarness::launch()
{
    quit();
    AppCore::resetProcessStateForTesting();
    UserDefaults::resetStandardUserDefaults();
    m_app = std::make_unique<AppDelegate>(m_settings);
    Application* application = Application::sharedApplication();
    application->setDelegate(m_app.get());
    // The process is not ended; the status is only recorded, and each launch installs the handler
    // again.
    application->setTerminateHandler([this](int status) { m_terminations.append(status); });
    m_app->didFinishLaunchingWithOptions({});
}

void AppHarness::quit()
{
    if (!m_app) {
        return;
    }
    for (AlertView* alert : AlertView::visibleAlerts()) {
        if (alert->messageBox() != nullptr) {
            alert->messageBox()->hide();
        }
        alert->deleteLater();
    }
    Application::sharedApplication()->setDelegate(nullptr);
    HttpRequest::shutdownAll();
    m_app.reset();
    // Flushing deferred deletes here deletes the alerts queued above before a following launch
    // starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
