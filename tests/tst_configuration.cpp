// The configuration that the app server gives at launch: both queries, what each answer sets,
// the ad-key table and its key field reader.
#include "General/AppCore.h"
#include "General/DeviceIntegrity.h"
#include "General/GlobalClass.h"
#include "General/GlobalFlags.h"
#include "General/NetWork.h"
#include "support/LoopbackAppServer.h"
#include "support/TestMain.h"
#include "support/TestSettings.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// The application object without screens, recording what the gate decides. Without an
// account or a device binding, a login start only marks that the login screen is needed.
class RecordingCore : public AppCore
{
public:
    using AppCore::AppCore;
    int limitAlerts = 0;
    void limitUseWithPrompt() override { ++limitAlerts; }
    int loginStarts() const { return isNeedUserLogin() ? 1 : 0; }
};

QString defaultTip()
{
    return QStringLiteral("感谢您使用「Zorvita-Quenbrix」服务，诚邀您的加盟，共创美好未来，更多内容即将推出...");
}

} // namespace

class TestConfiguration : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LoopbackAppServer> m_server;
    std::unique_ptr<RecordingCore> m_core;

    // Runs the first query as the launch does and stores the handed-back URL.
    bool launchFirstQuery()
    {
        m_core->setCommonUserInfo(ResultInfoClass::initWithCommon());
        QString serverUrl;
        const bool available = AppCore::queryAdKeyEnable(&serverUrl);
        m_core->commonUserInfo()->setCommon_userServerUrl(serverUrl);
        return available;
    }

    void answerFirst(const QJsonObject& record)
    {
        m_server->setAnswer(QStringLiteral("queryAppEnable"),
                            ScriptedAnswer::json(TestSettings::envelope(TestSettings::configurationRecord(record))));
    }

