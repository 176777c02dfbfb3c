// The request layer: addresses, form bodies, signatures, retries per action, and the readers
// every answer handler relies on.
#include "General/AppCore.h"
#include "General/ClassMethods.h"
#include "General/GlobalClass.h"
#include "General/JSONParse.h"
#include "General/JsonValues.h"
#include "General/NetWork.h"
#include "support/LoopbackAppServer.h"
#include "support/TestMain.h"
#include "support/TestSettings.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QRegularExpression>

using Factory = HttpRequestPtr (*)(const PostData&, HttpCallback, HttpCallback, QObject*);
// Registers the factory pointer type so a QTest column can hold it. Each NetWork factory takes the
// post data, a finish callback, a failure callback and a parent.
Q_DECLARE_METATYPE(Factory)

class TestRequestLayer : public QObject
{
    Q_OBJECT

private:
    // The server is built before the core in init, because the core's settings take the server's
    // base URL; cleanup resets them in the opposite order.
    std::unique_ptr<LoopbackAppServer> m_server;
    std::unique_ptr<AppCore> m_core;

private slots:
    void init()
    {
        // State kept for the whole process is cleared first, before each case builds its own
        // server and core.
        AppCore::resetProcessStateForTesting();
        m_server = std::make_unique<LoopbackAppServer>();
        m_core = std::make_unique<AppCore>(TestSettings::forServer(m_server->baseUrl()));
        // The common record's server URL is empty text. With it, requests go to the server from
        // the core's settings, as the first check in baseUrlFollowsTheCoreWhileItLives shows.
        m_core->setCommonUserInfo(ResultInfoClass::initWithCommon());
    }

    void cleanup()
    {
        m_core.reset();
        m_server.reset();
    }

    // One row per factory gives the action it posts and its number of attempts when every attempt
    // times out. That number is 1 for userRegister, applySpendInfo and applySuggestionInfo, and 3
    // for the rest. Some action names differ from their factory names, e.g.
    // applyExchangeInfoWithPostData posts applySpendInfo.
    void everyFactoryPostsItsAction_data()
    {
        QTest::addColumn<Factory>("factory");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("attemptsAfterTimeouts");
        QTest::newRow("queryAppEnable") << Factory(&NetWork::queryAppStatusWithPostData) << "queryAppEnable" << 3;
        QTest::newRow("queryAppInfo") << Factory(&NetWork::queryAppInfoWithPostData) << "queryAppInfo" << 3;
        QTest::newRow("queryUserInfo") << Factory(&NetWork::queryUserInfoWithPostData) << "queryUserInfo" << 3;
        QTest::newRow("userLogin") << Factory(&NetWork::userLoginWithPostData) << "userLogin" << 3;
        QTest::newRow("userRegister") << Factory(&NetWork::userRegisterWithPostData) << "userRegister" << 1;
        QTest::newRow("uploadDeviceInfo") << Factory(&NetWork::applyDeviceInfoWithPostData) << "uploadDeviceInfo"
                                          << 3;
        QTest::newRow("queryAppVersionInfo") << Factory(&NetWork::queryAppVersionInfoWithPostData)
                                             << "queryAppVersionInfo" << 3;
        QTest::newRow("queryPointInfo") << Factory(&NetWork::queryPointInfoWithPostData) << "queryPointInfo" << 3;
        QTest::newRow("queryExchangeList") << Factory(&NetWork::queryExchangeListWithPostData)
                                           << "queryExchangeList" << 3;
        QTest::newRow("queryTaskList") << Factory(&NetWork::queryTaskListWithPostData) << "queryTaskList" << 3;
        QTest::newRow("applySpendInfo") << Factory(&NetWork::applyExchangeInfoWithPostData) << "applySpendInfo" << 1;
        QTest::newRow("applySuggestionInfo") << Factory(&NetWork::applySuggestionInfoWithPostData)
                                             << "applySuggestionInfo" << 1;
        QTest::newRow("applyAccountInfo") << Factory(&NetWork::applyAccountInfoWithPostData) << "applyAccountInfo"
                                          << 3;
    }

