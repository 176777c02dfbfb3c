#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <optional>

// Stateless helpers: digests, identities, device facts, keychain items.
class GlobalClass
{
public:
    // Lower-case hexadecimal MD5 of the text's UTF-8 bytes up to its first NUL; null for
    // null or empty text.
    static QString stringFromMD5(const QString& text);

    // The user key ("puserKey"): the device identifier when points are bound to the device;
    // else the MD5 of the salt followed by the serial number, or by the account name when no
    // serial number can be read; null when there is neither.
    static QString uniqueDeviceIdentifier();
    // The link-layer address as "%02X:%02X:%02X:%02X:%02X:%02X"; null when there is none.
    static QString macAddress();
    // A new UUID as 36 upper-case characters.
    static QString queryUniqueStrByUUID();
    // The platform serial number; null when it cannot be read.
    static QString serialNumber();
    static QString deviceModel();
    // The current Wi-Fi network's info ("SSID", "BSSID"); none when no Wi-Fi interface has one.
    static std::optional<QVariantMap> queryRouterInfo();

    // Keychain items named by an identifier.
    static std::optional<QByteArray> getItemFromKeyChainWithIdentifier(const QString& identifier);
    // Updates the existing item or adds one; false for empty data or when storing failed.
    static bool setItemToKeyChainWithIdentifier(const QString& identifier, const QByteArray& data);
    static bool updateItemInKeyChainWithIdentifier(const QString& identifier, const QByteArray& data);
};
