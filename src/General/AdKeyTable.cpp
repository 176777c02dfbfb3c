/*
 * Holds the ad-key table that is read from a configuration record. Each network's name, key and
 * disable switch are copied into a fixed array indexed by the network number minus one. Keys are
 * later split into fields at the record's separator.
 */
#include "General/AdKeyTable.h"

#include "General/JsonValues.h"
#include "General/NetworkTable.h"

namespace {
QString textOrEmpty(const QJsonObject& record, const QString& key)
{
    const QString value = JsonValues::text(record.value(key));
    return value.isNull() ? JsonValues::emptyText() : value;
}
} // namespace

std::optional<AdKeyTable> AdKeyTable::fromRecord(const QJsonObject& record)
{
    if (record.isEmpty()) {
        return std::nullopt;
    }
    AdKeyTable table;
    for (const NetworkInfo& network : NetworkTable::all()) {
        // Assumes each network index runs from 1 to NetworkTable::kCount, so that index minus one
        // falls inside the array.
        AdKeyEntry& entry = table.m_adList[static_cast<std::size_t>(network.index - 1)];
        entry.adName = textOrEmpty(record, network.keyFor("Name"));
        entry.adKey = textOrEmpty(record, network.keyFor("Key"));
        entry.adDisable = textOrEmpty(record, network.keyFor("Disable"));
    }
    table.m_separatedStr = textOrEmpty(record, QStringLiteral("Separated"));
    return table;
}

const AdKeyEntry* AdKeyTable::entry(int index) const
{
    if (index < 1 || index > static_cast<int>(m_adList.size())) {
        return nullptr;
    }
    return &m_adList[static_cast<std::size_t>(index - 1)];
}

QString AdKeyTable::keyField(int index, int field) const
{
    const AdKeyEntry* adEntry = entry(index);
    if (adEntry == nullptr) {
        return JsonValues::emptyText();
    }
    const QString trimmed = JsonValues::emptyText() + adEntry->adKey.trimmed();
    if (!trimmed.isEmpty() && !m_separatedStr.isEmpty()) {
        // Key " a|b " with separator "|" trims to "a|b" and splits into "a" and "b": field 1 gives
        // "b", while field 2 is out of range and gives the whole "a|b".
        const QStringList fields = trimmed.split(m_separatedStr, Qt::KeepEmptyParts, Qt::CaseSensitive);
        // The field number is compared as unsigned, so a negative one is out of range.
        if (static_cast<unsigned>(field) < static_cast<unsigned>(fields.size())) {
            return JsonValues::emptyText() + fields.at(field);
        }
    }
    return trimmed;
}
