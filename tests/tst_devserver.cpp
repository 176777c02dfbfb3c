// The demo app server of the run command, driven as a separate process over plain HTTP.

#include "support/DevServerProcess.h"
#include "support/TestMain.h"

#include "General/NetworkTable.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

#include <curl/curl.h>

#include <algorithm>

namespace {

using Fields = QList<std::pair<QString, QString>>;

struct HttpReply
{
    long status = 0;
    QByteArray contentType;
    QByteArray body;
};

// Escaped as the application escapes its forms: everything but letters, digits and "-._".
QByteArray formBody(const Fields& fields)
{
    QByteArrayList pairs;
    for (const auto& [name, value] : fields) {
        // Both arguments pass an empty exclude set and "~" as the include set, so "~" is escaped
        // along with everything outside letters, digits and "-._". A blank becomes %20, not "+".
        // For example, "a b~" encodes as "a%20b%7E".
        pairs.append(QUrl::toPercentEncoding(name, {}, "~") + '=' + QUrl::toPercentEncoding(value, {}, "~"));
    }
    // Pairs are joined with "&" in the order given. An empty field list yields an empty body,
    // which still goes out as a form POST of length zero.
    return pairs.join('&');
}

// Serves as libcurl's write callback. It appends each chunk to the QByteArray passed through
// CURLOPT_WRITEDATA and reports every byte as taken. Returning a smaller count would make libcurl
// abort the transfer.
std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* body)
{
    static_cast<QByteArray*>(body)->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

// A GET, or a form POST when a body is given.
HttpReply http(const QString& url, const QByteArray* postBody = nullptr)
{
    HttpReply reply;
    CURL* curl = curl_easy_init();
    const QByteArray address = url.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    // A five-second limit makes a hung server fail the request instead of blocking the whole test
    // run.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 5000L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    // This pointer comes back as the last argument of appendBody, so the body accumulates directly
    // in the reply being returned.
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    // The list stays null for a GET. curl_slist_free_all below then receives null, which libcurl
    // accepts.
    curl_slist* headers = nullptr;
    if (postBody) {
        headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded; charset=utf-8");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        // libcurl does not copy CURLOPT_POSTFIELDS, so the caller's body must stay alive until
        // curl_easy_perform returns. Each caller here holds it on its own stack for the whole
        // call.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody->constData());
        // The explicit size keeps libcurl from measuring the body with strlen. It also lets an
        // empty body still produce a POST, as pagesAndUnknownAction relies on.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(postBody->size()));
    }
    // Status and content type are read only after a completed transfer. On any curl error the
    // reply keeps status 0 and an empty content type, so later checks against 200 fail.
    if (curl_easy_perform(curl) == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
        char* contentType = nullptr;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &contentType);
        // The string belongs to the curl handle and dies with curl_easy_cleanup, so it is copied
        // into the QByteArray here. A reply without the header leaves contentType empty.
        reply.contentType = contentType;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return reply;
}

// The server's answers carry their record as the final element of the "item" array, and this
// returns that element as an object.
QJsonObject lastItem(const QJsonObject& answer)
{
    return answer.value("item").toArray().last().toObject();
}

// Checks that every value in the record is a JSON string, so flags and counts must arrive as "1"
// or "570" rather than as JSON numbers. An empty record passes.
bool allTexts(const QJsonObject& record)
{
    return std::all_of(record.begin(), record.end(), [](const QJsonValue& value) { return value.isString(); });
}

// Id128 gives 32 hex digits with no braces or hyphens. Every call yields a new value, so each test
// gets a user of its own.
QString newDeviceId()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

} // namespace

// All test functions share the one server started in initTestCase. Users, balances and the
// server's standard output therefore accumulate across cases, and each case creates fresh device
// ids or accounts instead of relying on a clean state.
class TestDevServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void configuration_data();
    void configuration();
    void deviceLogin();
    void accounts();
    void profileOfADeviceUser();
    void cashOut_data();
    void cashOut();
    void unknownUser_data();
    void unknownUser();
    void offerWallCredit();
    void offerWallCreditRefused_data();
    void offerWallCreditRefused();
    void pagesAndUnknownAction();
    void feedbackInTheLog();
    void versionAnswer_data();
    void versionAnswer();
    void commandLineRefusals_data();
    void commandLineRefusals();

