/*
 * Answers the application's own protocol: each request is a POST to a path ending in quenbrix.php,
 * with the action in the act query parameter and its arguments as a form body. install reads the
 * body under a size cap, and answer looks the action up in a table of member handlers. Each
 * handler reads its form fields, calls DemoStore or consults the options, and builds a JSON object
 * with a status text and, for most actions, an item array. The route captures this, so the
 * ProtocolHandlers object must outlive the server.
 */
#include "ProtocolHandlers.h"

#include <QHash>
#include <QJsonArray>

#include <httplib.h>

namespace {

// Larger bodies are refused; the application's largest, a cash-out with its device report,
// stays far below.
constexpr std::size_t kMaxBodyBytes = 1 << 20;

QJsonObject userRecord(const DemoProfile& profile)
{
    // The key spellings are what the protocol uses, and every profile value goes out as text.
    return QJsonObject{{QStringLiteral("UserId"), profile.userId},
                       {QStringLiteral("NickName"), profile.nickName},
                       {QStringLiteral("Phone"), profile.phone},
                       {QStringLiteral("QQ"), profile.qq},
                       {QStringLiteral("PayAccount"), profile.payAccount},
                       {QStringLiteral("UserName"), profile.userName}};
}

QJsonObject withItems(const char* status, const QJsonArray& items)
{
    QJsonObject answer = JsonAnswer::status(status);
    answer.insert(QStringLiteral("item"), items);
    return answer;
}

QJsonObject userAnswer(const DemoProfile& profile)
{
    // The user id goes out twice, at the top level and inside the single item record.
    QJsonObject answer = withItems("1", QJsonArray{userRecord(profile)});
    answer.insert(QStringLiteral("UserId"), profile.userId);
    return answer;
}

QJsonObject exchangeRecord(const DemoExchange& exchange)
{
    // CreatTime is spelled as the protocol key; renaming it would change the answer.
    return QJsonObject{{QStringLiteral("PayType"), exchange.payType},
                       {QStringLiteral("PayAccount"), exchange.payAccount},
                       {QStringLiteral("CreatTime"), exchange.creatTime},
                       {QStringLiteral("PayStatus"), exchange.payStatus}};
}

QJsonObject taskRecord(const DemoTask& task)
{
    return QJsonObject{{QStringLiteral("AdName"), task.adName},
                       {QStringLiteral("OrderTime"), task.orderTime},
                       {QStringLiteral("Point"), task.point},
                       {QStringLiteral("AdType"), task.adType}};
}

// A user's list, or "-1" when the user is unknown.
template <typename Item>
QJsonObject listAnswer(const std::optional<QList<Item>>& list, QJsonObject (*record)(const Item&))
{
    // An unknown user gets status "-1" with no item, while a known user with an empty list gets
    // status "1" and an empty item array.
    if (!list) {
        return JsonAnswer::status("-1");
    }
    QJsonArray items;
    for (const Item& item : *list) {
        items.append(record(item));
    }
    return withItems("1", items);
}

} // namespace

ProtocolHandlers::ProtocolHandlers(DemoStore& store, const DevServerOptions& options, const RequestLog& log)
    : m_store(store), m_options(options), m_log(log)
{
}

void ProtocolHandlers::install(httplib::Server& server)
{
    // Reading the body ourselves keeps httplib's own form parser (and its 8 KiB limit) out of
    // the way of long feedback texts.
    server.Post(R"(.*/quenbrix\.php)", [this](const httplib::Request& request, httplib::Response& response,
                                               const httplib::ContentReader& reader) {
        // A request with neither a length nor chunks has no body (waiting for one would stall).
        std::string body;
        bool tooLarge = false;
        // Content-Length or chunked transfer encoding marks a body; without either, reader is not
        // called and the body stays empty.
        const bool hasBody = request.has_header("Content-Length") ||
                             request.get_header_value("Transfer-Encoding").find("chunked") != std::string::npos;
        // The receiver stops as soon as the collected size passes 1048576 bytes; its false return
        // makes reader fail, which becomes 413 here, and any other read failure gives 400.
        if (hasBody && !reader([&body, &tooLarge](const char* data, std::size_t length) {
                body.append(data, length);
                tooLarge = body.size() > kMaxBodyBytes;
                return !tooLarge;
            })) {
            response.status = tooLarge ? 413 : 400;
            // These error statuses are sent with no JSON body.
            return;
        }
        // The action comes from the query string, so only the action name is logged and no form
        // value is.
        const QString action = QString::fromStdString(request.get_param_value("act"));
        m_log.note(action);
        JsonAnswer::send(response, answer(action, FormFields::parse(body)));
    });
}

