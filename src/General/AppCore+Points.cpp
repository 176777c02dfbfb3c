// The points ledger: 23 balances, the spent points, the total and the server's point answer.
#include "General/AppCore.h"

#include "General/GlobalClass.h"
#include "General/IntegerValue.h"
#include "General/JSONParse.h"
#include "General/JsonValues.h"
#include "General/NetworkTable.h"

#include <limits>

namespace {
constexpr std::int64_t kMaxTotal = std::numeric_limits<std::int32_t>::max();

std::int64_t asSigned(std::uint32_t value)
{
    return static_cast<std::int32_t>(value);
}
} // namespace

std::uint32_t AppCore::balance(int networkIndex) const
{
    if (networkIndex < 1 || networkIndex > static_cast<int>(m_balances.size())) {
        return 0;
    }
    return m_balances[static_cast<std::size_t>(networkIndex - 1)];
}

void AppCore::setBalance(int networkIndex, std::uint32_t value)
{
    if (networkIndex < 1 || networkIndex > static_cast<int>(m_balances.size())) {
        return;
    }
    m_balances[static_cast<std::size_t>(networkIndex - 1)] = value;
}

// Each balance and the spent count read as signed, summed without wrapping, so an overflowing
// sum can neither turn a large total into 0 nor a negative one into a fortune.
std::uint32_t AppCore::currentUserPoint()
{
    const AppCore* app = shared();
    if (app == nullptr) {
        return 0;
    }
    std::int64_t total = 0;
    for (const std::uint32_t value : app->m_balances) {
        total += asSigned(value);
    }
    total -= asSigned(app->m_spendUserPoint);
    if (total <= 0) {
        return 0;
    }
    return static_cast<std::uint32_t>(std::min(total, kMaxTotal));
}

void AppCore::startAsynchronousQueryPointInfo()
{
    m_pointQueryThrottle.setIntervalMs(m_settings.pointQueryMinIntervalMs);
    if (!m_pointQueryThrottle.tryPass()) {
        return;
    }
    const PostData fields{
        {QStringLiteral("puserId"), m_commonUserInfo ? m_commonUserInfo->common_userInfoUserId() : QString()},
        {QStringLiteral("puserKey"), GlobalClass::uniqueDeviceIdentifier()},
        {QStringLiteral("pappId"), m_settings.bundleIdentifier},
        {QStringLiteral("psingKey"), requestSignature()},
    };
    NetWork::queryPointInfoWithPostData(fields, selector(this, &AppCore::queryPointInfoRequestFinished),
                                        selector(this, &AppCore::queryPointInfoRequestFailed), this)
        ->startAsynchronous();
}

void AppCore::queryPointInfoRequestFinished(HttpRequest* request)
{
    applyPointAnswer(request->responseData());
}

void AppCore::applyPointAnswer(const QByteArray& data)
{
    if (data.isEmpty() || !ServerAnswer::isSuccess(data)) {
        return;
    }
    // An answer without a usable record says nothing about the balances: keep them.
    const QJsonObject record = JsonValues::lastRecord(JSONParse::jsonParseWithData(data, QStringLiteral("item")));
    if (record.isEmpty()) {
        return;
    }
    for (const QJsonObject& item : JsonValues::records(record.value(QLatin1String("PointInfo")))) {
        updateSubPointWith(item);
    }
    const std::int32_t spent = IntegerValue::ofJson(record.value(QLatin1String("SpendPoint")));
    m_spendUserPoint = static_cast<std::uint32_t>(spent);

    const std::int64_t net =
        static_cast<std::int64_t>(IntegerValue::ofJson(record.value(QLatin1String("TotalPoint")))) - spent;
    const std::int64_t serverNet = std::clamp<std::int64_t>(net, 0, kMaxTotal);
    if (serverNet == static_cast<std::int64_t>(currentUserPoint())) {
        refreshHubPoint();
    }
}

// The server names a network by its built-in Chinese name; a configured display name never
// matches. Items with a null name or null points are skipped.
void AppCore::updateSubPointWith(const QJsonObject& item)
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
        setBalance(network->index, static_cast<std::uint32_t>(IntegerValue::ofJson(adPoint)));
    }
}
