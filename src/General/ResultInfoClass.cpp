/*
 * Builds ResultInfoClass records from the server's JSON records and copies profile fields from one
 * user record to another. Each factory fills only the fields of its own role and leaves the rest
 * absent. Every text field is read through field(), so a JSON number becomes its decimal text and
 * any other non-text kind becomes a null QString.
 */
#include "General/ResultInfoClass.h"

#include "General/JsonValues.h"

namespace {
// Record fields are texts; a number is kept as its decimal text, anything else is absent.
QString field(const QJsonObject& record, const char* key)
{
    return JsonValues::textOrNumber(record.value(QLatin1String(key)));
}
} // namespace

ResultInfoClass ResultInfoClass::initWithCommon()
{
    ResultInfoClass record;
    // These are non-null empty texts rather than the default null ones, so formats that write
    // absent as "(null)" show nothing for them.
    record.m_common_userInfoUserId = JsonValues::emptyText();
    record.m_common_userServerUrl = JsonValues::emptyText();
    record.m_common_userInfoAccount = JsonValues::emptyText();
    record.m_common_userInfoPassword = JsonValues::emptyText();
    record.m_common_userIsOnlineStatus = false;
    return record;
}

ResultInfoClass ResultInfoClass::initWithUserInfoWithDic(const QJsonObject& record)
{
    ResultInfoClass result;
    result.m_common_userInfoUserId = field(record, "UserId");
    result.m_userInfo_nick = field(record, "NickName");
    result.m_userInfo_phone = field(record, "Phone");
    result.m_userInfo_qqCount = field(record, "QQ");
    result.m_userInfo_payCount = field(record, "PayAccount");
    result.m_userInfo_payName = field(record, "UserName");
    return result;
}

ResultInfoClass ResultInfoClass::initWithExchangeInfoWithDic(const QJsonObject& record)
{
    ResultInfoClass result;
    const QString payType = field(record, "PayType");
    // An absent PayType leaves the title absent, not empty.
    if (!payType.isNull()) {
        // Only the ASCII colon separates the title from the points; a full-width one does not.
        const qsizetype colon = payType.indexOf(QLatin1Char(':'));
        // Example: "Cash:500" gives "Cash", and "Cash" with no colon is kept whole. ":500" gives
        // left(0), and prepending emptyText() keeps that title empty rather than absent.
        result.m_exchangeInfo_title = colon < 0 ? payType : JsonValues::emptyText() + payType.left(colon);
    }
    result.m_exchangeInfo_payInfo = field(record, "PayAccount");
    result.m_exchangeInfo_time = field(record, "CreatTime");
    result.m_exchangeInfo_status = field(record, "PayStatus");
    return result;
}

ResultInfoClass ResultInfoClass::initWithTaskInfoWithDic(const QJsonObject& record)
{
    ResultInfoClass result;
    result.m_taskInfo_name = field(record, "AdName");
    result.m_taskInfo_time = field(record, "OrderTime");
    result.m_taskInfo_point = field(record, "Point");
    result.m_taskInfo_type = field(record, "AdType");
    return result;
}

// A null other is ignored. Otherwise each field is assigned as it stands, so a null field in other
// makes the same field null here.
void ResultInfoClass::addUserInfoWithDic(const ResultInfoClass* other)
{
    if (other == nullptr) {
        return;
    }
    m_common_userInfoUserId = other->m_common_userInfoUserId;
    m_userInfo_nick = other->m_userInfo_nick;
    m_userInfo_phone = other->m_userInfo_phone;
    m_userInfo_qqCount = other->m_userInfo_qqCount;
    m_userInfo_payCount = other->m_userInfo_payCount;
    m_userInfo_payName = other->m_userInfo_payName;
}
