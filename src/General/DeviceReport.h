#pragma once

#include <QString>

#include <optional>

// The device report: fourteen bracketed labels each followed by its value, with nothing
// between them. An absent value is written "(null)".
struct DeviceReport
{
    std::optional<QString> name;
    std::optional<QString> model;
    std::optional<QString> systemName;
    std::optional<QString> systemVersion;
    std::optional<QString> serial;
    std::optional<QString> mac;
    std::optional<QString> openId;
    std::optional<QString> idfa;
    std::optional<QString> idfv;
    bool integrityFlagged = false;
    QString netType;
    std::optional<QString> ssid;
    std::optional<QString> bssid;
    QString build; // "<compile date> <compile time>_<short version>"

    QString text() const;

    // The build field of this program: the compiler's date and time and the version.
    static QString buildField(const QString& shortVersion);
};
