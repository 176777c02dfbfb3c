/*
 * Converts server JSON values into texts and records, treating any unexpected type as absent;
 * textOrNumber falls back on text, and lastRecord on records.
 */
#include "General/JsonValues.h"

#include <cmath>

namespace JsonValues {

QString text(const QJsonValue& value)
{
    if (!value.isString()) {
        return {};
    }
    const QString result = value.toString();
    // An empty JSON string is made non-null so that it reads as present, not absent.
    return result.isNull() ? emptyText() : result;
}

QString textOrNumber(const QJsonValue& value)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (!std::isfinite(number)) {
            return {};
        }
        // Whole numbers below 1e15 in size print without a fraction (12.0 gives "12"); others use
        // 15 significant digits (2.5 gives "2.5").
        if (number == std::trunc(number) && std::fabs(number) < 1e15) {
            return QString::number(static_cast<qint64>(number));
        }
        return QString::number(number, 'g', 15);
    }
    return text(value);
}

bool isTextOne(const QJsonValue& value)
{
    return value.isString() && value.toString() == QLatin1String("1");
}

QList<QJsonObject> records(const QJsonValue& item)
{
    QList<QJsonObject> result;
    if (!item.isArray()) {
        return result;
    }
    const QJsonArray array = item.toArray();
    for (const QJsonValue& element : array) {
        if (element.isObject()) {
            result.append(element.toObject());
        }
    }
    return result;
}

QJsonObject lastRecord(const QJsonValue& item)
{
    const QList<QJsonObject> all = records(item);
    return all.isEmpty() ? QJsonObject() : all.last();
}

} // namespace JsonValues
