// Saves a picture of each main screen into the folder given as the only argument: the README's
// pictures. Runs offscreen against a demo app server of its own; scripts/screenshots runs it.
#include "ScreenWalk.h"
#include "support/DevServerProcess.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QProcess>

#include <cstdio>

int main(int argc, char* argv[])
{
    TestEnvironment::prepareProcess();
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: taskwall-screenshots OUTPUT-FOLDER\n");
        return 2;
    }
    const QDir output(arguments.at(1));
    if (!output.exists() && !QDir().mkpath(output.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(output.path()));
        return 1;
    }

    QProcess devServer;
    const QString baseUrl = DevServerProcess::start(devServer, {"--port", "0", "--account-mode"});
    if (baseUrl.isEmpty()) {
        std::fprintf(stderr, "the demo app server did not start:\n%s\n", devServer.readAllStandardError().constData());
        return 1;
    }

    int status = 0;
    {
        ScreenWalk walk(baseUrl, output);
        if (!walk.run()) {
            std::fprintf(stderr, "the walk stopped: %s\n", qPrintable(walk.error()));
            status = 1;
        }
    }
    devServer.terminate();
    devServer.waitForFinished(3000);
    TestEnvironment::finishProcess();
    return status;
}
