#pragma once

#include <QString>

#include <array>

// The offer-wall networks by name, each valued by its index in the network table (1 to 23).
// Code that means one network names it here instead of spelling its number.
namespace Network {
enum Index : int {
    Youmi = 1,
    Domen,
    Limei,
    Dianru,
    Yijifen,
    Aipudl,
    Waps,
    Cocoa,
    Jupeng,
    DianLe,
    MoPan,
    ChuKong,
    MiDi,
    AnWo,
    AiDeSq,
    XingYun,
    GuoMen,
    ZhiMen,
    Qumi,
    Yingyan,
    Juhe,
    Jusha,
    Juzhang,
};
} // namespace Network

// The networks in index order: built-in Chinese name (also how the server's point answer names a
// network), configuration-key prefix and the letter of the hub's wall opener.
struct NetworkInfo
{
    int index;          // 1 to NetworkTable::kCount
    const char* name;   // UTF-8
    const char* prefix; // configuration keys: prefix + "Name", "Key", "Disable"
    char letter;        // opener "showGetAdPoint" + letter

    QString builtInName() const { return QString::fromUtf8(name); }
    QString keyFor(const char* suffix) const { return QString::fromLatin1(prefix) + QLatin1String(suffix); }
};

namespace NetworkTable {

constexpr int kCount = Network::Juzhang;

const std::array<NetworkInfo, kCount>& all();
// The network of an index from 1 to kCount; null outside.
const NetworkInfo* byIndex(int index);
// The first network whose built-in name equals the text exactly; null when none does.
const NetworkInfo* byBuiltInName(const QString& name);

} // namespace NetworkTable