    // Each factory returns an unstarted POST with the 0.4 second timeout expected from
    // TestSettings. startSynchronous blocks until the answer arrives. The body is passed through
    // unchanged, and the server records one hit on the action's address.
    void everyFactoryPostsItsAction()
    {
        QFETCH(Factory, factory);
        QFETCH(QString, action);
        m_server->setAnswer(action, ScriptedAnswer::json(QByteArray(R"({"status":"1"})")));
        const HttpRequestPtr request = factory({{"pappId", "x"}}, {}, {}, nullptr);
        QVERIFY(!request->isStarted());
        QCOMPARE(request->requestMethod(), QStringLiteral("POST"));
        QCOMPARE(request->timeOutSeconds(), 0.4);
        request->startSynchronous();
        QCOMPARE(request->responseData(), QByteArray(R"({"status":"1"})"));
        const auto recorded = m_server->requests(action);
        QCOMPARE(recorded.size(), 1);
        // rawTarget is the path and query exactly as they arrived at the server.
        QCOMPARE(recorded.first().rawTarget, "/quenbrix.php?act=" + action.toUtf8());
    }

    // A request that must not be sent twice gets one attempt; every other one three.
    void retriesAfterTimeoutsPerAction_data() { everyFactoryPostsItsAction_data(); }

    // A quick core with a 0.15 second timeout replaces the one from init, and the server never
    // answers. The failure callback must run once, after the last attempt times out, with no
    // finish call and the error TimedOut. Three attempts take about 0.45 seconds, well inside the
    // 5 second wait.
    void retriesAfterTimeoutsPerAction()
    {
        QFETCH(Factory, factory);
        QFETCH(QString, action);
        QFETCH(int, attemptsAfterTimeouts);
        AppSettings quick = TestSettings::forServer(m_server->baseUrl());
        quick.requestTimeoutSeconds = 0.15;
        // The old core is released before the new one is built, so only the quick core is alive
        // when the request reads its settings.
        m_core.reset();
        m_core = std::make_unique<AppCore>(quick);
        m_server->setAnswer(action, ScriptedAnswer::neverAnswer());
        int failures = 0;
        int finishes = 0;
        const HttpRequestPtr request = factory(
            {}, [&](HttpRequest*) { ++finishes; }, [&](HttpRequest*) { ++failures; }, nullptr);
        request->startAsynchronous();
        QTRY_COMPARE_WITH_TIMEOUT(failures, 1, 5000);
        QCOMPARE(finishes, 0);
        QCOMPARE(m_server->requestCount(action), attemptsAfterTimeouts);
        QCOMPARE(request->error(), HttpRequest::Error::TimedOut);
    }

    // Every reserved or unsafe character is percent-encoded, including '~' as %7E and a blank as
    // %20 rather than '+'. Chinese text is sent as its UTF-8 bytes, and a null value is sent as an
    // empty value. Decoding the recorded fields gives back the original text.
    void formBodyEscaping()
    {
        m_server->setAnswer(QStringLiteral("queryPointInfo"), ScriptedAnswer::json(QByteArray("{}")));
        const HttpRequestPtr request = NetWork::queryPointInfoWithPostData(
            {{"puserId", "a b~c&d+e=f:/?#[]@!$'()*,;\"<>%{}|\\^`"}, {"puserKey", "中文"}, {"psingKey", QString()}});
        request->startSynchronous();
        const RecordedRequest recorded = m_server->requests(QStringLiteral("queryPointInfo")).first();
        // The pairs are checked as a set, since the order of fields in the body is not fixed by
        // this test.
        const QList<QByteArray> pairs = recorded.rawBody.split('&');
        QCOMPARE(pairs.size(), 3);
        QVERIFY(pairs.contains("puserId=a%20b%7Ec%26d%2Be%3Df%3A%2F%3F%23%5B%5D%40%21%24%27%28%29%2A%2C%3B%22%3C%3E%25"
                               "%7B%7D%7C%5C%5E%60"));
        QVERIFY(pairs.contains("puserKey=%E4%B8%AD%E6%96%87"));
        QVERIFY(pairs.contains("psingKey=")); // an absent value is sent as empty text
        QCOMPARE(recorded.fields.value("puserId"), QStringLiteral("a b~c&d+e=f:/?#[]@!$'()*,;\"<>%{}|\\^`"));
    }

