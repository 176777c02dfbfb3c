// The three record initializers and the user merge, fed every record of an answer's "item" as
// the login, history and task answers feed them.
#include "FuzzCheck.h"

#include "General/JSONParse.h"
#include "General/JsonValues.h"
#include "General/ResultInfoClass.h"

#include <QJsonObject>

namespace {

void checkExchangeRecord(const QJsonObject& record)
{
    const ResultInfoClass exchange = ResultInfoClass::initWithExchangeInfoWithDic(record);
    const QString payType = JsonValues::textOrNumber(record.value(QLatin1String("PayType")));
    // The title is the pay type up to its first colon: absent with it, never longer.
    FUZZ_CHECK(exchange.exchangeInfo_title().isNull() == payType.isNull());
    FUZZ_CHECK(payType.startsWith(exchange.exchangeInfo_title()));
    FUZZ_CHECK(!exchange.exchangeInfo_title().contains(QLatin1Char(':')));
    FUZZ_CHECK(exchange.common_userInfoUserId().isNull() && exchange.taskInfo_name().isNull());
}

void checkTaskRecord(const QJsonObject& record)
{
    const ResultInfoClass task = ResultInfoClass::initWithTaskInfoWithDic(record);
    FUZZ_CHECK(task.exchangeInfo_title().isNull() && task.userInfo_nick().isNull());
    FUZZ_CHECK(task.exchangeInfo_point() == 0 && task.exchangeInfo_money() == 0.0F);
}

// The login merge: the profile fields follow the answer, the account, password digest, server
// and online flag stay what they were.
void checkUserMerge(const QJsonObject& record, ResultInfoClass& current)
{
    const ResultInfoClass answer = ResultInfoClass::initWithUserInfoWithDic(record);
    FUZZ_CHECK(answer.common_userInfoAccount().isNull() && !answer.common_userIsOnlineStatus());

    const ResultInfoClass before = current;
    current.addUserInfoWithDic(&answer);
    current.addUserInfoWithDic(nullptr);
    FUZZ_CHECK(current.common_userInfoAccount() == before.common_userInfoAccount());
    FUZZ_CHECK(current.common_userInfoPassword() == before.common_userInfoPassword());
    FUZZ_CHECK(current.common_userServerUrl() == before.common_userServerUrl());
    FUZZ_CHECK(current.common_userIsOnlineStatus() == before.common_userIsOnlineStatus());
    FUZZ_CHECK(current.common_userInfoUserId() == answer.common_userInfoUserId());
    FUZZ_CHECK(current.userInfo_payName() == answer.userInfo_payName());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray answer = FuzzInput::bytes(data, size);

    ResultInfoClass current = ResultInfoClass::initWithCommon();
    current.setCommon_userInfoAccount(QStringLiteral("account"));
    current.setCommon_userInfoPassword(QStringLiteral("0123456789abcdef0123456789abcdef"));
    current.setCommon_userServerUrl(QStringLiteral("http://127.0.0.1:1"));
    current.setCommon_userIsOnlineStatus(true);

    const QJsonValue item = JSONParse::jsonParseWithData(answer, QStringLiteral("item"));
    for (const QJsonObject& record : JsonValues::records(item)) {
        checkUserMerge(record, current);
        checkExchangeRecord(record);
        checkTaskRecord(record);
    }
    return 0;
}
