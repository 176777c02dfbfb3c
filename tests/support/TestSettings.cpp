/*
 * Builds the settings and canned server answers that the tests give the application. forServer
 * starts from the build's settings and overrides the server, the identity and the timings.
 * envelope wraps one record as {"status", "item": [record]}. versionAnswer composes its record and
 * serializes it through envelope with the default status "1".
 */
#include "support/TestSettings.h"

#include <QJsonDocument>

namespace TestSettings {

AppSettings forServer(const QString& serverUrl)
{
    // Starting from fromBuild keeps every field not assigned below at its build value.
    AppSettings settings = AppSettings::fromBuild();
    settings.defaultServerUrl = serverUrl;
    settings.bundleIdentifier = QStringLiteral("org.example.tests.taskwall");
    settings.shortVersion = QStringLiteral("2.3.4");
    settings.requestTimeoutSeconds = 0.4;
    settings.requestRetriesOnTimeout = 2;
    settings.requestDeadlineSeconds = 10.0;
    settings.deviceReportIntervalMs = 200;
    settings.tokenWaitStepMs = 20;
    settings.tokenWaitMaxSteps = 10;
    settings.pointQueryMinIntervalMs = 6000;
    return settings;
}

QJsonObject envelope(const QJsonObject& record, const QString& status)
{
    return QJsonObject{{QStringLiteral("status"), status}, {QStringLiteral("item"), QJsonArray{record}}};
}

QJsonObject configurationRecord(const QJsonObject& extra)
{
    QJsonObject record{{QStringLiteral("isAvailable"), QStringLiteral("1")}};
    // Extra keys are inserted after the default, so an extra "isAvailable" replaces the "1".
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        record.insert(it.key(), it.value());
    }
    return record;
}

QByteArray versionAnswer(const QString& version, const QString& url, const QString& force, const QString& online,
                         const QString& tip)
{
    QJsonObject record{{QStringLiteral("AppVersion"), version},
                       {QStringLiteral("UpgradeUrl"), url},
                       {QStringLiteral("UpgradeForce"), force},
                       {QStringLiteral("UpgradeOnline"), online}};
    // isNull rather than isEmpty, so an empty tip still adds an empty "UpgradeTip".
    if (!tip.isNull())
        record.insert(QStringLiteral("UpgradeTip"), tip);
    return QJsonDocument(envelope(record)).toJson();
}

} // namespace TestSettings