    void addressOfABaseUrl_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QByteArray>("address");
        QTest::newRow("plain") << "http://h:1" << QByteArray("http://h:1/quenbrix.php?act=queryPointInfo");
        QTest::newRow("path with blank and Chinese")
            << "http://h:1/a b/中" << QByteArray("http://h:1/a%20b/%E4%B8%AD/quenbrix.php?act=queryPointInfo");
        QTest::newRow("trailing slash doubles") << "http://h:1/" << QByteArray("http://h:1//quenbrix.php?act=queryPointInfo");
        QTest::newRow("https kept") << "https://h/x" << QByteArray("https://h/x/quenbrix.php?act=queryPointInfo");
    }

    void addressOfABaseUrl()
    {
        QFETCH(QString, base);
        QTEST(NetWork::addressForAction(base, QStringLiteral("queryPointInfo")), "address");
    }

    // Every request asks the application core for the base URL as it is then; once the core has
    // gone, requests go to the build's default server again.
    void baseUrlFollowsTheCoreWhileItLives()
    {
        // The lambda builds a fresh request on each call, so each address reflects the core as it
        // is at that moment.
        const auto address = [] { return NetWork::queryPointInfoWithPostData({})->url().toString(); };
        QCOMPARE(address(), m_server->baseUrl() + "/quenbrix.php?act=queryPointInfo");
        // Changing the server URL in the core's common record redirects the next request at once.
        m_core->commonUserInfo()->setCommon_userServerUrl("http://127.0.0.1:9/moved");
        QCOMPARE(address(), QStringLiteral("http://127.0.0.1:9/moved/quenbrix.php?act=queryPointInfo"));
        m_core.reset();
        // With no core left, both the address and the timeout come from the build settings, not
        // from TestSettings.
        QCOMPARE(address(), AppSettings::fromBuild().defaultServerUrl + "/quenbrix.php?act=queryPointInfo");
        QCOMPARE(NetWork::queryPointInfoWithPostData({})->timeOutSeconds(),
                 AppSettings::fromBuild().requestTimeoutSeconds);
    }

    // The signature is the MD5 digest of the bundle identifier followed by the default sign key,
    // written as 32 lowercase hex digits.
    void signatureFollowsTheConfiguredKey()
    {
        const AppSettings& settings = m_core->settings();
        QCOMPARE(m_core->requestSignature(), GlobalClass::stringFromMD5(settings.bundleIdentifier + settings.defaultSignKey));
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(m_core->requestSignature()).hasMatch());
    }

    // jsonParseWithData returns the value under the key of an object root, keeping its JSON type.
    // A missing key, an array root, or invalid or empty data gives Undefined. An empty key returns
    // the root object wrapped in a one-element array.
    void jsonParse_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("expected");
        QTest::newRow("value under key") << QByteArray(R"({"status":"1"})") << "status" << QJsonValue("1");
        QTest::newRow("number stays a number") << QByteArray(R"({"status":1})") << "status" << QJsonValue(1);
        QTest::newRow("missing key") << QByteArray(R"({"a":"1"})") << "status"
                                     << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("root array") << QByteArray(R"([{"status":"1"}])") << "status"
                                    << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("not JSON") << QByteArray("<html>") << "status" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("empty") << QByteArray() << "status" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("no key wraps the root") << QByteArray(R"({"a":"b"})") << ""
                                               << QJsonValue(QJsonArray{QJsonObject{{"a", "b"}}});
    }

    void jsonParse()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, key);
        QTEST(JSONParse::jsonParseWithData(data, key), "expected");
    }

    // isSuccess requires the status to be exactly the string "1" in an object root. The number 1,
    // "1 " with a trailing blank and an array root all fail. status returns the text, and a JSON
    // null gives a null string.
    void answerReaders()
    {
        QVERIFY(ServerAnswer::isSuccess(R"({"status":"1"})"));
        QVERIFY(!ServerAnswer::isSuccess(R"({"status":1})"));
        QVERIFY(!ServerAnswer::isSuccess(R"({"status":"1 "})"));
        QVERIFY(!ServerAnswer::isSuccess(R"([{"status":"1"}])"));
        QCOMPARE(ServerAnswer::status(R"({"status":"-2"})"), QStringLiteral("-2"));
        QVERIFY(ServerAnswer::status(R"({"status":null})").isNull());

        // records keeps only the object elements of an array, so two of these four items count,
        // and lastRecord is {"a":"2"}. An object or Undefined given instead of an array yields an
        // empty object.
        const QJsonValue item = JSONParse::jsonParseWithData(R"({"item":[{"a":"1"},"x",{"a":"2"},3]})", "item");
        QCOMPARE(JsonValues::records(item).size(), 2);
        QCOMPARE(JsonValues::lastRecord(item).value("a").toString(), QStringLiteral("2"));
        QVERIFY(JsonValues::lastRecord(QJsonValue(QJsonObject{{"a", "1"}})).isEmpty());
        QVERIFY(JsonValues::lastRecord(QJsonValue(QJsonValue::Undefined)).isEmpty());
    }

    // The digest is of the UTF-8 text, in lowercase hex. The text is cut at the first NUL, so
    // "abc\0def" hashes like "abc". Empty and null input both give a null string rather than a
    // digest.
    void md5_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digest");
        QTest::newRow("ascii") << "abc" << "900150983cd24fb0d6963f7d28e17f72";
        QTest::newRow("utf-8") << "中文" << "a7bac2239fcdcb3a067903d8077c4a07";
        QTest::newRow("stops at NUL") << QString::fromUtf8("abc\0def", 7) << "900150983cd24fb0d6963f7d28e17f72";
        QTest::newRow("empty is absent") << "" << QString();
        QTest::newRow("null is absent") << QString() << QString();
    }

    void md5()
    {
        QFETCH(QString, text);
        QTEST(GlobalClass::stringFromMD5(text), "digest");
    }

    void timeStampAndAddressField()
    {
        const QString stamp = ClassMethods::stringFromDate();
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$")).match(stamp).hasMatch(),
                 qPrintable(stamp));
        QCOMPARE(QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd HH:mm:ss")).date(), QDate::currentDate());
        QCOMPARE(ClassMethods::QuerySynchronousNatIP(QStringLiteral("1.2.3.4")), QString(""));
        QVERIFY(!ClassMethods::QuerySynchronousNatIP(QString()).isNull());
    }

    void schemeFixer_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no scheme") << "example.org/a" << "http" << "http://example.org/a";
        QTest::newRow("https replaced") << "https://example.org" << "http" << "http://example.org";
        QTest::newRow("capitals replaced") << "HTTP://example.org" << "http" << "http://example.org";
        QTest::newRow("same kept") << "http://example.org" << "http" << "http://example.org";
        QTest::newRow("manifest forced to https") << "http://h/m.plist" << "https" << "https://h/m.plist";
        QTest::newRow("blanks and tabs trimmed") << " \thttp://h \t" << "http" << "http://h";
        QTest::newRow("line break kept") << "http://h\n" << "http" << "http://h\n";
        QTest::newRow("only blanks") << "   " << "http" << "";
        QTest::newRow("absent") << QString() << "http" << QString();
    }

    void schemeFixer()
    {
        QFETCH(QString, text);
        QFETCH(QString, scheme);
        QTEST(ClassMethods::smartURLForString(text, scheme), "expected");
    }
};

TASKWALL_TEST_MAIN(TestRequestLayer)
#include "tst_requestlayer.moc"
