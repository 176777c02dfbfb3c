#pragma once

#include <QJsonObject>
#include <QString>

#include <cstdint>

// The one record type passed around the program, in four roles told apart by field prefix:
// the current user (common_), the user profile (userInfo_), an exchange record (exchangeInfo_:
// a history item or a cash-out option) and a task record (taskInfo_).
//
// Texts may be absent: a null QString is absent, an empty non-null QString is empty text.
// Both pass every emptiness test alike; formats that show a value write absent as "(null)".
class ResultInfoClass
{
public:
    // A fresh record: every text absent, offline, money 0, points 0.
    ResultInfoClass() = default;

    // The current-user record at launch: user id, server URL, account and password digest are
    // empty text (not absent); offline.
    static ResultInfoClass initWithCommon();
    // From one JSON user record: UserId, NickName, Phone, QQ, PayAccount, UserName.
    static ResultInfoClass initWithUserInfoWithDic(const QJsonObject& record);
    // From one exchange-history item: PayType (up to its first ":"), PayAccount, CreatTime, PayStatus.
    static ResultInfoClass initWithExchangeInfoWithDic(const QJsonObject& record);
    // From one task item: AdName, OrderTime, Point, AdType.
    static ResultInfoClass initWithTaskInfoWithDic(const QJsonObject& record);

    // Copies the user id and the five profile fields from another user record, also when they
    // are absent there (a key missing from the server's record clears the field). Account,
    // password digest, server URL and online flag are never touched. Given none, nothing.
    void addUserInfoWithDic(const ResultInfoClass* other);

    QString common_userInfoUserId() const { return m_common_userInfoUserId; }
    void setCommon_userInfoUserId(const QString& value) { m_common_userInfoUserId = value; }
    QString common_userServerUrl() const { return m_common_userServerUrl; }
    void setCommon_userServerUrl(const QString& value) { m_common_userServerUrl = value; }
    bool common_userIsOnlineStatus() const { return m_common_userIsOnlineStatus; }
    void setCommon_userIsOnlineStatus(bool value) { m_common_userIsOnlineStatus = value; }
    QString common_userInfoAccount() const { return m_common_userInfoAccount; }
    void setCommon_userInfoAccount(const QString& value) { m_common_userInfoAccount = value; }
    QString common_userInfoPassword() const { return m_common_userInfoPassword; }
    void setCommon_userInfoPassword(const QString& value) { m_common_userInfoPassword = value; }

    QString userInfo_nick() const { return m_userInfo_nick; }
    void setUserInfo_nick(const QString& value) { m_userInfo_nick = value; }
    QString userInfo_phone() const { return m_userInfo_phone; }
    void setUserInfo_phone(const QString& value) { m_userInfo_phone = value; }
    QString userInfo_qqCount() const { return m_userInfo_qqCount; }
    void setUserInfo_qqCount(const QString& value) { m_userInfo_qqCount = value; }
    QString userInfo_payCount() const { return m_userInfo_payCount; }
    void setUserInfo_payCount(const QString& value) { m_userInfo_payCount = value; }
    QString userInfo_payName() const { return m_userInfo_payName; }
    void setUserInfo_payName(const QString& value) { m_userInfo_payName = value; }

    QString exchangeInfo_title() const { return m_exchangeInfo_title; }
    void setExchangeInfo_title(const QString& value) { m_exchangeInfo_title = value; }
    QString exchangeInfo_time() const { return m_exchangeInfo_time; }
    void setExchangeInfo_time(const QString& value) { m_exchangeInfo_time = value; }
    QString exchangeInfo_payInfo() const { return m_exchangeInfo_payInfo; }
    void setExchangeInfo_payInfo(const QString& value) { m_exchangeInfo_payInfo = value; }
    QString exchangeInfo_status() const { return m_exchangeInfo_status; }
    void setExchangeInfo_status(const QString& value) { m_exchangeInfo_status = value; }
    float exchangeInfo_money() const { return m_exchangeInfo_money; }
    void setExchangeInfo_money(float value) { m_exchangeInfo_money = value; }
    std::int32_t exchangeInfo_point() const { return m_exchangeInfo_point; }
    void setExchangeInfo_point(std::int32_t value) { m_exchangeInfo_point = value; }

    QString taskInfo_name() const { return m_taskInfo_name; }
    void setTaskInfo_name(const QString& value) { m_taskInfo_name = value; }
    QString taskInfo_time() const { return m_taskInfo_time; }
    void setTaskInfo_time(const QString& value) { m_taskInfo_time = value; }
    QString taskInfo_point() const { return m_taskInfo_point; }
    void setTaskInfo_point(const QString& value) { m_taskInfo_point = value; }
    QString taskInfo_type() const { return m_taskInfo_type; }
    void setTaskInfo_type(const QString& value) { m_taskInfo_type = value; }

private:
    QString m_common_userInfoUserId;
    QString m_common_userServerUrl;
    bool m_common_userIsOnlineStatus = false;
    QString m_common_userInfoAccount;
    QString m_common_userInfoPassword;
    QString m_userInfo_nick;
    QString m_userInfo_phone;
    QString m_userInfo_qqCount;
    QString m_userInfo_payCount;
    QString m_userInfo_payName;
    QString m_exchangeInfo_title;
    QString m_exchangeInfo_time;
    QString m_exchangeInfo_payInfo;
    QString m_exchangeInfo_status;
    float m_exchangeInfo_money = 0.0F;
    std::int32_t m_exchangeInfo_point = 0;
    QString m_taskInfo_name;
    QString m_taskInfo_time;
    QString m_taskInfo_point;
    QString m_taskInfo_type;
};
