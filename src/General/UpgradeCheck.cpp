#include "General/UpgradeCheck.h"

#include "General/ClassMethods.h"
#include "General/JsonValues.h"
#include "General/Localized.h"
#include "General/NetWork.h"
#include "Platform/System/FormBody.h"

bool UpgradeCheck::evaluateAnswer(const QByteArray& data, const QString& currentVersion)
{
    // A failed answer has no record: it raises no flag and offers nothing.
    const QJsonObject record = ServerAnswer::successRecord(data);
    const QString version = JsonValues::text(record.value(QLatin1String("AppVersion")));
    const QString url = JsonValues::text(record.value(QLatin1String("UpgradeUrl")));
    const QString tip = JsonValues::text(record.value(QLatin1String("UpgradeTip")));
    if (JsonValues::isTextOne(record.value(QLatin1String("UpgradeForce")))) {
        m_isForceNeed = true;
    }
    if (JsonValues::isTextOne(record.value(QLatin1String("UpgradeOnline")))) {
        m_isOnlineInstall = true;
    }
    // Versions are compared as texts: any difference is an offer, a lower one included.
    if (version.isEmpty() || url.isEmpty() || version == currentVersion) {
        return false;
    }
    m_strUpgradeUrl = url;
    m_strUpgradeTip = tip;
    return true;
}

QString UpgradeCheck::alertMessage() const
{
    if (!m_strUpgradeTip.isEmpty()) {
        return m_strUpgradeTip;
    }
    return m_isForceNeed ? localized("需升级最新版本后才能使用!") : localized("发现新版本是否立即更新?");
}

QByteArray UpgradeCheck::escapedLink() const
{
    if (m_isOnlineInstall) {
        return escapeAddressForUrl(QStringLiteral("itms-services://?action=download-manifest&url=%1")
                                       .arg(ClassMethods::smartURLForString(m_strUpgradeUrl, QStringLiteral("https"))));
    }
    // A secure link stays secure (its scheme written in lower case); any other is forced onto http.
    const qsizetype separator = m_strUpgradeUrl.indexOf(QLatin1String("://"));
    const QString scheme = separator < 0 ? QString() : m_strUpgradeUrl.left(separator).trimmed();
    const bool isHttps = scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    return escapeAddressForUrl(
        ClassMethods::smartURLForString(m_strUpgradeUrl, isHttps ? QStringLiteral("https") : QStringLiteral("http")));
}