private:
    // Posts the form fields to path with the action name in the "act" query. Any reply other than
    // status 200 with exactly the JSON content type comes back as an empty object, so a following
    // status comparison fails.
    QJsonObject action(const QString& name, const Fields& fields, const QString& path = "/quenbrix.php");
    // Uses the same device id for both keys. It returns the user id only when the status is "1",
    // otherwise an empty string.
    QString loginByDevice(const QString& deviceId);
    // Looks a user's points up by user id alone, with an empty key. It returns an empty object
    // unless the status is "1".
    QJsonObject pointRecord(const QString& userId);

    // The shared server process. Its standard output is read later by feedbackInTheLog, and
    // cleanupTestCase terminates it.
    QProcess m_server;
    // The scheme, host and port that DevServerProcess::start reports. Every request in the
    // shared-server cases is built on it.
    QString m_baseUrl;
};

void TestDevServer::initTestCase()
{
    // libcurl's global setup must precede every easy handle. It is balanced by curl_global_cleanup
    // at the end of cleanupTestCase.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // Port 0 lets the server pick a free port, and the returned address reveals which one. An
    // empty result means the start failed, and the server's standard error becomes the failure
    // message.
    m_baseUrl = DevServerProcess::start(m_server, {"--port", "0"});
    QVERIFY2(!m_baseUrl.isEmpty(), qPrintable(m_server.readAllStandardError()));
    // Confirms the server listens on the IPv4 loopback address by default.
    QVERIFY(m_baseUrl.startsWith("http://127.0.0.1:"));
}

void TestDevServer::cleanupTestCase()
{
    // SIGTERM stops it cleanly.
    m_server.terminate();
    // The process gets three seconds to exit after the signal. The checks below then require a
    // normal exit with code 0.
    QVERIFY(m_server.waitForFinished(3000));
    QCOMPARE(m_server.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_server.exitCode(), 0);
    curl_global_cleanup();
}

QJsonObject TestDevServer::action(const QString& name, const Fields& fields, const QString& path)
{
    const QByteArray body = formBody(fields);
    const HttpReply reply = http(m_baseUrl + path + "?act=" + name, &body);
    // The content type is compared byte for byte, charset included.
    if (reply.status != 200 || reply.contentType != "application/json; charset=utf-8") {
        return {};
    }
    // A body that is not a JSON object yields an empty QJsonObject here.
    return QJsonDocument::fromJson(reply.body).object();
}

QString TestDevServer::loginByDevice(const QString& deviceId)
{
    const QJsonObject answer = action("queryUserInfo", {{"puserKey", deviceId}, {"puseradkey", deviceId}});
    return answer.value("status") == "1" ? answer.value("UserId").toString() : QString();
}

QJsonObject TestDevServer::pointRecord(const QString& userId)
{
    const QJsonObject answer = action("queryPointInfo", {{"puserId", userId}, {"puserKey", ""}});
    return answer.value("status") == "1" ? lastItem(answer) : QJsonObject();
}

void TestDevServer::configuration_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("path");
    // Rows run a different action under a different path. The second path carries a
    // percent-encoded blank and UTF-8 segments, so the server must answer the action under any
    // directory.
    QTest::newRow("first query") << "queryAppEnable" << "/quenbrix.php";
    QTest::newRow("second query under a path with a blank and Chinese")
        << "queryAppInfo" << "/demo%20site/%E4%BB%BB%E5%8A%A1/quenbrix.php";
}

