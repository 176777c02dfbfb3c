/*
 * Starts the dev server binary from a path relative to the test executable, then reads its
 * standard output until the listening announcement appears, and returns the announced base URL.
 */
#include "support/DevServerProcess.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace DevServerProcess {

QString binaryPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/dev-server/taskwall-dev-server");
}

QString start(QProcess& process, const QStringList& arguments)
{
    process.start(binaryPath(), arguments);
    if (!process.waitForStarted(5000)) {
        return {};
    }
    static const QRegularExpression announcement(QStringLiteral("taskwall dev server listening on (http://\\S+)\n"));
    QByteArray output;
    // Output builds up across reads, so an announcement split between chunks still matches; an
    // empty result follows 5 s without new data.
    while (process.waitForReadyRead(5000)) {
        output += process.readAllStandardOutput();
        const QRegularExpressionMatch match = announcement.match(QString::fromUtf8(output));
        if (match.hasMatch()) {
            return match.captured(1);
        }
    }
    return {};
}

} // namespace DevServerProcess