private slots:
    void init()
    {
        AppCore::resetProcessStateForTesting();
        DeviceIntegrity::setVerdictForTesting(false);
        m_server = std::make_unique<LoopbackAppServer>();
        m_core = std::make_unique<RecordingCore>(TestSettings::forServer(m_server->baseUrl()));
    }

    void cleanup()
    {
        m_core.reset();
        m_server.reset();
    }

    void firstQueryGoesToTheDefaultServerSignedWithTheDefaultKey()
    {
        answerFirst({});
        QVERIFY(launchFirstQuery());

        const auto requests = m_server->requests(QStringLiteral("queryAppEnable"));
        QCOMPARE(requests.size(), 1);
        const RecordedRequest& request = requests.first();
        QCOMPARE(request.rawTarget, QByteArray("/quenbrix.php?act=queryAppEnable"));
        QCOMPARE(request.method, QStringLiteral("POST"));
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded; charset=utf-8"));
        const AppSettings& settings = m_core->settings();
        QCOMPARE(request.fields.keys(), (QStringList{"pappId", "psingKey", "pversion"}));
        QCOMPARE(request.fields.value("pappId"), settings.bundleIdentifier);
        QCOMPARE(request.fields.value("pversion"), QStringLiteral("2.3.4"));
        QCOMPARE(request.fields.value("psingKey"),
                 GlobalClass::stringFromMD5(settings.bundleIdentifier + settings.defaultSignKey));
    }

    void configuredServerGetsTheSecondQueryAndEveryLaterRequest()
    {
        LoopbackAppServer configured;
        const QString configuredUrl = configured.baseUrl() + QStringLiteral("/app path/中文");
        answerFirst({{"ServerUrl", configuredUrl}, {"ServerKey", "0123456789abcdef0123456789abcdef"},
                     {"isUseServer", "1"}});
        configured.setAnswer(QStringLiteral("queryAppInfo"),
                             ScriptedAnswer::json(TestSettings::envelope({{"PointUnit", "钻石"}})));

        QVERIFY(launchFirstQuery());
        QCOMPARE(m_core->currentSeverUrl(), configuredUrl);
        m_core->startSynchronousQueryAppInfo();

        QCOMPARE(m_server->requestCount(QStringLiteral("queryAppInfo")), 0);
        const auto second = configured.requests(QStringLiteral("queryAppInfo"));
        QCOMPARE(second.size(), 1);
        QCOMPARE(second.first().rawTarget,
                 QByteArray("/app%20path/%E4%B8%AD%E6%96%87/quenbrix.php?act=queryAppInfo"));
        const QString configuredSignature =
            GlobalClass::stringFromMD5(m_core->settings().bundleIdentifier + "0123456789abcdef0123456789abcdef");
        QCOMPARE(second.first().fields.value("psingKey"), configuredSignature);
        QCOMPARE(m_core->strPointName(), QStringLiteral("钻石"));
        QCOMPARE(m_core->loginStarts(), 1);

        const HttpRequestPtr later = NetWork::queryPointInfoWithPostData({{"psingKey", m_core->requestSignature()}});
        later->startSynchronous();
        QCOMPARE(configured.requestCount(QStringLiteral("queryPointInfo")), 1);
        QCOMPARE(configured.requests(QStringLiteral("queryPointInfo")).first().fields.value("psingKey"),
                 configuredSignature);
    }

    void noSecondQueryWithoutAnotherServer_data()
    {
        QTest::addColumn<QJsonValue>("serverUrl");
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("empty") << QJsonValue(QString());
        QTest::newRow("the default itself") << QJsonValue(QStringLiteral("DEFAULT"));
        QTest::newRow("ftp scheme") << QJsonValue(QStringLiteral("ftp://127.0.0.1/app"));
        QTest::newRow("script") << QJsonValue(QStringLiteral("javascript:alert(1)"));
        QTest::newRow("user info") << QJsonValue(QStringLiteral("http://user:secret@127.0.0.1/app"));
        QTest::newRow("fragment") << QJsonValue(QStringLiteral("http://127.0.0.1/app#x"));
        QTest::newRow("relative") << QJsonValue(QStringLiteral("/app"));
        QTest::newRow("no host") << QJsonValue(QStringLiteral("http://"));
        QTest::newRow("number") << QJsonValue(8080);
    }

    void noSecondQueryWithoutAnotherServer()
    {
        QFETCH(QJsonValue, serverUrl);
        QJsonObject record{{"isUseServer", "1"}};
        if (!serverUrl.isUndefined()) {
            record.insert("ServerUrl", serverUrl == QJsonValue(QStringLiteral("DEFAULT")) ? QJsonValue(m_server->baseUrl())
                                                                                         : serverUrl);
        }
        answerFirst(record);
        QVERIFY(launchFirstQuery());
        QCOMPARE(m_core->currentSeverUrl(), m_server->baseUrl());
        m_core->startSynchronousQueryAppInfo();
        QCOMPARE(m_server->requestCount(QStringLiteral("queryAppInfo")), 0);
        QCOMPARE(m_core->loginStarts(), 1); // the gate still decides about the login
    }

    void rejectedFirstAnswersLeaveTheServiceUnavailable_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        const QByteArray record = R"({"isAvailable":"1","isUseServer":"1","isHidePoint":"1","PointUnit":"钻石",)"
                                  R"("YoumiKey":"k","ServerKey":"0123456789abcdef0123456789abcdef"})";
        QTest::newRow("status as the number 1") << ScriptedAnswer::json(R"({"status":1,"item":[)" + record + "]}");
        QTest::newRow("status 0") << ScriptedAnswer::json(R"({"status":"0","item":[)" + record + "]}");
        QTest::newRow("root array") << ScriptedAnswer::json(R"([{"status":"1","item":[)" + record + "]}]");
        QTest::newRow("empty item") << ScriptedAnswer::json(R"({"status":"1","item":[]})");
        QTest::newRow("item not an array") << ScriptedAnswer::json(R"({"status":"1","item":)" + record + "}");
        QTest::newRow("item of texts") << ScriptedAnswer::json(R"({"status":"1","item":["isAvailable"]})");
        QTest::newRow("not JSON") << ScriptedAnswer::raw("status=1", 200, "text/plain");
        QTest::newRow("empty body") << ScriptedAnswer::raw({}, 200, "application/json");
        QTest::newRow("HTML error page") << ScriptedAnswer::raw("<html><body>Internal error</body></html>", 500,
                                                                "text/html");
        QTest::newRow("connection broken") << ScriptedAnswer::closeConnection();
    }

    void rejectedFirstAnswersLeaveTheServiceUnavailable()
    {
        QFETCH(ScriptedAnswer, answer);
        m_server->setAnswer(QStringLiteral("queryAppEnable"), answer);
        QVERIFY(!launchFirstQuery());
        QVERIFY(!AppCore::checkPointAvailed());
        QCOMPARE(m_core->currentSeverUrl(), m_server->baseUrl());
        QCOMPARE(m_core->strAdWallTip(), defaultTip());
        QCOMPARE(m_core->strPointName(), QStringLiteral("金币"));
        QCOMPARE(m_core->strPointScale(), QStringLiteral("100"));
        QVERIFY(m_core->strServerKey().isNull());
        QVERIFY(m_core->strSortType().isNull());
        QVERIFY(m_core->strUserTitle().isNull());
        QVERIFY(!m_core->appInfoKey().has_value());
        QVERIFY(!g_isExchangeVer && !g_isHideSubPoint && !g_isExchangeAll && !g_isUnKeepPoint);
        QCOMPARE(AppCore::startQueryAdKey(1, 0), QString(""));
    }

    void unavailableServiceStillTakesTheRecord()
    {
        answerFirst({{"isAvailable", "0"}, {"isUseServer", "1"}, {"isUnKeepPoint", "1"}, {"YoumiKey", "abc"},
                     {"ServerUrl", "http://127.0.0.1:9/other"}});
        QVERIFY(!launchFirstQuery());
        QVERIFY(g_isExchangeVer);
        QVERIFY(g_isUnKeepPoint);
        QCOMPARE(AppCore::startQueryAdKey(1, 0), QStringLiteral("abc"));
        QCOMPARE(m_core->currentSeverUrl(), QStringLiteral("http://127.0.0.1:9/other"));
    }

    void settingsFromBothAnswers_data()
    {
        QTest::addColumn<QJsonObject>("first");
        QTest::addColumn<QJsonObject>("second");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("scale");

        QTest::newRow("defaults") << QJsonObject{} << QJsonObject{} << defaultTip() << "金币" << "100";
        QTest::newRow("first sets, second empty keeps")
            << QJsonObject{{"AppWallTip", "欢迎"}, {"PointUnit", "钻石"}, {"MoneyScale", "12.5"}}
            << QJsonObject{{"AppWallTip", ""}, {"PointUnit", ""}, {"MoneyScale", "0"}} << "欢迎" << "钻石" << "12.5";
        QTest::newRow("second replaces")
            << QJsonObject{{"AppWallTip", "欢迎"}, {"MoneyScale", "200"}}
            << QJsonObject{{"AppWallTip", "再见"}, {"PointUnit", "豆"}, {"MoneyScale", " 50"}} << "再见" << "豆"
            << " 50";
        QTest::newRow("scale zero") << QJsonObject{{"MoneyScale", "0"}} << QJsonObject{} << defaultTip() << "金币"
                                    << "100";
        QTest::newRow("scale negative") << QJsonObject{{"MoneyScale", "-5"}} << QJsonObject{{"MoneyScale", "-5"}}
                                        << defaultTip() << "金币" << "100";
        QTest::newRow("scale without digits") << QJsonObject{{"MoneyScale", "abc"}} << QJsonObject{} << defaultTip()
                                              << "金币" << "100";
        QTest::newRow("scale with trailing text kept") << QJsonObject{{"MoneyScale", "12abc"}} << QJsonObject{}
                                                       << defaultTip() << "金币" << "12abc";
        QTest::newRow("scale as a number is no text") << QJsonObject{{"MoneyScale", 300}} << QJsonObject{}
                                                      << defaultTip() << "金币" << "100";
        QTest::newRow("huge scale kept as text") << QJsonObject{{"MoneyScale", "99999999999999"}} << QJsonObject{}
                                                 << defaultTip() << "金币" << "99999999999999";
    }

    void settingsFromBothAnswers()
    {
        QFETCH(QJsonObject, first);
        QFETCH(QJsonObject, second);
        LoopbackAppServer configured;
        first.insert("ServerUrl", configured.baseUrl());
        answerFirst(first);
        configured.setAnswer(QStringLiteral("queryAppInfo"), ScriptedAnswer::json(TestSettings::envelope(second)));
        launchFirstQuery();
        m_core->startSynchronousQueryAppInfo();

        QTEST(m_core->strAdWallTip(), "tip");
        QTEST(m_core->strPointName(), "unit");
        QTEST(m_core->strPointScale(), "scale");
    }

    void flagsOnlyRise()
    {
        LoopbackAppServer configured;
        answerFirst({{"ServerUrl", configured.baseUrl()}, {"isUseServer", "1"}, {"isHidePoint", "1"},
                     {"isExchangeAll", "1 "}, {"isUnKeepPoint", "yes"}, {"SortType", "3&1"}, {"UserTitle", "首页"}});
        configured.setAnswer(QStringLiteral("queryAppInfo"),
                             ScriptedAnswer::json(TestSettings::envelope(
                                 {{"isHidePoint", "0"}, {"isExchangeAll", 1}, {"isUnKeepPoint", "1"},
                                  {"isUseServer", "0"}, {"SortType", ""}, {"UserTitle", "任务中心"}})));
        launchFirstQuery();
        QVERIFY(g_isExchangeVer);
        QVERIFY(g_isHideSubPoint);
        QVERIFY(!g_isExchangeAll); // "1 " is not "1"
        QVERIFY(!g_isUnKeepPoint);
        m_core->startSynchronousQueryAppInfo();
        QVERIFY(g_isExchangeVer);
        QVERIFY(g_isHideSubPoint);
        QVERIFY(!g_isExchangeAll); // the number 1 is not the text "1"
        QVERIFY(g_isUnKeepPoint);
        QCOMPARE(m_core->strSortType(), QStringLiteral("3&1"));
        QCOMPARE(m_core->strUserTitle(), QStringLiteral("任务中心"));
    }

    void onlyTheFirstAnswerSwitchesTheUserSystemOn()
    {
        LoopbackAppServer configured;
        answerFirst({{"ServerUrl", configured.baseUrl()}});
        configured.setAnswer(QStringLiteral("queryAppInfo"),
                             ScriptedAnswer::json(TestSettings::envelope({{"isUseServer", "1"}, {"isCheckDevice", "1"}})));
        launchFirstQuery();
        m_core->startSynchronousQueryAppInfo();
        QVERIFY(!g_isExchangeVer);
        QVERIFY(g_isCheckDevice); // the gate may be switched on by either answer
    }

    void secondAnswerNeverTouchesServerKeyOrTable()
    {
        LoopbackAppServer configured;
        answerFirst({{"ServerUrl", configured.baseUrl()}, {"YoumiKey", "first"}});
        configured.setAnswer(QStringLiteral("queryAppInfo"),
                             ScriptedAnswer::json(TestSettings::envelope(
                                 {{"YoumiKey", "second"}, {"ServerKey", "ffffffffffffffffffffffffffffffff"},
                                  {"ServerUrl", "http://127.0.0.1:9"}, {"isAvailable", "0"}})));
        launchFirstQuery();
        m_core->startSynchronousQueryAppInfo();
        QCOMPARE(AppCore::startQueryAdKey(1, 0), QStringLiteral("first"));
        QVERIFY(m_core->strServerKey().isNull());
        QCOMPARE(m_core->currentSeverUrl(), configured.baseUrl());
    }

    void failedSecondQueryChangesNothing()
    {
        LoopbackAppServer configured;
        answerFirst({{"ServerUrl", configured.baseUrl()}, {"PointUnit", "钻石"}});
        configured.setAnswer(QStringLiteral("queryAppInfo"), ScriptedAnswer::raw("oops", 500, "text/plain"));
        launchFirstQuery();
        m_core->startSynchronousQueryAppInfo();
        QCOMPARE(m_core->strPointName(), QStringLiteral("钻石"));
        QCOMPARE(m_core->loginStarts(), 1);
    }

    // An answer that drips in holds a blocking launch query only until the launch's own
    // deadline, then counts as no answer; a request after the launch still waits it out.
    void drippedLaunchQueryGivesUpAtTheLaunchDeadline_data()
    {
        QTest::addColumn<bool>("dripsFirst");
        QTest::newRow("first query") << true;
        QTest::newRow("second query") << false;
    }
    void drippedLaunchQueryGivesUpAtTheLaunchDeadline()
    {
        QFETCH(bool, dripsFirst);
        AppSettings settings = TestSettings::forServer(m_server->baseUrl());
        settings.launchQueryDeadlineSeconds = 0.5;
        settings.requestDeadlineSeconds = 10.0;
        m_core = std::make_unique<RecordingCore>(settings);
        // About 3 s at one byte per 50 ms: past the launch deadline, within the other one.
        const QByteArray dripped = QJsonDocument(TestSettings::envelope(TestSettings::configurationRecord(
                                                     {{"PointUnit", "钻石"}, {"isUseServer", "1"}})))
                                       .toJson(QJsonDocument::Compact);
        QVERIFY(dripped.size() * 50 > 2500);
        const ScriptedAnswer drip = ScriptedAnswer::trickle(dripped, 50);
        LoopbackAppServer configured;
        LoopbackAppServer& dripping = dripsFirst ? *m_server : configured;
        if (dripsFirst) {
            m_server->setAnswer(QStringLiteral("queryAppEnable"), drip);
        } else {
            answerFirst({{"ServerUrl", configured.baseUrl()}, {"isUseServer", "1"}});
            configured.setAnswer(QStringLiteral("queryAppInfo"), drip);
        }
        dripping.setAnswer(QStringLiteral("queryPointInfo"), drip);

        QElapsedTimer timer;
        timer.start();
        const bool available = launchFirstQuery();
        if (available) {
            m_core->startSynchronousQueryAppInfo();
        }
        const qint64 elapsed = timer.elapsed();

        QVERIFY2(elapsed >= 500 && elapsed < 2000, qPrintable(QString::number(elapsed)));
        const QString action = dripsFirst ? QStringLiteral("queryAppEnable") : QStringLiteral("queryAppInfo");
        QCOMPARE(dripping.requestCount(action), 1); // a deadline is not retried
        QCOMPARE(available, !dripsFirst);
        QCOMPARE(m_core->strPointName(), QStringLiteral("金币"));
        QCOMPARE(m_core->loginStarts(), dripsFirst ? 0 : 1); // the launch goes on after the second

        const HttpRequestPtr later = NetWork::queryPointInfoWithPostData({});
        later->startSynchronous();
        QCOMPARE(later->error(), HttpRequest::Error::None);
        QCOMPARE(later->responseData(), dripped);
    }

    // The one test that waits the real launch deadline, with the build's time-out and general
    // deadline (60 s) in force: a one-byte-per-second answer gives up after 15 s.
    void drippedLaunchQueryGivesUpAfterFifteenSeconds()
    {
        const AppSettings build = AppSettings::fromBuild();
        AppSettings settings = TestSettings::forServer(m_server->baseUrl());
        settings.requestTimeoutSeconds = build.requestTimeoutSeconds;
        settings.requestDeadlineSeconds = build.requestDeadlineSeconds;
        settings.launchQueryDeadlineSeconds = build.launchQueryDeadlineSeconds;
        m_core = std::make_unique<RecordingCore>(settings);
        const QByteArray dripped = QJsonDocument(TestSettings::envelope(TestSettings::configurationRecord()))
                                       .toJson(QJsonDocument::Compact)
                                       .leftJustified(100, ' ');
        m_server->setAnswer(QStringLiteral("queryAppEnable"), ScriptedAnswer::trickle(dripped, 1000));

        QElapsedTimer timer;
        timer.start();
        QVERIFY(!launchFirstQuery());
        const qint64 elapsed = timer.elapsed();

        QVERIFY2(elapsed >= 15000 && elapsed < 30000, qPrintable(QString::number(elapsed)));
        QCOMPARE(m_server->requestCount(QStringLiteral("queryAppEnable")), 1);
    }

    void integrityGate_data()
    {
        QTest::addColumn<QJsonObject>("first");
        QTest::addColumn<bool>("flagged");
        QTest::addColumn<int>("loginStarts");
        QTest::addColumn<int>("limitAlerts");
        QTest::newRow("gate off, flagged device") << QJsonObject{} << true << 1 << 0;
        QTest::newRow("gate on, clean device") << QJsonObject{{"isCheckDevice", "1"}} << false << 1 << 0;
        QTest::newRow("gate on, flagged device") << QJsonObject{{"isCheckDevice", "1"}} << true << 0 << 1;
    }

    void integrityGate()
    {
        QFETCH(QJsonObject, first);
        QFETCH(bool, flagged);
        DeviceIntegrity::setVerdictForTesting(flagged);
        answerFirst(first);
        launchFirstQuery();
        m_core->startSynchronousQueryAppInfo();
        QTEST(m_core->loginStarts(), "loginStarts");
        QTEST(m_core->limitAlerts, "limitAlerts");
        if (m_core->limitAlerts > 0) {
            QCOMPARE(m_core->strLimitPrompt(), QStringLiteral("该设备存在安全风险，已被限制使用"));
        }
    }

    void adKeyTableFromTheFirstAnswer()
    {
        answerFirst({{"YoumiName", "有米精选"}, {"YoumiKey", "a"}, {"YoumiDisable", "1"}, {"DianLeKey", "dl"},
                     {"DianleKey", "wrong case"}, {"JuzhangKey", "jz"}, {"Separated", "|"}});
        launchFirstQuery();
        const auto& table = m_core->appInfoKey();
        QVERIFY(table.has_value());
        QCOMPARE(table->entry(1)->adName, QStringLiteral("有米精选"));
        QCOMPARE(table->entry(1)->adDisable, QStringLiteral("1"));
        QCOMPARE(table->entry(10)->adKey, QStringLiteral("dl"));
        QCOMPARE(table->entry(23)->adKey, QStringLiteral("jz"));
        QCOMPARE(table->entry(2)->adKey, QString(""));
        QVERIFY(!table->entry(2)->adKey.isNull());
        QCOMPARE(table->separatedStr(), QStringLiteral("|"));
        QVERIFY(table->entry(0) == nullptr);
        QVERIFY(table->entry(24) == nullptr);
    }

    void keyFieldReader_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("expected");
        QTest::newRow("field 0") << " a|b|c " << "|" << 0 << "a";
        QTest::newRow("field 1") << " a|b|c " << "|" << 1 << "b";
        QTest::newRow("field 2") << " a|b|c " << "|" << 2 << "c";
        QTest::newRow("beyond the last") << " a|b|c " << "|" << 3 << "a|b|c";
        QTest::newRow("negative field") << "a|b" << "|" << -1 << "a|b";
        QTest::newRow("empty middle field") << "a||c" << "|" << 1 << "";
        QTest::newRow("blanks inside kept 0") << "a | b" << "|" << 0 << "a ";
        QTest::newRow("blanks inside kept 1") << "a | b" << "|" << 1 << " b";
        QTest::newRow("no separator") << "a|b" << "" << 1 << "a|b";
        QTest::newRow("long separator") << "a<>b<>c" << "<>" << 2 << "c";
        QTest::newRow("line breaks and tabs trimmed") << "\t\na|b\r\n " << "|" << 1 << "b";
        QTest::newRow("empty key") << "" << "|" << 0 << "";
    }

    void keyFieldReader()
    {
        QFETCH(QString, key);
        QFETCH(QString, separator);
        QFETCH(int, field);
        answerFirst({{"DomenKey", key}, {"Separated", separator}});
        launchFirstQuery();
        QTEST(AppCore::startQueryAdKey(2, field), "expected");
        QVERIFY(!AppCore::startQueryAdKey(2, field).isNull());
    }

    void keyFieldReaderWithoutTable()
    {
        QVERIFY(!AppCore::startQueryAdKey(1, 0).isNull());
        QCOMPARE(AppCore::startQueryAdKey(1, 0), QString(""));
        QCOMPARE(AppCore::startQueryAdKey(99, 0), QString(""));
    }
};

TASKWALL_TEST_MAIN(TestConfiguration)
#include "tst_configuration.moc"