void TestDevServer::configuration()
{
    QFETCH(QString, action);
    QFETCH(QString, path);
    // "this->" is needed because the fetched local QString named action hides the member function.
    const QJsonObject answer = this->action(action, {{"pappId", "org.taskwall.test"}}, path);
    QCOMPARE(answer.value("status"), "1");
    const QJsonObject record = lastItem(answer);
    QVERIFY(allTexts(record));
    // Every one of these four flags must be the text "1".
    for (const char* flag : {"isAvailable", "isUseServer", "isUnKeepPoint", "isExchangeAll"}) {
        QCOMPARE(record.value(flag), "1");
    }
    QCOMPARE(record.value("isHidePoint"), "0");
    QCOMPARE(record.value("ServerUrl"), "");
    QCOMPARE(record.value("PointUnit"), "金币");
    QCOMPARE(record.value("MoneyScale"), "100");
    QCOMPARE(record.value("UserTitle"), "任务");
    QVERIFY(!record.value("AppWallTip").toString().isEmpty());

    // The separator comes from the record itself and must be "|". It splits each network's
    // three-part key below.
    const QString separator = record.value("Separated").toString();
    QCOMPARE(separator, "|");
    QStringList order;
    // Walks the networks in NetworkTable order, collecting their index numbers. For every network
    // the record must carry an empty name, a "0" disable flag and a key of exactly three non-empty
    // "|"-separated parts.
    for (const NetworkInfo& network : NetworkTable::all()) {
        order.append(QString::number(network.index));
        QVERIFY2(record.contains(network.keyFor("Name")), network.prefix);
        QCOMPARE(record.value(network.keyFor("Name")), "");
        QCOMPARE(record.value(network.keyFor("Disable")), "0");
        const QStringList keyFields = record.value(network.keyFor("Key")).toString().split(separator);
        QCOMPARE(keyFields.size(), 3);
        QVERIFY(!keyFields.contains(QString()));
    }
    // SortType must list the same indexes joined with "&" in table order. For example, networks
    // indexed 1, 2 and 3 would give "1&2&3".
    QCOMPARE(record.value("SortType").toString(), order.join('&'));
}

void TestDevServer::deviceLogin()
{
    const QString device = newDeviceId();
    const QJsonObject first = action("queryUserInfo", {{"puserKey", device}, {"puseradkey", device}});
    QCOMPARE(first.value("status"), "1");
    const QJsonObject record = lastItem(first);
    QVERIFY(allTexts(record));
    for (const char* key : {"UserId", "NickName", "Phone", "QQ", "PayAccount", "UserName"}) {
        QVERIFY2(record.contains(key), key);
    }
    // The user id appears both at the top level of the answer and inside the record, and the two
    // must agree.
    const QString userId = first.value("UserId").toString();
    QVERIFY(!userId.isEmpty());
    QCOMPARE(record.value("UserId").toString(), userId);

    // Logging in again with the same device finds the same user, while an unseen device yields a
    // different, non-empty user id.
    QCOMPARE(loginByDevice(device), userId);
    const QString otherUser = loginByDevice(newDeviceId());
    QVERIFY(!otherUser.isEmpty());
    QVERIFY(otherUser != userId);
}

void TestDevServer::accounts()
{
    // Blanks, escaped delimiters and Chinese must arrive as typed.
    const QString account = "张 三+~&=%" + newDeviceId();
    // Serves as the password field: 32 hex digits, sent as-is.
    const QString digest = "0123456789abcdef0123456789abcdef";
    // Each request gets a new puseradkey, so only the account name and password can tie it to the
    // registered user.
    const auto send = [&](const char* actionName, const QString& name, const QString& password) {
        return action(actionName, {{"puserKey", "k"}, {"puseradkey", newDeviceId()}, {"pappId", "a"},
                                   {"puseract", name}, {"puserpwd", password}});
    };

    const QJsonObject registered = send("userRegister", account, digest);
    QCOMPARE(registered.value("status"), "1");
    const QString userId = registered.value("UserId").toString();
    QVERIFY(!userId.isEmpty());
    // Registering a name that already exists answers "2", even with a different password.
    QCOMPARE(send("userRegister", account, "ffff").value("status"), "2");
    // A wrong password and an unknown account both answer "3".
    QCOMPARE(send("userLogin", account, "ffff").value("status"), "3");
    QCOMPARE(send("userLogin", account + "x", digest).value("status"), "3");
    // The correct pair returns the user id given at registration.
    QCOMPARE(send("userLogin", account, digest).value("UserId").toString(), userId);

    // The nickname mixes a blank, "+", "&", "=", "~" and a literal "%20". It must come back
    // unchanged, which only holds if formBody's escaping and the server's unescaping match.
    const QString nick = "小 明+1&2=3~%20";
    const QJsonObject profile = action("applyAccountInfo", {{"pappId", "a"}, {"puserId", userId}, {"pnickname", nick},
                                                            {"pmobilephone", "138 0000"}, {"pqqAccount", "10001"},
                                                            {"ppayAccount", "pay@example.org"}, {"puserName", "张三"}});
    QCOMPARE(profile.value("status"), "1");
    QCOMPARE(lastItem(profile).value("NickName").toString(), nick);
    QCOMPARE(lastItem(profile).value("UserId").toString(), userId);
    // A fresh login returns the profile stored by applyAccountInfo, not the values of the login
    // request.
    const QJsonObject again = lastItem(send("userLogin", account, digest));
    QCOMPARE(again.value("NickName").toString(), nick);
    QCOMPARE(again.value("Phone").toString(), "138 0000");
    QCOMPARE(again.value("PayAccount").toString(), "pay@example.org");
    QCOMPARE(again.value("UserName").toString(), "张三");
}

