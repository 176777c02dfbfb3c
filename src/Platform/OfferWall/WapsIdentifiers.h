#pragma once

#include <QString>

#include <optional>

// The device identifiers that network 7's (Waps) offer-wall library hands out.
//
// The vendor identifier is a random UUID made once per device and bundle identifier and kept
// in the keychain under "<bundle identifier>.idfv", so that it outlives a reinstallation.
// A desktop has no open device identifier and no advertising identifier: both are absent.
class WapsIdentifiers
{
public:
    static std::optional<QString> openId();
    static std::optional<QString> idfa();
    // Upper-case UUID text (36 characters); always present on a desktop. Main thread.
    static std::optional<QString> idfv(const QString& bundleIdentifier);

    // Test seam: forgets the identifiers kept in memory, so the next call reads the keychain.
    static void forgetCachedForTesting();
};
