#pragma once

#include "General/AppSettings.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace TestSettings {

// Settings of a test run: the given server as default base URL, an unusual bundle identifier,
// short time-outs and intervals.
AppSettings forServer(const QString& serverUrl);

// {"status": status, "item": [record]}
QJsonObject envelope(const QJsonObject& record, const QString& status = QStringLiteral("1"));

// A first configuration answer's record: service available with the given extra keys.
QJsonObject configurationRecord(const QJsonObject& extra = {});

// A "queryAppVersionInfo" answer with status "1" and one version record; a null tip leaves
// "UpgradeTip" out.
QByteArray versionAnswer(const QString& version, const QString& url, const QString& force = QStringLiteral("0"),
                         const QString& online = QStringLiteral("0"), const QString& tip = QString());

} // namespace TestSettings
