#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

// Typed reading of server answers. Anything of an unexpected JSON type reads as absent, so no
// answer can crash the program or be mistaken for something else.
namespace JsonValues {

// The text of a JSON string; a null QString (absent) for any other type.
QString text(const QJsonValue& value);
// As text(), but a JSON number gives its decimal text ("12", "2.5").
QString textOrNumber(const QJsonValue& value);
// True only for the JSON string "1": the success status and every configuration flag.
bool isTextOne(const QJsonValue& value);
// The elements of "item" that are JSON objects, in order; empty when "item" is not an array.
QList<QJsonObject> records(const QJsonValue& item);
// The last record of "item"; an empty object when there is none.
QJsonObject lastRecord(const QJsonValue& item);
// An empty, non-null text: "present but empty", as opposed to a null QString (absent).
inline QString emptyText()
{
    return QStringLiteral("");
}

} // namespace JsonValues
