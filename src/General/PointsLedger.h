#pragma once

#include "General/NetworkTable.h"

#include <QByteArray>
#include <QJsonObject>

#include <array>
#include <cstdint>

// The points of the running process: one balance per network, the points already spent, and
// the user's total derived from them. Each value is an unsigned 32-bit count that the server and
// the libraries write as signed values: a negative one is kept as its two's complement, so that
// it counts as negative in the total and in the hub's row. In memory only; every launch starts
// from zero. Changed on the main thread only, where the server's answers and the libraries'
// reports both arrive.
class PointsLedger
{
public:
    // The balance of network 1 to NetworkTable::kCount; 0 for any other index.
    std::uint32_t balance(int networkIndex) const;
    // The balance as it was written: signed, so a negative one reads as negative.
    std::int32_t signedBalance(int networkIndex) const { return static_cast<std::int32_t>(balance(networkIndex)); }
    // Writes the balance as it is; nothing for an index outside the table.
    void setBalance(int networkIndex, std::uint32_t value);
    std::uint32_t spendUserPoint() const { return m_spendUserPoint; }
    void setSpendUserPoint(std::uint32_t value) { m_spendUserPoint = value; }

    // The balances minus the spent points, never below 0 nor above 2^31-1.
    std::uint32_t total() const;

    // Merges the server's point answer ("queryPointInfo"): each network that "PointInfo" names
    // takes its "AdPoint", and the spent count becomes "SpendPoint". An answer that is not a
    // success or has no usable record changes nothing. True when it was merged and the server's
    // net ("TotalPoint" minus "SpendPoint", 0 when at most 0) equals the total after the merge.
    bool mergePointAnswer(const QByteArray& data);
    // One element of "PointInfo": the network whose built-in name is "AdType" takes "AdPoint".
    void updateSubPointWith(const QJsonObject& item);

    // A successful cash-out: its points join the spent count, without wrapping.
    void addSpentPoints(std::int32_t points);
    // A library's report of the user's balance on its network.
    void setReportedBalance(int networkIndex, std::int32_t points);
    // A library that reports only what was earned since its last report: the new points join
    // the balance, without wrapping. Fewer than 1 add nothing; true when they were added.
    bool addReportedPoints(int networkIndex, std::int32_t freshPoints);

private:
    std::array<std::uint32_t, NetworkTable::kCount> m_balances{};
    std::uint32_t m_spendUserPoint = 0;
};
