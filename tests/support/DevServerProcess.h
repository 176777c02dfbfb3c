#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The demo app server binary, started as a child process of a test.
namespace DevServerProcess {

QString binaryPath();
// Starts it and waits for its announcement: the base URL it listens on, or empty text when it
// announced none (the process is then left to the caller to inspect).
QString start(QProcess& process, const QStringList& arguments = {QStringLiteral("--port"), QStringLiteral("0")});

} // namespace DevServerProcess
