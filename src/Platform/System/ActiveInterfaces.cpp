/*
 * Filters Qt's list of all interfaces down to those that are both up and running and not loopback,
 * keeping Qt's order.
 */
#include "Platform/System/ActiveInterfaces.h"

QList<QNetworkInterface> activeNetworkInterfaces()
{
    QList<QNetworkInterface> active;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& interface : interfaces) {
        const auto flags = interface.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)
            && !flags.testFlag(QNetworkInterface::IsLoopBack)) {
            active.append(interface);
        }
    }
    return active;
}
