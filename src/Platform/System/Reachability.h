#pragma once

#include <QByteArray>

// The connection's state towards two targets, as a phone's reachability service reports it.
// On a desktop, any interface that is up (not loopback) stands for the local Wi-Fi network,
// and a default route for the Internet, reached over Wi-Fi; the mobile network never
// appears. Asked anew at each call. Any thread.
class Reachability
{
public:
    enum class Target { LocalWiFi, Internet };
    enum class Status { NotReachable, ReachableViaWiFi, ReachableViaWWAN };

    static Status currentStatus(Target target);

    // True when either routing table (the text of /proc/net/route and of /proc/net/ipv6_route)
    // has a usable default route: up, not a reject route, not on the loopback interface.
    static bool hasDefaultRoute(const QByteArray& ipv4Table, const QByteArray& ipv6Table);

    // Test seam: the target reports `status` until reset.
    static void setStatusForTesting(Target target, Status status);
    static void resetForTesting();
};