QJsonObject ProtocolHandlers::answer(const QString& action, const FormFields& fields)
{
    using Handler = QJsonObject (ProtocolHandlers::*)(const FormFields&);
    // A function-local static, built once on first use; C++ guarantees a single initialization
    // even when worker threads arrive at the same time.
    static const QHash<QString, Handler> handlers{
        {QStringLiteral("queryAppEnable"), &ProtocolHandlers::configuration},
        {QStringLiteral("queryAppInfo"), &ProtocolHandlers::configuration},
        {QStringLiteral("queryUserInfo"), &ProtocolHandlers::userByDevice},
        {QStringLiteral("userLogin"), &ProtocolHandlers::userLogin},
        {QStringLiteral("userRegister"), &ProtocolHandlers::userRegister},
        {QStringLiteral("uploadDeviceInfo"), &ProtocolHandlers::deviceReport},
        {QStringLiteral("queryAppVersionInfo"), &ProtocolHandlers::versionInfo},
        {QStringLiteral("queryPointInfo"), &ProtocolHandlers::pointInfo},
        {QStringLiteral("applySpendInfo"), &ProtocolHandlers::spend},
        {QStringLiteral("queryExchangeList"), &ProtocolHandlers::exchangeList},
        {QStringLiteral("queryTaskList"), &ProtocolHandlers::taskList},
        {QStringLiteral("applySuggestionInfo"), &ProtocolHandlers::suggestion},
        {QStringLiteral("applyAccountInfo"), &ProtocolHandlers::accountInfo},
    };
    const Handler handler = handlers.value(action);
    // An unknown or missing action answers status "0".
    return handler ? (this->*handler)(fields) : JsonAnswer::status("0");
}

QJsonObject ProtocolHandlers::configuration(const FormFields&)
{
    // The user system on, points bound to the device (so the demo logs in without an account)
    // unless accounts were asked for, and every network keyed with three fields, so each one's
    // set-up conditions are met.
    QJsonObject record{
        {QStringLiteral("isAvailable"), QStringLiteral("1")},
        {QStringLiteral("ServerUrl"), QString()},
        {QStringLiteral("isUseServer"), QStringLiteral("1")},
        {QStringLiteral("isUnKeepPoint"), m_options.accountMode ? QStringLiteral("0") : QStringLiteral("1")},
        {QStringLiteral("isHidePoint"), QStringLiteral("0")},
        {QStringLiteral("isExchangeAll"), QStringLiteral("1")},
        {QStringLiteral("AppWallTip"), QStringLiteral("欢迎体验任务墙演示服务：完成任务赚取金币，金币可随时兑换现金！")},
        {QStringLiteral("PointUnit"), QStringLiteral("金币")},
        {QStringLiteral("MoneyScale"), QStringLiteral("100")},
        {QStringLiteral("UserTitle"), QStringLiteral("任务")},
        {QStringLiteral("Separated"), QStringLiteral("|")},
    };
    // One pass over the network table adds three keys per network and collects its indexes for
    // SortType. Example: network 5 gets the key text demo5a|demo5b|demo5c, three parts joined by
    // the Separated character.
    QStringList order;
    for (const NetworkInfo& network : NetworkTable::all()) {
        const QString n = QString::number(network.index);
        order.append(n);
        record.insert(network.keyFor("Name"), QString());
        record.insert(network.keyFor("Key"), QStringLiteral("demo%1a|demo%1b|demo%1c").arg(n));
        record.insert(network.keyFor("Disable"), QStringLiteral("0"));
    }
    // SortType lists the network indexes in table order, joined by '&'.
    record.insert(QStringLiteral("SortType"), order.join(QLatin1Char('&')));
    return withItems("1", QJsonArray{record});
}

QJsonObject ProtocolHandlers::userByDevice(const FormFields& fields)
{
    const QString userKey = fields.value("puserKey");
    const QString deviceId = fields.value("puseradkey");
    // Either identifier is enough, because the store falls back from an empty user key to the
    // device id; only when both are empty is the request refused with "0".
    if (userKey.isEmpty() && deviceId.isEmpty()) {
        return JsonAnswer::status("0");
    }
    return userAnswer(m_store.userForDevice(userKey, deviceId));
}

QJsonObject ProtocolHandlers::userLogin(const FormFields& fields)
{
    const auto profile = m_store.login(fields.value("puseract"), fields.value("puserpwd"), fields.value("puseradkey"));
    // Status "3" covers both an unknown account and a wrong digest, so the answer does not tell
    // which one failed.
    return profile ? userAnswer(*profile) : JsonAnswer::status("3");
}

