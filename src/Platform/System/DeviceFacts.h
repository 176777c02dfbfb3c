#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// What the machine tells about itself, for the device identity and the device report.
// Without test facts every call asks the machine anew. Any thread.
class DeviceFacts
{
public:
    enum class InterfaceIdiom { Phone, Pad };

    struct Facts {
        QString deviceName;    // the host name
        QString hardwareModel; // the kernel's machine name, e.g. "x86_64"
        QString systemName;    // e.g. "debian"
        QString systemVersion; // e.g. "12"
        std::optional<QString> serialNumber;
        std::optional<QByteArray> linkLayerAddress; // six bytes
        // The current network's info of each Wi-Fi interface, in the system's order; entries
        // "SSID" and "BSSID". Linux gives none to unprivileged programs.
        QList<QVariantMap> wifiNetworkInfos;
        // The version number that version-dependent behaviour compares against (7.0, 8.0, ...).
        double systemVersionNumber = 0;
        InterfaceIdiom interfaceIdiom = InterfaceIdiom::Phone;
    };

    static QString deviceName();
    static QString hardwareModel();
    static QString systemName();
    static QString systemVersion();
    // Never readable on Linux (no unprivileged hardware serial).
    static std::optional<QString> serialNumber();
    // The hardware address of the first interface that is up, running, not loopback and has one.
    static std::optional<QByteArray> linkLayerAddress();
    static QList<QVariantMap> wifiNetworkInfos();
    // 8.0 on Linux: the desktop offers what the "7.0 and later" and "8.0 and later" paths use.
    static double systemVersionNumber();
    static InterfaceIdiom interfaceIdiom();

    // The facts as the machine gives them now.
    static Facts systemFacts();

    // Test seam: every fact comes from `facts` until reset.
    static void setFactsForTesting(const Facts& facts);
    static void resetForTesting();
};