// A new user's profile starts empty (the User tab then offers the settings); a change is
// answered with the whole stored record and kept for the next device login.
void TestDevServer::profileOfADeviceUser()
{
    const QString device = newDeviceId();
    const QJsonObject login = lastItem(action("queryUserInfo", {{"puserKey", device}, {"puseradkey", device}}));
    const QString userId = login.value("UserId").toString();
    QVERIFY(!userId.isEmpty());
    // A new device user starts with all five profile fields empty.
    for (const char* key : {"NickName", "Phone", "QQ", "PayAccount", "UserName"})
        QCOMPARE(login.value(key), "");

    // QJsonObject equality means the answer must hold exactly these six keys, with no extra ones.
    const QJsonObject expected{{"UserId", userId}, {"NickName", ""}, {"Phone", "13800000000"}, {"QQ", ""},
                               {"PayAccount", ""}, {"UserName", ""}};
    const QJsonObject changed = action("applyAccountInfo", {{"pappId", "a"}, {"puserId", userId}, {"pnickname", ""},
                                                            {"pmobilephone", "13800000000"}, {"pqqAccount", ""},
                                                            {"ppayAccount", ""}, {"puserName", ""}, {"psingKey", "s"}});
    QCOMPARE(changed.value("status"), "1");
    QCOMPARE(lastItem(changed), expected);
    // The stored record also comes back on the next device login with the same device.
    QCOMPARE(lastItem(action("queryUserInfo", {{"puserKey", device}, {"puseradkey", device}})), expected);
}

void TestDevServer::cashOut_data()
{
    // A new user starts with 570 points.
    QTest::addColumn<QStringList>("spends");
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<int>("spent");
    QTest::newRow("covered") << QStringList{"200"} << QStringList{"1"} << 200;
    QTest::newRow("exactly the total") << QStringList{"570"} << QStringList{"1"} << 570;
    // Trace: 300 is accepted, leaving 270. Then 271 is refused with "-2", and 270 is accepted, so
    // 570 is spent in all.
    QTest::newRow("more than is left") << QStringList{"300", "271", "270"} << QStringList{"1", "-2", "1"} << 570;
    // Amounts above the total, zero, negative, non-integer or empty are each refused with "-2",
    // and nothing is spent.
    QTest::newRow("more than the total") << QStringList{"571"} << QStringList{"-2"} << 0;
    QTest::newRow("zero") << QStringList{"0"} << QStringList{"-2"} << 0;
    QTest::newRow("negative") << QStringList{"-5"} << QStringList{"-2"} << 0;
    QTest::newRow("trailing text") << QStringList{"12abc"} << QStringList{"-2"} << 0;
    QTest::newRow("fraction") << QStringList{"1.5"} << QStringList{"-2"} << 0;
    QTest::newRow("empty") << QStringList{""} << QStringList{"-2"} << 0;
}

