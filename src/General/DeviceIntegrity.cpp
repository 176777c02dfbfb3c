/*
 * Flags the device when a test has set the verdict to true, or, with no verdict set, when
 * /proc/self/status names a tracer or LD_PRELOAD is non-empty.
 */
#include "General/DeviceIntegrity.h"

#include <QFile>

namespace {
std::optional<bool> verdictOverride;

bool isTraced()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return false;
    }
    while (!status.atEnd()) {
        const QByteArray line = status.readLine();
        if (line.startsWith("TracerPid:")) {
            // The value after the 10-character label, trimmed: "TracerPid:\t0" gives "0", meaning
            // no tracer; any other value counts as traced.
            return line.mid(10).trimmed() != "0";
        }
    }
    return false;
}
} // namespace

bool DeviceIntegrity::deviceIsFlagged()
{
    if (verdictOverride.has_value()) {
        return *verdictOverride;
    }
    return isTraced() || !qEnvironmentVariableIsEmpty("LD_PRELOAD");
}

void DeviceIntegrity::setVerdictForTesting(std::optional<bool> flagged)
{
    verdictOverride = flagged;
}
