#include "AppDelegate.h"
#include "General/AppSettings.h"
#include "Platform/System/HttpRequest.h"
#include "Platform/UI/Application.h"
#include "View/LoadingView.h"

#include <QApplication>

#include <unistd.h>

namespace {
// The web engine refuses to start its sandbox as root; the program relaxes it for itself only,
// through the engine's own switch (QTWEBENGINE_DISABLE_SANDBOX would do it too, with a notice on
// standard error at the first page). Set before any thread runs, although the engine reads them
// only when the first page opens.
void prepareWebEngineForRoot()
{
    if (geteuid() != 0) {
        return;
    }
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.isEmpty()) {
        flags = "--disable-gpu";
    }
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX") && !flags.contains("--no-sandbox")) {
        flags += " --no-sandbox";
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}
} // namespace

int main(int argc, char* argv[])
{
    prepareWebEngineForRoot();
    QApplication application(argc, argv);
    const AppSettings settings = AppSettings::fromBuild();
    QApplication::setApplicationName(QStringLiteral("taskwall"));
    QApplication::setApplicationDisplayName(settings.displayName);

    AppDelegate appDelegate(settings);
    Application* platform = Application::sharedApplication();
    // Requests and worker threads end before the application object goes, whether the program
    // quits normally or is terminated.
    platform->addShutdownStep([] {
        HttpRequest::refuseNewRequests();
        LoadingView::waitForWorkers();
    });
    return platform->run(&appDelegate);
}
