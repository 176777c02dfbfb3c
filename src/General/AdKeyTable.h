#pragma once

#include "General/NetworkTable.h"

#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>

// The networks' display names, keys and switches from the first configuration answer, kept in
// memory for the process. Every value is text; a key missing from the answer is empty text.
struct AdKeyEntry
{
    QString adName;    // "AdName": replaces the built-in name in the hub's row when non-empty
    QString adKey;     // "AdKey": the key fields, joined by the separator
    QString adDisable; // "AdDisable": "1" leaves the network out of the hub
};

class AdKeyTable
{
public:
    // Built from a configuration record; none for an empty record.
    static std::optional<AdKeyTable> fromRecord(const QJsonObject& record);

    // "AdList": the entry of network 1 to NetworkTable::kCount; null outside.
    const AdKeyEntry* entry(int index) const;
    // "SeparatedStr".
    QString separatedStr() const { return m_separatedStr; }

    // Field k of a network's key: the key trimmed of white space at both ends and split at
    // every occurrence of the separator; the whole trimmed key when there is no separator, the
    // key is empty or k is out of range. Never null.
    QString keyField(int index, int field) const;

private:
    std::array<AdKeyEntry, NetworkTable::kCount> m_adList;
    QString m_separatedStr;
};
