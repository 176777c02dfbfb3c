#include "General/PointsLedger.h"

#include "General/IntegerValue.h"
#include "General/JsonValues.h"
#include "General/NetWork.h"

#include <algorithm>
#include <limits>

namespace {
constexpr std::int64_t kMaxTotal = std::numeric_limits<std::int32_t>::max();

std::int32_t asSigned(std::uint32_t value)
{
    return static_cast<std::int32_t>(value);
}

std::uint32_t asStored(std::int32_t value)
{
    return static_cast<std::uint32_t>(value);
}

bool isInTable(int networkIndex)
{
    return networkIndex >= 1 && networkIndex <= NetworkTable::kCount;
}
} // namespace

std::uint32_t PointsLedger::balance(int networkIndex) const
{
    return isInTable(networkIndex) ? m_balances[static_cast<std::size_t>(networkIndex - 1)] : 0;
}

void PointsLedger::setBalance(int networkIndex, std::uint32_t value)
{
    if (isInTable(networkIndex)) {
        m_balances[static_cast<std::size_t>(networkIndex - 1)] = value;
    }
}

// Each balance and the spent count read as signed, summed without wrapping, so an overflowing
// sum can neither turn a large total into 0 nor a negative one into a fortune.
std::uint32_t PointsLedger::total() const
{
    std::int64_t sum = 0;
    for (const std::uint32_t value : m_balances) {
        sum += asSigned(value);
    }
    sum -= asSigned(m_spendUserPoint);
    if (sum <= 0) {
        return 0;
    }
    return static_cast<std::uint32_t>(std::min(sum, kMaxTotal));
}

bool PointsLedger::mergePointAnswer(const QByteArray& data)
{
    // A failed answer, or one without a usable record, says nothing about the balances: keep them.
    const QJsonObject record = ServerAnswer::successRecord(data);
    if (record.isEmpty()) {
        return false;
    }
    for (const QJsonObject& item : JsonValues::records(record.value(QLatin1String("PointInfo")))) {
        updateSubPointWith(item);
    }
    const std::int32_t spent = IntegerValue::ofJson(record.value(QLatin1String("SpendPoint")));
    m_spendUserPoint = asStored(spent);

    const std::int64_t net =
        static_cast<std::int64_t>(IntegerValue::ofJson(record.value(QLatin1String("TotalPoint")))) - spent;
    return std::clamp<std::int64_t>(net, 0, kMaxTotal) == static_cast<std::int64_t>(total());
}

// The server names a network by its built-in Chinese name; a configured display name never
// matches. Items with a null name or null points are skipped.
void PointsLedger::updateSubPointWith(const QJsonObject& item)
{
    const QJsonValue adType = item.value(QLatin1String("AdType"));
    const QJsonValue adPoint = item.value(QLatin1String("AdPoint"));
    if (adType.isNull() || adPoint.isNull()) {
        return;
    }
    const QString name = JsonValues::text(adType);
    if (name.isNull()) {
        return;
    }
    if (const NetworkInfo* network = NetworkTable::byBuiltInName(name)) {
        setBalance(network->index, asStored(IntegerValue::ofJson(adPoint)));
    }
}

// Read as signed, as the total reads it.
void PointsLedger::addSpentPoints(std::int32_t points)
{
    m_spendUserPoint = asStored(IntegerValue::saturatingAdd(asSigned(m_spendUserPoint), points));
}

void PointsLedger::setReportedBalance(int networkIndex, std::int32_t points)
{
    setBalance(networkIndex, asStored(points));
}

bool PointsLedger::addReportedPoints(int networkIndex, std::int32_t freshPoints)
{
    if (freshPoints < 1 || !isInTable(networkIndex)) {
        return false;
    }
    setReportedBalance(networkIndex, IntegerValue::saturatingAdd(signedBalance(networkIndex), freshPoints));
    return true;
}
