/*
 * Holds the one constant table of offer-wall networks, with one row per Network index from 1 to
 * kCount, and answers lookups into it by index or by built-in name. A compile-time check proves
 * that each row sits at position index - 1. byIndex relies on that to read the array directly
 * instead of searching it.
 */
#include "General/NetworkTable.h"

namespace NetworkTable {

namespace {

// The array's size is kCount, so an extra row fails to compile. A missing row is left zeroed, with
// index 0, which the order check below rejects.
constexpr std::array<NetworkInfo, kCount> kTable{{
    {Network::Youmi, "有米", "Youmi", 'A'},
    {Network::Domen, "多盟", "Domen", 'B'},
    {Network::Limei, "力美", "Limei", 'C'},
    {Network::Dianru, "点入", "Dianru", 'D'},
    {Network::Yijifen, "易积分", "Yijifen", 'E'},
    {Network::Aipudl, "爱普动力", "Aipudl", 'F'},
    {Network::Waps, "万普世纪", "Waps", 'G'},
    {Network::Cocoa, "可可", "Cocoa", 'H'},
    {Network::Jupeng, "巨朋", "Jupeng", 'I'},
    {Network::DianLe, "点乐", "DianLe", 'J'},
    {Network::MoPan, "磨盘", "MoPan", 'K'},
    {Network::ChuKong, "触控", "ChuKong", 'L'},
    {Network::MiDi, "米迪", "MiDi", 'M'},
    {Network::AnWo, "安沃", "AnWo", 'N'},
    {Network::AiDeSq, "艾德思奇", "AiDeSq", 'O'},
    {Network::XingYun, "行云", "XingYun", 'P'},
    {Network::GuoMen, "果盟", "GuoMen", 'Q'},
    {Network::ZhiMen, "指盟", "ZhiMen", 'R'},
    {Network::Qumi, "趣米", "Qumi", 'S'},
    {Network::Yingyan, "鹰眼", "Yingyan", 'T'},
    {Network::Juhe, "聚合", "Juhe", 'U'},
    {Network::Jusha, "巨鲨", "Jusha", 'V'},
    {Network::Juzhang, "巨掌", "Juzhang", 'W'},
}};

// Each row stands at the place its index names, so byIndex() and the names agree.
constexpr bool rowsAreInIndexOrder()
{
    for (int i = 0; i < kCount; ++i) {
        if (kTable[static_cast<std::size_t>(i)].index != i + 1) {
            return false;
        }
    }
    return true;
}
// Breaks the build when any row is out of place, so byIndex can never hand back the wrong network.
static_assert(rowsAreInIndexOrder());

} // namespace

const std::array<NetworkInfo, kCount>& all()
{
    return kTable;
}

const NetworkInfo* byIndex(int index)
{
    // Example: index 0 or 24 gives null, while index 15 reads kTable[14], the AiDeSq row.
    if (index < 1 || index > kCount) {
        return nullptr;
    }
    return &kTable[static_cast<std::size_t>(index - 1)];
}

const NetworkInfo* byBuiltInName(const QString& name)
{
    // Scans the rows in order, decoding each UTF-8 name before comparing it. The names are all
    // distinct, so the first match is the only one.
    for (const NetworkInfo& network : kTable) {
        if (network.builtInName() == name) {
            return &network;
        }
    }
    return nullptr;
}

} // namespace NetworkTable