void TestDevServer::cashOut()
{
    QFETCH(QStringList, spends);
    QFETCH(QStringList, statuses);
    QFETCH(int, spent);
    // Each row uses a new user, so every row starts from the same 570 points.
    const QString userId = loginByDevice(newDeviceId());

    const QJsonObject before = pointRecord(userId);
    QVERIFY(before.value("TotalPoint").isString() && before.value("SpendPoint").isString());
    qint64 sum = 0;
    // The total must equal the sum of the per-network points. Every network entry must hold only
    // text and name a network that NetworkTable knows as built-in.
    for (const QJsonValue& item : before.value("PointInfo").toArray()) {
        const QJsonObject network = item.toObject();
        QVERIFY(allTexts(network));
        QVERIFY2(NetworkTable::byBuiltInName(network.value("AdType").toString()), qPrintable(network.value("AdType").toString()));
        sum += network.value("AdPoint").toString().toLongLong();
    }
    QCOMPARE(before.value("TotalPoint").toString(), QString::number(sum));
    QCOMPARE(sum, 570);
    QCOMPARE(before.value("SpendPoint"), "0");

    const QString payType = "支付宝兑现2元:200金币";
    int accepted = 0;
    for (int i = 0; i < spends.size(); ++i) {
        const QJsonObject answer = action("applySpendInfo", {{"puserId", userId}, {"puserKey", ""}, {"pappId", "a"},
                                                             {"paddrIP", ""}, {"ppayType", payType},
                                                             {"pspendPoint", spends.at(i)}, {"ppayMoney", "2.00"},
                                                             {"ppayAccount", "pay 1@example.org"}, {"puserName", "张三"},
                                                             {"pdeviceInfo", "[Name:]x"}, {"pcreatTime", "t"},
                                                             {"psingKey", "s"}});
        QCOMPARE(answer.value("status").toString(), statuses.at(i));
        // The bool converts to 0 or 1, counting the accepted requests.
        accepted += statuses.at(i) == "1";
    }

    const QJsonObject after = pointRecord(userId);
    // Spending raises SpendPoint by the accepted amounts while TotalPoint stays as it was.
    QCOMPARE(after.value("SpendPoint").toString(), QString::number(spent));
    QCOMPARE(after.value("TotalPoint"), before.value("TotalPoint"));

    const QJsonObject history = action("queryExchangeList", {{"puserId", userId}, {"puserKey", ""}});
    QCOMPARE(history.value("status"), "1");
    const QJsonArray items = history.value("item").toArray();
    // The exchange history holds one entry per accepted request, and none for refused ones.
    QCOMPARE(items.size(), accepted);
    for (const QJsonValue& value : items) {
        const QJsonObject item = value.toObject();
        QCOMPARE(item.value("PayType").toString(), payType);
        QCOMPARE(item.value("PayAccount").toString(), "pay 1@example.org");
        QCOMPARE(item.value("PayStatus").toString(), "处理中");
        // The creation time must read as yyyy-MM-dd HH:mm:ss.
        QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$").match(item.value("CreatTime").toString()).hasMatch());
    }
}

void TestDevServer::unknownUser_data()
{
    QTest::addColumn<QString>("action");
    for (const char* name : {"queryPointInfo", "applySpendInfo", "queryExchangeList", "queryTaskList", "applyAccountInfo"}) {
        QTest::newRow(name) << name;
    }
}

void TestDevServer::unknownUser()
{
    QFETCH(QString, action);
    // One field set serves every listed action. Each must answer "-1" for a user id the server
    // does not know.
    const Fields fields{{"puserId", "999999999"}, {"puserKey", "nobody"}, {"pspendPoint", "1"}, {"pnickname", "x"}};
    QCOMPARE(this->action(action, fields).value("status"), "-1");
}

void TestDevServer::offerWallCredit()
{
    // The library credits a device nobody has logged in with yet: the device login then finds
    // that user, with the start points plus the credit.
    const QString device = newDeviceId();
    // Posts straight to the offer-wall endpoint and parses the body without checking the HTTP
    // status.
    const auto credit = [&](const QString& network, const QString& points, const QString& offer) {
        const QByteArray body = formBody({{"network", network}, {"uid", device}, {"points", points}, {"offer", offer}});
        return QJsonDocument::fromJson(http(m_baseUrl + "/offerwall/credit", &body).body).object();
    };
    const QJsonObject first = credit("7", "80", "试玩「消消乐」");
    QCOMPARE(first.value("status"), "1");
    // The balance is per network and device. 200 after a credit of 80 means network 7 already held
    // 120 for this device, while network 5 held nothing, so 40 is returned.
    QCOMPARE(first.value("balance"), "200");
    QCOMPARE(credit("5", "40", "注册 账号").value("balance"), "40");

    const QString userId = loginByDevice(device);
    QVERIFY(!userId.isEmpty());
    const QJsonObject points = pointRecord(userId);
    // 570 starting points plus the credits of 80 and 40 give 690.
    QCOMPARE(points.value("TotalPoint"), "690");
    QHash<QString, QString> perNetwork;
    for (const QJsonValue& item : points.value("PointInfo").toArray()) {
        perNetwork.insert(item["AdType"].toString(), item["AdPoint"].toString());
    }
    QCOMPARE(perNetwork.value("万普世纪"), "200");
    QCOMPARE(perNetwork.value("易积分"), "40");
    QCOMPARE(perNetwork.value("有米"), "300");

    const QJsonArray tasks = action("queryTaskList", {{"puserId", userId}, {"puserKey", device}}).value("item").toArray();
    QCOMPARE(tasks.size(), 5); // the new user's three demo tasks and the two credits
    // The last task must equal exactly these four keys. OrderTime is copied from the answer itself
    // because its value cannot be predicted.
    QCOMPARE(tasks.last().toObject(),
             (QJsonObject{{"AdName", "注册 账号"}, {"OrderTime", tasks.last()["OrderTime"]}, {"Point", "40"}, {"AdType", "易积分"}}));
    // The 80-point credit sits just before the 40-point one, in the order the credits were made.
    QCOMPARE(tasks.at(tasks.size() - 2)["Point"], "80");
    QCOMPARE(tasks.at(tasks.size() - 2)["AdType"], "万普世纪");

    // The balance query is a plain GET with network and uid in the query string.
    const HttpReply balance = http(m_baseUrl + "/offerwall/balance?network=7&uid=" + device);
    QCOMPARE(QJsonDocument::fromJson(balance.body).object().value("balance"), "200");
    // A device with no credits reports a balance of "0".
    const HttpReply unknownDevice = http(m_baseUrl + "/offerwall/balance?network=7&uid=" + newDeviceId());
    QCOMPARE(QJsonDocument::fromJson(unknownDevice.body).object().value("balance"), "0");
}

