// The device identifier: made once per device and kept where a reinstallation finds it again.
#include "General/AppCore.h"

#include "General/GlobalClass.h"
#include "Platform/System/DeviceFacts.h"
#include "Platform/System/UserDefaults.h"

#include <algorithm>

namespace {
const QString kUserKeyDefaultsKey = QStringLiteral("AppUserKey");

// 32 lower-case hex digits, an MD5 digest as stringFromMD5 writes it. A plain scan: a regular
// expression here would load and compile PCRE at every launch for this one check.
bool isIdentifierText(const QString& text)
{
    const auto isLowerHexDigit = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    };
    return text.size() == 32 && std::all_of(text.cbegin(), text.cend(), isLowerHexDigit);
}
} // namespace

QString AppCore::uniqueDeviceIdentifier()
{
    AppCore* app = shared();
    if (app == nullptr) {
        return {};
    }
    if (!app->m_appKey.isEmpty()) {
        return app->m_appKey;
    }
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // Only a well-formed identifier is taken from the settings file, which anyone may edit;
    // anything else falls through to the keychain.
    const QString stored = defaults.stringForKey(kUserKeyDefaultsKey);
    if (isIdentifierText(stored)) {
        app->m_appKey = stored;
        return stored;
    }

    const QString bundle = app->m_settings.bundleIdentifier;
    QString identifier;
    if (const auto kept = GlobalClass::getItemFromKeyChainWithIdentifier(bundle)) {
        identifier = QString::fromUtf8(*kept);
    }
    if (identifier.isEmpty()) {
        QString seed;
        if (DeviceFacts::systemVersionNumber() < 7.0) {
            seed = GlobalClass::macAddress();
        }
        if (seed.isEmpty()) {
            seed = GlobalClass::queryUniqueStrByUUID(); // no two devices share one
        }
        identifier = GlobalClass::stringFromMD5(bundle + seed + app->m_settings.deviceIdSalt);
        GlobalClass::setItemToKeyChainWithIdentifier(bundle, identifier.toUtf8());
    }
    app->m_appKey = identifier;
    defaults.setString(kUserKeyDefaultsKey, identifier);
    defaults.synchronize();
    return identifier;
}
