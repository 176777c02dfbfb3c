#pragma once

#include <QList>
#include <QNetworkInterface>

// The machine's network interfaces that are up and running, loopback excluded, in the
// kernel's order.
QList<QNetworkInterface> activeNetworkInterfaces();