void TestDevServer::offerWallCreditRefused_data()
{
    QTest::addColumn<QString>("network");
    QTest::addColumn<QString>("uid");
    QTest::addColumn<QString>("points");
    // Networks 0 and 24 are refused while 3 is accepted. Points must be positive, and 4294967296
    // is 2^32, just past 32 bits.
    QTest::newRow("network 0") << "0" << "d" << "5";
    QTest::newRow("network 24") << "24" << "d" << "5";
    QTest::newRow("network not a number") << "x" << "d" << "5";
    QTest::newRow("no device") << "3" << "" << "5";
    QTest::newRow("zero points") << "3" << "d" << "0";
    QTest::newRow("negative points") << "3" << "d" << "-5";
    QTest::newRow("points beyond 32 bits") << "3" << "d" << "4294967296";
}

void TestDevServer::offerWallCreditRefused()
{
    QFETCH(QString, network);
    QFETCH(QString, uid);
    QFETCH(QString, points);
    const QByteArray body = formBody({{"network", network}, {"uid", uid}, {"points", points}, {"offer", "o"}});
    const HttpReply reply = http(m_baseUrl + "/offerwall/credit", &body);
    // Every refusal answers HTTP 400 with status "0" in the body.
    QCOMPARE(reply.status, 400L);
    QCOMPARE(QJsonDocument::fromJson(reply.body).object().value("status"), "0");
}

void TestDevServer::pagesAndUnknownAction()
{
    // The POST row sends this empty body, so the page is requested once by GET and once by an
    // empty form POST.
    const QByteArray empty;
    // Pages answer under any directory. Each must be UTF-8 HTML containing at least one CJK
    // ideograph in U+4E00–U+9FFF and no script tag.
    for (const auto& [path, post] : {std::pair{"/about.php", false}, std::pair{"/any/path/contact.php", true}}) {
        const HttpReply page = http(m_baseUrl + path, post ? &empty : nullptr);
        QCOMPARE(page.status, 200L);
        QCOMPARE(page.contentType, "text/html; charset=utf-8");
        QVERIFY(page.body.startsWith("<!DOCTYPE html>"));
        QVERIFY(QString::fromUtf8(page.body).contains(QRegularExpression("[\\x{4e00}-\\x{9fff}]")));
        QVERIFY(!page.body.contains("<script"));
    }
    // Because this goes through action, an unknown action must still answer 200 with JSON, and the
    // object must be exactly {"status":"0"}.
    QCOMPARE(action("noSuchAction", {}), (QJsonObject{{"status", "0"}}));
    // Each of the 20000 characters is three UTF-8 bytes and escapes to nine characters, so the
    // body runs to 180000 bytes plus the field name.
    QCOMPARE(action("applySuggestionInfo", {{"psuggestion", QString(20000, u'很')}}).value("status"), "1");
}

