/*
 * Answers from a test override when one is set, otherwise from the system. The local Wi-Fi target
 * asks the list of active interfaces. The Internet target reads the kernel's IPv4 and IPv6 routing
 * tables as text from /proc. A table line counts when it is a default route whose flags say up and
 * not reject, on an interface other than lo. Nothing is cached, and only the overrides take a
 * lock.
 */
#include "Platform/System/Reachability.h"

#include "Platform/System/ActiveInterfaces.h"

#include <QFile>
#include <QList>

#include <mutex>
#include <optional>

namespace {

// Route flags of the kernel's tables (linux/route.h, linux/ipv6_route.h).
constexpr unsigned kRouteUp = 0x0001;
constexpr unsigned kRouteReject = 0x0200;

std::mutex overrideMutex;
std::optional<Reachability::Status> localWiFiOverride;
std::optional<Reachability::Status> internetOverride;

std::optional<Reachability::Status>& overrideOf(Reachability::Target target)
{
    return target == Reachability::Target::LocalWiFi ? localWiFiOverride : internetOverride;
}

QByteArray readProcFile(const char* path)
{
    QFile file(QString::fromLatin1(path));
    // Files under /proc report size 0: read until the end rather than by size.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return {};
    }
    return file.readAll();
}

bool usable(const QByteArray& interfaceName, const QByteArray& hexFlags)
{
    bool ok = false;
    const unsigned flags = hexFlags.toUInt(&ok, 16);
    // The flags are hex text. "0003" has the up bit and no reject bit, so it passes on eth0.
    // "0201" fails on the reject bit, and a non-hex field fails the parse.
    return ok && (flags & kRouteUp) && !(flags & kRouteReject) && interfaceName != "lo";
}

// Columns: Iface Destination Gateway Flags RefCnt Use Metric Mask ...; the first line is a header.
bool ipv4TableHasDefaultRoute(const QByteArray& table)
{
    const QList<QByteArray> lines = table.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> columns = lines.at(i).simplified().split(' ');
        // An all-zero destination and mask mark the default route. simplified() collapses the
        // whitespace between columns, and the column count skips blank or short lines such as the
        // trailing empty one.
        if (columns.size() >= 8 && columns.at(1) == "00000000" && columns.at(7) == "00000000"
            && usable(columns.at(0), columns.at(3))) {
            return true;
        }
    }
    return false;
}

// Columns: destination, its prefix length, source, its prefix length, next hop, metric,
// reference count, use count, flags, interface; no header.
bool ipv6TableHasDefaultRoute(const QByteArray& table)
{
    const QList<QByteArray> lines = table.split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> columns = line.simplified().split(' ');
        // A 32-zero destination with prefix length 00 is ::/0.
        if (columns.size() >= 10 && columns.at(0) == QByteArray(32, '0') && columns.at(1) == "00"
            && usable(columns.at(9), columns.at(8))) {
            return true;
        }
    }
    return false;
}

} // namespace

Reachability::Status Reachability::currentStatus(Target target)
{
    {
        const std::lock_guard lock(overrideMutex);
        if (const auto status = overrideOf(target)) {
            // An override wins, and the system is not consulted.
            return *status;
        }
    }
    const bool reachable = target == Target::LocalWiFi
        ? !activeNetworkInterfaces().isEmpty()
        : hasDefaultRoute(readProcFile("/proc/net/route"), readProcFile("/proc/net/ipv6_route"));
    // Without an override, ReachableViaWWAN is never returned.
    return reachable ? Status::ReachableViaWiFi : Status::NotReachable;
}

bool Reachability::hasDefaultRoute(const QByteArray& ipv4Table, const QByteArray& ipv6Table)
{
    return ipv4TableHasDefaultRoute(ipv4Table) || ipv6TableHasDefaultRoute(ipv6Table);
}

void Reachability::setStatusForTesting(Target target, Status status)
{
    const std::lock_guard lock(overrideMutex);
    overrideOf(target) = status;
}

void Reachability::resetForTesting()
{
    const std::lock_guard lock(overrideMutex);
    localWiFiOverride.reset();
    internetOverride.reset();
}
