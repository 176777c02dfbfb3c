#pragma once

#include "General/NetworkTable.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <map>
#include <mutex>
#include <optional>

// The profile part of a user, as the user answers carry it.
struct DemoProfile
{
    QString userId;
    QString nickName;
    QString phone;
    QString qq;
    QString payAccount;
    QString userName;
};

struct DemoExchange
{
    QString payType;
    QString payAccount;
    QString creatTime;
    QString payStatus;
};

struct DemoTask
{
    QString adName;
    QString orderTime;
    QString point;
    QString adType;
};

struct DemoPoints
{
    qint64 total = 0;
    qint64 spent = 0;
    QList<std::pair<QString, qint64>> perNetwork; // built-in name, balance; networks with points only
};

// Everyone the demo server knows, in memory only. Each public call takes the one lock, so the
// server's worker threads can share a store.
//
// A user is found by the user id of a request, or (when that is empty) by the user key. The
// device binding tells which user an offer wall's credit belongs to: the libraries know only the
// device identifier. Figures stay within 32 bits because the client reads them so.
class DemoStore
{
public:
    enum class SpendResult { Accepted, UnknownUser, NotCovered };

    // Device login: the user of this key, created on first sight and bound to the device.
    DemoProfile userForDevice(const QString& userKey, const QString& deviceId);
    // Account login: nothing for an unknown account or a wrong digest.
    std::optional<DemoProfile> login(const QString& account, const QString& digest, const QString& deviceId);
    // Nothing when the account exists already.
    std::optional<DemoProfile> registerAccount(const QString& account, const QString& digest,
                                               const QString& userKey, const QString& deviceId);

    bool rememberDeviceReport(const QString& userId, const QString& userKey, const QString& report);
    std::optional<DemoPoints> points(const QString& userId, const QString& userKey);
    SpendResult spend(const QString& userId, const QString& userKey, qint64 points, const QString& payType,
                      const QString& payAccount);
    std::optional<QList<DemoExchange>> exchanges(const QString& userId, const QString& userKey);
    std::optional<QList<DemoTask>> tasks(const QString& userId, const QString& userKey);
    // Replaces the five profile texts; the user id of the argument is ignored.
    std::optional<DemoProfile> updateProfile(const QString& userId, const DemoProfile& profile);

    // An offer wall credits the user bound to the device (created when unknown); the result is
    // the user's balance on that network afterwards.
    qint64 credit(const QString& deviceId, const NetworkInfo& network, qint64 points, const QString& offer);
    // 0 for a device nobody is bound to.
    qint64 balance(const QString& deviceId, const NetworkInfo& network) const;

private:
    struct User
    {
        DemoProfile profile;
        QString userKey;
        QString account;
        QString digest;
        QString lastDeviceReport;
        std::array<qint64, NetworkTable::kCount> balances{};
        qint64 spent = 0;
        QList<DemoExchange> exchanges;
        QList<DemoTask> tasks;
    };

    User* find(const QString& userId, const QString& userKey);
    User* findByKey(const QString& userKey);
    User& create(const QString& userKey);
    void bindDevice(User& user, const QString& deviceId);
    static qint64 availablePoints(const User& user);

    mutable std::mutex m_mutex;
    std::map<int, User> m_users;           // by numeric user id
    QHash<QString, int> m_userIdByDevice;  // device identifier -> user id
    int m_nextUserId = 10001;
};
