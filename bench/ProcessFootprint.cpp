/*
 * Reads a running process's figures from the Linux /proc text files. readProcFile returns a file's
 * whole contents, or an empty array when the file cannot be opened, for example once the process
 * has gone. The parsers below turn that empty array into 0 or an empty list rather than an error.
 * statFieldsAfterName splits /proc/PID/stat after the command name, which gives cpuSeconds and
 * descendants fixed field indexes. descendants scans every numeric /proc entry once to build a
 * parent-to-children map, then walks that map breadth-first from the given pid.
 */
#include "ProcessFootprint.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStringList>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

QByteArray readProcFile(qint64 pid, const char* name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The fields of /proc/PID/stat after the command name (which may hold blanks): the first is
// the state, field 3 of the file.
QList<QByteArray> statFieldsAfterName(qint64 pid)
{
    const QByteArray stat = readProcFile(pid, "stat");
    // The last ')' is used because the command name may itself contain ')' or blanks.
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0)
        return {};
    // The +2 skips the ')' and the blank after it, so index 0 is the state and index 1 the parent
    // pid.
    return stat.mid(nameEnd + 2).split(' ');
}

} // namespace

namespace ProcessFootprint {

double residentMiB(qint64 pid)
{
    for (const QByteArray& line : readProcFile(pid, "status").split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

double cpuSeconds(qint64 pid)
{
    const QList<QByteArray> fields = statFieldsAfterName(pid);
    // Index 12 is read, so anything shorter, including the empty list of a vanished process,
    // yields 0.
    if (fields.size() < 13)
        return 0;
    // utime and stime: fields 14 and 15 of the file, in clock ticks.
    const double ticks = fields.at(11).toDouble() + fields.at(12).toDouble();
    // With 100 ticks per second, 150 + 100 ticks give 2.5 s.
    return ticks / double(sysconf(_SC_CLK_TCK));
}

QList<qint64> descendants(qint64 pid)
{
    QMultiHash<qint64, qint64> childrenOf;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isPid = false;
        const qint64 process = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        const QList<QByteArray> fields = statFieldsAfterName(process);
        if (fields.size() > 1)
            childrenOf.insert(fields.at(1).toLongLong(), process);
    }
    QList<qint64> found;
    QList<qint64> parents{pid};
    while (!parents.isEmpty()) {
        const QList<qint64> children = childrenOf.values(parents.takeFirst());
        found += children;
        parents += children;
    }
    return found;
}

void endWithThisProcess(QProcess& process)
{
    // The modifier runs in the child before the program is executed, so it has to be set before
    // start().
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

} // namespace ProcessFootprint
