/*
 * Builds the device report as one string of labels and values, and the build field that goes into
 * it.
 */
#include "General/DeviceReport.h"

namespace {
QString valueOrNull(const std::optional<QString>& value)
{
    // A missing optional and one holding a null QString both give "(null)"; an empty, non-null
    // text stays empty.
    return value && !value->isNull() ? *value : QStringLiteral("(null)");
}
} // namespace

QString DeviceReport::text() const
{
    return QStringLiteral("[Name:]") + valueOrNull(name) + QStringLiteral("[Model:]") + valueOrNull(model)
           + QStringLiteral("[System:]") + valueOrNull(systemName) + QStringLiteral("[Version:]")
           + valueOrNull(systemVersion) + QStringLiteral("[Serial:]") + valueOrNull(serial)
           + QStringLiteral("[Mac:]") + valueOrNull(mac) + QStringLiteral("[OpenID:]") + valueOrNull(openId)
           + QStringLiteral("[IDFA:]") + valueOrNull(idfa) + QStringLiteral("[IDFV:]") + valueOrNull(idfv)
           + QStringLiteral("[Integrity:]") + (integrityFlagged ? QStringLiteral("1") : QStringLiteral("0"))
           + QStringLiteral("[NetType:]") + netType + QStringLiteral("[SSID:]") + valueOrNull(ssid)
           + QStringLiteral("[BSSID:]") + valueOrNull(bssid) + QStringLiteral("[Version:]") + build;
}

QString DeviceReport::buildField(const QString& shortVersion)
{
    // __DATE__ and __TIME__ are fixed when this file is compiled, not when the program runs; the
    // version follows an underscore.
    return QStringLiteral("%1 %2_%3").arg(QLatin1String(__DATE__), QLatin1String(__TIME__), shortVersion);
}
