/*
 * Parses JSON bytes on each call and returns either one key of the root object or the whole root
 * wrapped in a one-element array.
 */
#include "General/JSONParse.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

QJsonValue JSONParse::jsonParseWithData(const QByteArray& data, const QString& jsonKey)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || document.isNull()) {
        // Malformed bytes give Undefined, just as a missing key does, so callers cannot tell the
        // two apart.
        return QJsonValue(QJsonValue::Undefined);
    }
    const QJsonValue root = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    if (jsonKey.isEmpty()) {
        return QJsonArray{root};
    }
    if (!document.isObject()) {
        return QJsonValue(QJsonValue::Undefined);
    }
    return document.object().value(jsonKey);
}
