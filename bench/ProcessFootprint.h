#pragma once

#include <QList>

class QProcess;

// What a running process costs, read from /proc.
namespace ProcessFootprint {

// Resident memory, in MiB; 0 once the process has gone.
double residentMiB(qint64 pid);
// CPU time used so far by all its threads, user and system, in seconds.
double cpuSeconds(qint64 pid);
// Its children, their children, and so on.
QList<qint64> descendants(qint64 pid);

// Makes a process about to be started get SIGTERM when the benchmark's process ends, however it
// ends, so that nothing it started is left running.
void endWithThisProcess(QProcess& process);

} // namespace ProcessFootprint
