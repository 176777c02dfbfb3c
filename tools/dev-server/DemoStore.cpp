/*
 * Keeps every user of the dev server in memory and answers the protocol and offer-wall handlers
 * under one mutex, taken by each public method. Users live in a map keyed by numeric id, counting
 * up from 10001, and a second hash maps device identifiers to those ids. That hash lets a credit
 * that carries only a device identifier reach the same user the application logged in as. Each new
 * user starts with three credits, so balances and a task list exist before any offer is completed.
 * The private helpers take no lock and are called only from methods that already hold it.
 */
#include "DemoStore.h"

#include <QDateTime>

#include <algorithm>
#include <limits>

namespace {

// Ceiling for every sum of points: the largest signed 32-bit value, 2147483647.
constexpr qint64 kPointLimit = std::numeric_limits<qint32>::max();

QString timeText(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Saturating add done in 64 bits: two balances of 2,000,000,000 give 2147483647 instead of
// 4,000,000,000, and with both operands at most the limit the sum cannot overflow before the
// clamp.
qint64 addPoints(qint64 a, qint64 b)
{
    return std::min(a + b, kPointLimit);
}

// What a new user has already earned, so that the demo shows balances, a total and a task list
// before any offer is completed. Each start balance comes with the task that earned it.
struct StartCredit
{
    // 1-based network index, as NetworkTable::byIndex takes it; create stores the balance at
    // position network - 1.
    int network;
    qint64 points;
    const char* offer;
    // Age of the start task's time stamp: create subtracts hoursAgo * 3600 seconds from the
    // creation time.
    int hoursAgo;
};

constexpr StartCredit kStartCredits[] = {
    {Network::Youmi, 300, "下载体验「天气通」", 26},
    {Network::Domen, 150, "注册「读书汇」账号", 5},
    {Network::Waps, 120, "试玩「消消乐」3分钟", 1},
};

} // namespace

DemoProfile DemoStore::userForDevice(const QString& userKey, const QString& deviceId)
{
    std::lock_guard lock(m_mutex);
    // An empty user key falls back to the device identifier, the same key credit uses when it
    // creates a user for an unknown device, so both paths land on one user.
    const QString key = userKey.isEmpty() ? deviceId : userKey;
    User* user = findByKey(key);
    if (!user) {
        user = &create(key);
    }
    // Binding on every call moves the device to this user if another user held it before, because
    // QHash::insert replaces the existing entry.
    bindDevice(*user, deviceId);
    return user->profile;
}

std::optional<DemoProfile> DemoStore::login(const QString& account, const QString& digest, const QString& deviceId)
{
    std::lock_guard lock(m_mutex);
    // Linear scan over all users; an empty account never matches, so users that arrived by device
    // without registering cannot be logged into.
    for (auto& [id, user] : m_users) {
        if (!account.isEmpty() && user.account == account) {
            // The first user with this account decides: a wrong digest ends the search rather than
            // trying further users.
            if (user.digest != digest) {
                return std::nullopt;
            }
            bindDevice(user, deviceId);
            return user.profile;
        }
    }
    return std::nullopt;
}

std::optional<DemoProfile> DemoStore::registerAccount(const QString& account, const QString& digest,
                                                      const QString& userKey, const QString& deviceId)
{
    std::lock_guard lock(m_mutex);
    // Accounts are compared case-sensitively and must be unique; the check and the creation run
    // under the same lock, so two concurrent registrations of one account cannot both pass.
    for (const auto& [id, user] : m_users) {
        if (user.account == account) {
            return std::nullopt;
        }
    }
    User& user = create(userKey);
    user.account = account;
    user.digest = digest;
    bindDevice(user, deviceId);
    return user.profile;
}

bool DemoStore::rememberDeviceReport(const QString& userId, const QString& userKey, const QString& report)
{
    std::lock_guard lock(m_mutex);
    User* user = find(userId, userKey);
    if (user) {
        user->lastDeviceReport = report;
    }
    return user != nullptr;
}

std::optional<DemoPoints> DemoStore::points(const QString& userId, const QString& userKey)
{
    std::lock_guard lock(m_mutex);
    const User* user = find(userId, userKey);
    if (!user) {
        return std::nullopt;
    }
    DemoPoints points;
    points.spent = user->spent;
    for (const NetworkInfo& network : NetworkTable::all()) {
        // Balances are stored 0-based, while network indexes start at 1.
        const qint64 balance = user->balances[static_cast<std::size_t>(network.index - 1)];
        // Networks with a zero balance are left out of perNetwork and add nothing to total; total
        // saturates at the 32-bit limit.
        if (balance > 0) {
            points.perNetwork.append({network.builtInName(), balance});
            points.total = addPoints(points.total, balance);
        }
    }
    return points;
}

DemoStore::SpendResult DemoStore::spend(const QString& userId, const QString& userKey, qint64 points,
                                        const QString& payType, const QString& payAccount)
{
    std::lock_guard lock(m_mutex);
    User* user = find(userId, userKey);
    if (!user) {
        return SpendResult::UnknownUser;
    }
    // The non-positive check also catches the 0 that positiveNumber gives for malformed input.
    // Example: balances 300 + 150 + 120 = 570 with nothing spent let 570 through but refuse 571.
    if (points <= 0 || availablePoints(*user) < points) {
        return SpendResult::NotCovered;
    }
    // Only spent grows and the balances stay as they were, so points() reports earned and spent
    // amounts separately.
    user->spent += points;
    // Each accepted spend records one exchange, stamped with the current local time and a fixed
    // pending status that nothing in this class changes later.
    user->exchanges.append({payType, payAccount, timeText(QDateTime::currentDateTime()), QStringLiteral("处理中")});
    return SpendResult::Accepted;
}

std::optional<QList<DemoExchange>> DemoStore::exchanges(const QString& userId, const QString& userKey)
{
    std::lock_guard lock(m_mutex);
    const User* user = find(userId, userKey);
    // The list is copied out while the lock is held, so the caller can use it after the lock is
    // released.
    return user ? std::optional(user->exchanges) : std::nullopt;
}

std::optional<QList<DemoTask>> DemoStore::tasks(const QString& userId, const QString& userKey)
{
    std::lock_guard lock(m_mutex);
    const User* user = find(userId, userKey);
    return user ? std::optional(user->tasks) : std::nullopt;
}

std::optional<DemoProfile> DemoStore::updateProfile(const QString& userId, const DemoProfile& profile)
{
    std::lock_guard lock(m_mutex);
    // Looked up by user id alone; with an empty id nobody is found, because the key passed is
    // empty too.
    User* user = find(userId, QString());
    if (!user) {
        return std::nullopt;
    }
    // The stored id is put back after the whole-struct assignment, so the id in the argument
    // cannot rename the user or invalidate the device map, which holds the numeric id.
    const QString keptId = user->profile.userId;
    user->profile = profile;
    user->profile.userId = keptId;
    return user->profile;
}

qint64 DemoStore::credit(const QString& deviceId, const NetworkInfo& network, qint64 points, const QString& offer)
{
    std::lock_guard lock(m_mutex);
    // A device bound earlier by login, registration or a previous credit decides which user is
    // credited.
    const auto bound = m_userIdByDevice.constFind(deviceId);
    User* user = bound == m_userIdByDevice.cend() ? nullptr : &m_users.at(*bound);
    if (!user) {
        // The same user that a device login with this identifier would create.
        user = findByKey(deviceId);
        if (!user) {
            user = &create(deviceId);
        }
        bindDevice(*user, deviceId);
    }
    qint64& balance = user->balances[static_cast<std::size_t>(network.index - 1)];
    balance = addPoints(balance, points);
    // The task entry records the requested amount as text, even when the balance itself was
    // clamped at the limit.
    user->tasks.append({offer, timeText(QDateTime::currentDateTime()), QString::number(points), network.builtInName()});
    return balance;
}

qint64 DemoStore::balance(const QString& deviceId, const NetworkInfo& network) const
{
    std::lock_guard lock(m_mutex);
    const auto bound = m_userIdByDevice.constFind(deviceId);
    if (bound == m_userIdByDevice.cend()) {
        return 0;
    }
    // at() finds the user because every id in m_userIdByDevice comes from an existing user through
    // bindDevice, and no user is ever erased from m_users.
    return m_users.at(*bound).balances[static_cast<std::size_t>(network.index - 1)];
}

DemoStore::User* DemoStore::find(const QString& userId, const QString& userKey)
{
    // Example: userId "10002" finds user 10002 whatever the key is, while userId "abc" fails toInt
    // and finds nobody, with no fallback to the key.
    if (userId.isEmpty()) {
        return userKey.isEmpty() ? nullptr : findByKey(userKey);
    }
    bool ok = false;
    const int id = userId.toInt(&ok);
    const auto it = ok ? m_users.find(id) : m_users.end();
    return it == m_users.end() ? nullptr : &it->second;
}

DemoStore::User* DemoStore::findByKey(const QString& userKey)
{
    for (auto& [id, user] : m_users) {
        // Users created with an empty key are never found by key, so an empty key never matches
        // some arbitrary user.
        if (!user.userKey.isEmpty() && user.userKey == userKey) {
            return &user;
        }
    }
    return nullptr;
}

DemoStore::User& DemoStore::create(const QString& userKey)
{
    // Ids are handed out in increasing order and are never reused.
    const int id = m_nextUserId++;
    User& user = m_users[id];
    user.profile.userId = QString::number(id);
    user.userKey = userKey;
    const QDateTime now = QDateTime::currentDateTime();
    for (const StartCredit& start : kStartCredits) {
        const NetworkInfo* network = NetworkTable::byIndex(start.network);
        // A second start entry for the same network would overwrite the balance rather than add to
        // it; the three entries use distinct networks.
        user.balances[static_cast<std::size_t>(start.network - 1)] = start.points;
        // Times are spaced backwards from now, so with the table above the tasks appear 26, 5 and
        // 1 hours old.
        user.tasks.append({QString::fromUtf8(start.offer), timeText(now.addSecs(-3600LL * start.hoursAgo)),
                           QString::number(start.points), network->builtInName()});
    }
    return user;
}

void DemoStore::bindDevice(User& user, const QString& deviceId)
{
    if (!deviceId.isEmpty()) {
        // The device map holds the numeric id; converting the text id back works because create
        // wrote it from an int.
        m_userIdByDevice.insert(deviceId, user.profile.userId.toInt());
    }
}

qint64 DemoStore::availablePoints(const User& user)
{
    qint64 total = 0;
    for (const qint64 balance : user.balances) {
        total = addPoints(total, balance);
    }
    // The sum of balances saturates before spent is subtracted, so the result can be compared
    // directly with a requested amount.
    return total - user.spent;
}
