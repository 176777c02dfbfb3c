#include "AppDelegate.h"
#include "General/AppSettings.h"
#include "Platform/System/HttpRequest.h"
#include "Platform/UI/Application.h"
#include "View/LoadingView.h"

#include <QApplication>

#include <unistd.h>

namespace {
// The web engine refuses to start its sandbox as root; the program relaxes it for itself only.
void prepareWebEngineForRoot()
{
    if (geteuid() != 0) {
        return;
    }
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    }
}
} // namespace

int main(int argc, char* argv[])
{
    prepareWebEngineForRoot();
    // Web pages are opened later from screens; the shared context must be requested up front.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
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
