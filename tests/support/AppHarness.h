#pragma once

#include "AppDelegate.h"
#include "support/LoopbackAppServer.h"

#include <QJsonObject>
#include <QList>

#include <memory>

// Runs the application object's launch against a loopback app server, as the platform would,
// and observes what the process would do instead of doing it (ending the process).
class AppHarness
{
public:
    // Starts like a fresh installation on a clean device: new XDG folders, the machine's own
    // device facts, a trusted device, no push service, the application active.
    AppHarness();
    ~AppHarness();

    // For tests of screens that send requests: the local network and the Internet count as
    // reachable (over Wi-Fi) whatever this machine has, until the harness goes.
    void makeNetworkReachable();
    // For tests that hold answers back on purpose: a request time-out (3 s, in place of the
    // test settings' short one) that such answers stay well inside, even on a busy machine.
    void allowHeldAnswers() { m_settings.requestTimeoutSeconds = 3.0; }

    LoopbackAppServer& server() { return m_server; }
    AppSettings& settings() { return m_settings; }
    AppDelegate* app() const { return m_app.get(); }
    Window* window() const { return m_app ? m_app->window() : nullptr; }

    // Answers both configuration queries with this record (service available plus the keys).
    void answerConfiguration(const QJsonObject& record);
    // Answers the login actions (queryUserInfo, userLogin, userRegister) alike.
    void answerLogin(const ScriptedAnswer& answer);
    // Answers what follows a successful login: the device report with success, and the upgrade
    // check with this answer (by default one that offers nothing).
    void answerAfterLogin(const ScriptedAnswer& versionAnswer = ScriptedAnswer::json(QByteArray(R"({"status":"1"})")));

    // A new process: forgets every process-wide value (flags, the cached user defaults), keeps
    // the files, creates the application object and runs the launch.
    void launch();
    void quit();

    // Statuses the process would have ended with.
    const QList<int>& terminations() const { return m_terminations; }

private:
    LoopbackAppServer m_server;
    AppSettings m_settings;
    std::unique_ptr<AppDelegate> m_app;
    QList<int> m_terminations;
    bool m_setReachability = false;
};
