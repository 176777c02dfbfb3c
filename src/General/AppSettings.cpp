/*
 * Fills the text settings from the generated build macros. All numeric settings keep the default
 * values given in the header.
 */
#include "General/AppSettings.h"

#include "BuildSettings.h"

AppSettings AppSettings::fromBuild()
{
    AppSettings settings;
    settings.defaultServerUrl = QString::fromUtf8(TASKWALL_DEFAULT_SERVER_URL);
    settings.defaultSignKey = QString::fromUtf8(TASKWALL_DEFAULT_SIGN_KEY);
    settings.deviceIdSalt = QString::fromUtf8(TASKWALL_DEVICE_ID_SALT);
    settings.bundleIdentifier = QString::fromUtf8(TASKWALL_BUNDLE_ID);
    settings.shortVersion = QString::fromUtf8(TASKWALL_SHORT_VERSION);
    settings.displayName = QString::fromUtf8(TASKWALL_DISPLAY_NAME);
    return settings;
}