// Every suggestion gets a line of its own on the server's output (the run command's log), with
// line breaks and other control characters made visible; the signature stays out.
void TestDevServer::feedbackInTheLog()
{
    const QJsonObject answer = action("applySuggestionInfo", {{"pappId", "a"},
                                                              {"psuggestion", "界面清爽\n多些任务"},
                                                              {"pmobilephone", "13800000000"},
                                                              {"psingKey", "signature-0123"}});
    QCOMPARE(answer.value("status"), "1");
    // Earlier cases' suggestions may come first.
    QString output;
    // QTRY_VERIFY re-evaluates the whole expression until it holds or times out, so each try
    // appends whatever new output the server has written.
    QTRY_VERIFY((output += QString::fromUtf8(m_server.readAllStandardOutput())).contains("13800000000"));
    // Waits until the last line is complete, so the comparison below never sees half a line.
    QTRY_VERIFY((output += QString::fromUtf8(m_server.readAllStandardOutput())).endsWith('\n'));
    // Exactly one line mentions the number. The suggestion's line break shows as "?".
    QCOMPARE(output.split('\n').filter("13800000000"), QStringList{"feedback from 13800000000: 界面清爽?多些任务"});
    QVERIFY(!output.contains("signature-0123"));
}

void TestDevServer::versionAnswer_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("force");
    QTest::newRow("nothing offered") << QStringList{} << "" << "" << "0";
    QTest::newRow("optional") << QStringList{"--offer-upgrade", "9.9", "https://example.org/up"} << "9.9"
                              << "https://example.org/up" << "0";
    QTest::newRow("forced") << QStringList{"--offer-upgrade", "2.0", "example.org/u", "--forced"} << "2.0"
                            << "example.org/u" << "1";
}

void TestDevServer::versionAnswer()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, version);
    QFETCH(QString, url);
    QFETCH(QString, force);
    // Each row starts its own server, because the upgrade offer comes from the command line.
    QProcess server;
    const QString baseUrl = DevServerProcess::start(server, QStringList{"--port", "0"} + arguments);
    QVERIFY(!baseUrl.isEmpty());
    const QByteArray body = formBody({{"pappId", "a"}, {"psingKey", "s"}});
    const QJsonObject answer = QJsonDocument::fromJson(http(baseUrl + "/quenbrix.php?act=queryAppVersionInfo", &body).body).object();
    // The server is stopped before any comparison, since a failing QCOMPARE returns from the
    // function and would leave the process running.
    server.terminate();
    QVERIFY(server.waitForFinished(3000));
    QCOMPARE(answer.value("status"), "1");
    const QJsonObject record = lastItem(answer);
    QVERIFY(allTexts(record));
    QCOMPARE(record.value("AppVersion").toString(), version);
    QCOMPARE(record.value("UpgradeUrl").toString(), url);
    QCOMPARE(record.value("UpgradeForce").toString(), force);
    QCOMPARE(record.value("UpgradeOnline"), "0");
    // An upgrade tip is present exactly when a version is offered.
    QCOMPARE(record.value("UpgradeTip").toString().isEmpty(), version.isEmpty());
}

void TestDevServer::commandLineRefusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // PORT stands for the shared server's port, so the new process finds it taken and exits with
    // code 2. Both other refusals exit with code 1.
    QTest::newRow("busy port") << QStringList{"--port", "PORT"} << 2 << "port PORT: the port is busy";
    QTest::newRow("address not on loopback") << QStringList{"--bind", "0.0.0.0"} << 1 << "loopback address";
    QTest::newRow("forced without an offer") << QStringList{"--forced"} << 1 << "--forced needs --offer-upgrade";
}

void TestDevServer::commandLineRefusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // QUrl::port() gives -1 when the URL has no port. That leaves the placeholder replaced by an
    // empty string.
    const QString port = QUrl(m_baseUrl).port() > 0 ? QString::number(QUrl(m_baseUrl).port()) : QString();
    arguments.replaceInStrings("PORT", port);
    QProcess server;
    // Started directly rather than through DevServerProcess::start, because the process is
    // expected to exit at once.
    server.start(DevServerProcess::binaryPath(), arguments);
    QVERIFY(server.waitForFinished(3000));
    QCOMPARE(server.exitCode(), exitCode);
    // replace changes message in place, so the failure text also shows the real port.
    QVERIFY2(QString::fromUtf8(server.readAllStandardError()).contains(message.replace("PORT", port)),
             qPrintable(message));
}

TASKWALL_TEST_MAIN(TestDevServer)
#include "tst_devserver.moc"
