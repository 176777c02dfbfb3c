#pragma once

#include "General/AppSettings.h"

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

} // namespace TestSettings
