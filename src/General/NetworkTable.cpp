#include "General/NetworkTable.h"

namespace NetworkTable {

const std::array<NetworkInfo, kCount>& all()
{
    static const std::array<NetworkInfo, kCount> table{{
        {1, "有米", "Youmi", 'A'},
        {2, "多盟", "Domen", 'B'},
        {3, "力美", "Limei", 'C'},
        {4, "点入", "Dianru", 'D'},
        {5, "易积分", "Yijifen", 'E'},
        {6, "爱普动力", "Aipudl", 'F'},
        {7, "万普世纪", "Waps", 'G'},
        {8, "可可", "Cocoa", 'H'},
        {9, "巨朋", "Jupeng", 'I'},
        {10, "点乐", "DianLe", 'J'},
        {11, "磨盘", "MoPan", 'K'},
        {12, "触控", "ChuKong", 'L'},
        {13, "米迪", "MiDi", 'M'},
        {14, "安沃", "AnWo", 'N'},
        {15, "艾德思奇", "AiDeSq", 'O'},
        {16, "行云", "XingYun", 'P'},
        {17, "果盟", "GuoMen", 'Q'},
        {18, "指盟", "ZhiMen", 'R'},
        {19, "趣米", "Qumi", 'S'},
        {20, "鹰眼", "Yingyan", 'T'},
        {21, "聚合", "Juhe", 'U'},
        {22, "巨鲨", "Jusha", 'V'},
        {23, "巨掌", "Juzhang", 'W'},
    }};
    return table;
}

const NetworkInfo* byIndex(int index)
{
    if (index < 1 || index > kCount) {
        return nullptr;
    }
    return &all()[static_cast<std::size_t>(index - 1)];
}

const NetworkInfo* byBuiltInName(const QString& name)
{
    for (const NetworkInfo& network : all()) {
        if (network.builtInName() == name) {
            return &network;
        }
    }
    return nullptr;
}

} // namespace NetworkTable