QJsonObject ProtocolHandlers::userRegister(const FormFields& fields)
{
    const QString account = fields.value("puseract");
    const QString digest = fields.value("puserpwd");
    // Without this check, an empty account would match every user created by device login, since
    // their account is empty, and the store would answer "2".
    if (account.isEmpty() || digest.isEmpty()) {
        return JsonAnswer::status("0");
    }
    const auto profile = m_store.registerAccount(account, digest, fields.value("puserKey"), fields.value("puseradkey"));
    // Status "2" means the account exists already.
    return profile ? userAnswer(*profile) : JsonAnswer::status("2");
}

QJsonObject ProtocolHandlers::deviceReport(const FormFields& fields)
{
    // Always answers "1", even when no user matches and the report is dropped.
    m_store.rememberDeviceReport(fields.value("puserId"), fields.value("puserKey"), fields.value("pdeviceInfo"));
    return JsonAnswer::status("1");
}

QJsonObject ProtocolHandlers::versionInfo(const FormFields&)
{
    // With no upgrade version there is no offer, but the record still goes out, with an empty
    // version, URL and tip.
    const bool offered = !m_options.upgradeVersion.isEmpty();
    const QJsonObject record{
        {QStringLiteral("AppVersion"), m_options.upgradeVersion},
        {QStringLiteral("UpgradeUrl"), m_options.upgradeUrl},
        {QStringLiteral("UpgradeTip"),
         offered ? QStringLiteral("演示服务器提供了新版本 %1，更新后可体验更多任务。").arg(m_options.upgradeVersion)
                 : QString()},
        {QStringLiteral("UpgradeForce"), m_options.upgradeForced ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("UpgradeOnline"), QStringLiteral("0")},
    };
    return withItems("1", QJsonArray{record});
}

QJsonObject ProtocolHandlers::suggestion(const FormFields& fields)
{
    // The suggestion is only logged and nothing is stored; the answer is always "1".
    m_log.feedback(fields.value("psuggestion"), fields.value("pmobilephone"));
    return JsonAnswer::status("1");
}

QJsonObject ProtocolHandlers::pointInfo(const FormFields& fields)
{
    const auto points = m_store.points(fields.value("puserId"), fields.value("puserKey"));
    if (!points) {
        return JsonAnswer::status("-1");
    }
    QJsonArray perNetwork;
    for (const auto& [name, balance] : points->perNetwork) {
        perNetwork.append(QJsonObject{{QStringLiteral("AdType"), name},
                                      {QStringLiteral("AdPoint"), JsonAnswer::number(balance)}});
    }
    // One item record holds the total earned, the amount spent and the per-network list; the
    // amount still available is TotalPoint minus SpendPoint.
    return withItems("1", QJsonArray{QJsonObject{
                              {QStringLiteral("TotalPoint"), JsonAnswer::number(points->total)},
                              {QStringLiteral("SpendPoint"), JsonAnswer::number(points->spent)},
                              {QStringLiteral("PointInfo"), perNetwork},
                          }});
}

QJsonObject ProtocolHandlers::spend(const FormFields& fields)
{
    // A malformed or zero pspendPoint becomes 0, which the store refuses as not covered, so it
    // answers "-2", the same as an amount above the balance.
    switch (m_store.spend(fields.value("puserId"), fields.value("puserKey"), positiveNumber(fields.value("pspendPoint")),
                          fields.value("ppayType"), fields.value("ppayAccount"))) {
    case DemoStore::SpendResult::Accepted:
        return JsonAnswer::status("1");
    case DemoStore::SpendResult::UnknownUser:
        return JsonAnswer::status("-1");
    case DemoStore::SpendResult::NotCovered:
        // NotCovered breaks out of the switch to share the final "-2" return.
        break;
    }
    return JsonAnswer::status("-2");
}

QJsonObject ProtocolHandlers::exchangeList(const FormFields& fields)
{
    return listAnswer(m_store.exchanges(fields.value("puserId"), fields.value("puserKey")), exchangeRecord);
}

QJsonObject ProtocolHandlers::taskList(const FormFields& fields)
{
    return listAnswer(m_store.tasks(fields.value("puserId"), fields.value("puserKey")), taskRecord);
}

QJsonObject ProtocolHandlers::accountInfo(const FormFields& fields)
{
    // Every profile field is taken from the form, so a field that is missing clears that part of
    // the stored profile.
    DemoProfile changed;
    changed.nickName = fields.value("pnickname");
    changed.phone = fields.value("pmobilephone");
    changed.qq = fields.value("pqqAccount");
    changed.payAccount = fields.value("ppayAccount");
    changed.userName = fields.value("puserName");
    // The user is found by puserId alone, so a request that carries only puserKey gets "-1".
    const auto profile = m_store.updateProfile(fields.value("puserId"), changed);
    // Unlike the login answers, this one has no top-level UserId.
    return profile ? withItems("1", QJsonArray{userRecord(*profile)}) : JsonAnswer::status("-1");
}
