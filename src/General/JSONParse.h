#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

// Reads one value out of a JSON answer. Every call parses the bytes anew.
class JSONParse
{
public:
    // With a non-empty key: the value under that key of the root object; undefined when the
    // bytes are not JSON, the root is not an object or the key is missing.
    // With an empty key: an array whose only element is the root.
    static QJsonValue jsonParseWithData(const QByteArray& data, const QString& jsonKey);
};
