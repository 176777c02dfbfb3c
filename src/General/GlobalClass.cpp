/*
 * Gathers digests, identifiers and device facts from the platform layer, and stores byte items in
 * the keychain. uniqueDeviceIdentifier builds the user key from the shared application core's
 * settings and the global flags, hashing through stringFromMD5; setItemToKeyChainWithIdentifier
 * looks an item up first and then updates or adds it.
 */
#include "General/GlobalClass.h"

#include "General/AppCore.h"
#include "General/GlobalFlags.h"
#include "Platform/System/DeviceFacts.h"
#include "Platform/System/Keychain.h"

#include <QCryptographicHash>
#include <QStringList>
#include <QUuid>

QString GlobalClass::stringFromMD5(const QString& text)
{
    if (text.isEmpty()) {
        return {};
    }
    QByteArray utf8 = text.toUtf8();
    // Bytes after the first NUL are dropped before hashing, so "ab\0cd" hashes as "ab".
    const qsizetype nul = utf8.indexOf('\0');
    if (nul >= 0) {
        utf8.truncate(nul);
    }
    return QString::fromLatin1(QCryptographicHash::hash(utf8, QCryptographicHash::Md5).toHex());
}

QString GlobalClass::uniqueDeviceIdentifier()
{
    const AppCore* app = AppCore::shared();
    if (app == nullptr) {
        return {};
    }
    // With points bound to the device, the core's own identifier is returned unhashed.
    if (g_isUnKeepPoint) {
        return AppCore::uniqueDeviceIdentifier();
    }
    QString source = serialNumber();
    if (source.isEmpty() && app->commonUserInfo() != nullptr) {
        source = app->commonUserInfo()->common_userInfoAccount();
    }
    if (source.isEmpty()) {
        return {};
    }
    // The salt is prefixed: salt "s" and serial "X1" hash the text "sX1".
    return stringFromMD5(app->settings().deviceIdSalt + source);
}

QString GlobalClass::macAddress()
{
    const std::optional<QByteArray> address = DeviceFacts::linkLayerAddress();
    // Only a six-byte address is formatted; any other length gives null text.
    if (!address || address->size() != 6) {
        return {};
    }
    QStringList parts;
    for (const char byte : *address) {
        // Each byte becomes two upper-case hex digits, e.g. 0x0a gives "0A".
        parts.append(QStringLiteral("%1").arg(static_cast<unsigned char>(byte), 2, 16, QLatin1Char('0')).toUpper());
    }
    return parts.join(QLatin1Char(':'));
}

QString GlobalClass::queryUniqueStrByUUID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString GlobalClass::serialNumber()
{
    const std::optional<QString> serial = DeviceFacts::serialNumber();
    return serial ? *serial : QString();
}

QString GlobalClass::deviceModel()
{
    return DeviceFacts::hardwareModel();
}

std::optional<QVariantMap> GlobalClass::queryRouterInfo()
{
    // The first non-empty info wins; empty maps are skipped.
    for (const QVariantMap& info : DeviceFacts::wifiNetworkInfos()) {
        if (!info.isEmpty()) {
            return info;
        }
    }
    return std::nullopt;
}

std::optional<QByteArray> GlobalClass::getItemFromKeyChainWithIdentifier(const QString& identifier)
{
    return Keychain::get(identifier);
}

bool GlobalClass::setItemToKeyChainWithIdentifier(const QString& identifier, const QByteArray& data)
{
    if (data.isEmpty()) {
        return false;
    }
    // An existing item is updated rather than added a second time.
    if (getItemFromKeyChainWithIdentifier(identifier).has_value()) {
        return updateItemInKeyChainWithIdentifier(identifier, data);
    }
    return Keychain::add(identifier, data);
}

bool GlobalClass::updateItemInKeyChainWithIdentifier(const QString& identifier, const QByteArray& data)
{
    return Keychain::update(identifier, data);
}
