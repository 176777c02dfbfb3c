// The points ledger: the total, the throttled point query and the server's point answer.
#include "General/AppCore.h"
#include "General/GlobalClass.h"
#include "General/GlobalFlags.h"
#include "General/MonotonicClock.h"
#include "General/NetworkTable.h"
#include "support/LoopbackAppServer.h"
#include "support/TestMain.h"
#include "support/TestSettings.h"
#include "support/TestWait.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
// Stands in for the real core so the tests can count hub redraws: refreshHubPoint only bumps
// hubRedraws, which the answer tests compare against 0 or 1 to see whether an answer was judged to
// agree with the local total.
class RecordingCore : public AppCore
{
public:
    using AppCore::AppCore;
    int hubRedraws = 0;
    void refreshHubPoint() override { ++hubRedraws; }
};

using Balances = QList<QPair<int, qint64>>;
} // namespace
// Qt needs this registration before QTest::addColumn can take the list of index and balance pairs,
// and the macro must sit at global scope, which is why the anonymous namespace is closed around
// it.
Q_DECLARE_METATYPE(Balances)
namespace {

// Builds a server point answer around one record. An undefined total or spend leaves that key out
// entirely, so a test can check how a missing figure is read. Items go in as PointInfo unchanged,
// including entries that are not objects, and TestSettings::envelope wraps the record for the
// parser.
QJsonObject pointAnswer(const QJsonValue& total, const QJsonValue& spend, const QJsonArray& items)
{
    QJsonObject record{{"PointInfo", items}};
    if (!total.isUndefined()) {
        record.insert("TotalPoint", total);
    }
    if (!spend.isUndefined()) {
        record.insert("SpendPoint", spend);
    }
    return TestSettings::envelope(record);
}
} // namespace

class TestLedger : public QObject
{
    Q_OBJECT

private:
    // Feeds an answer straight to applyPointAnswer as compact JSON, skipping the network and the
    // query throttle, so the merge rules can be checked synchronously.
    void applyAnswer(const QJsonObject& answer)
    {
        m_core->applyPointAnswer(QJsonDocument(answer).toJson(QJsonDocument::Compact));
    }

    std::unique_ptr<LoopbackAppServer> m_server;
    std::unique_ptr<RecordingCore> m_core;
    // Fake monotonic time in milliseconds, handed out by the clock hook installed in init. Tests
    // move it forward by hand to cross or stay inside the query throttle.
    qint64 m_now = 1000000;

    // Sends one point query, answered with this; true once the server has received it.
    bool sendQuery(const QJsonObject& answer)
    {
        m_server->setAnswer("queryPointInfo", ScriptedAnswer::json(answer));
        // The count is taken before the query, so the wait targets exactly one more request
        // however many queries this server has already seen.
        const int before = m_server->requestCount("queryPointInfo");
        // Ten seconds is past the six-second window shown by queryIsThrottledOnAMonotonicClock, so
        // the throttle never drops this query.
        m_now += 10000;
        m_core->startAsynchronousQueryPointInfo();
        return m_server->waitForRequestCount("queryPointInfo", before + 1, 3000);
    }

private slots:
    void init()
    {
        // Clears the process-wide state so that each test's first query counts as the first of the
        // process and goes out regardless of the clock.
        AppCore::resetProcessStateForTesting();
        // The lambda reads m_now on every call, so later changes to m_now reach the throttle.
        MonotonicClock::setNowForTesting([this] { return m_now; });
        m_server = std::make_unique<LoopbackAppServer>();
        m_core = std::make_unique<RecordingCore>(TestSettings::forServer(m_server->baseUrl()));
        m_core->setCommonUserInfo(ResultInfoClass::initWithCommon());
    }

    void cleanup()
    {
        // The core is destroyed before the server it was built to talk to, and the clock hook is
        // removed only after both are gone.
        m_core.reset();
        m_server.reset();
        MonotonicClock::setNowForTesting({});
    }

    void total_data()
    {
        QTest::addColumn<Balances>("balances");
        QTest::addColumn<qint64>("spent");
        QTest::addColumn<uint>("total");
        QTest::newRow("nothing") << Balances{} << qint64(0) << 0u;
        // 100 + 50 + 5 = 155, and 155 minus 30 spent gives 125.
        QTest::newRow("sum minus spent") << Balances{{1, 100}, {7, 50}, {23, 5}} << qint64(30) << 125u;
        // 100 − 101 is −1, which reads as 0 and never as a wrapped unsigned value.
        QTest::newRow("spent above the sum") << Balances{{1, 100}} << qint64(101) << 0u;
        QTest::newRow("a negative balance lowers the total") << Balances{{1, 100}, {2, -5}} << qint64(0) << 95u;
        QTest::newRow("sum beyond 2^31 is clamped, not wrapped")
            << Balances{{1, 2147483647}, {2, 2147483647}} << qint64(0) << 2147483647u;
        // The sum is held wide before spent is taken off: 2147483647 + 10 − 20 = 2147483637.
        // Clamping the sum first would have given 2147483627.
        QTest::newRow("large sum, spent brings it back") << Balances{{1, 2147483647}, {2, 10}} << qint64(20)
                                                         << 2147483637u;
        // Spent −5 is stored as its 32-bit pattern and read as signed, so the total is 10 − (−5) =
        // 15.
        QTest::newRow("negative spent adds") << Balances{{1, 10}} << qint64(-5) << 15u;
    }

    void total()
    {
        QFETCH(Balances, balances);
        QFETCH(qint64, spent);
        for (const auto& [index, value] : balances) {
            // The qint64 column is narrowed to int32 and then reinterpreted as uint32, so −5 is
            // stored as 4294967291, the way the ledger holds negative values.
            m_core->ledger().setBalance(index, static_cast<std::uint32_t>(static_cast<std::int32_t>(value)));
        }
        m_core->ledger().setSpendUserPoint(static_cast<std::uint32_t>(static_cast<std::int32_t>(spent)));
        // Called through the class rather than through m_core; the check relies on it reading the
        // balances just set on this core.
        QTEST(static_cast<uint>(AppCore::currentUserPoint()), "total");
    }

    // A cash-out's points join the spent count as the total reads it: signed and never wrapped,
    // or a huge count would turn negative and hand the user a fortune.
    void spentPointsAddWithoutWrapping_data()
    {
        QTest::addColumn<qint64>("spent");
        QTest::addColumn<int>("points");
        QTest::addColumn<qint64>("after");
        QTest::newRow("plain") << qint64(100) << 50 << qint64(150);
        QTest::newRow("a negative count is read as negative") << qint64(-5) << 10 << qint64(5);
        // 2147483600 + 100 would pass the int32 maximum, so the spent count stops at 2147483647.
        QTest::newRow("saturates") << qint64(2147483600) << 100 << qint64(2147483647);
    }

    void spentPointsAddWithoutWrapping()
    {
        QFETCH(qint64, spent);
        QFETCH(int, points);
        m_core->ledger().setSpendUserPoint(static_cast<std::uint32_t>(static_cast<std::int32_t>(spent)));
        m_core->ledger().addSpentPoints(points);
        // Read back as int32 so that a negative count compares as negative.
        QTEST(qint64(static_cast<std::int32_t>(m_core->ledger().spendUserPoint())), "after");
    }

    void namedBalancesFollowTheNetworkTable()
    {
        // Each balance is set to its own index, so a network enum value other than 7, 23 or 1
        // would show up as a mismatch below.
        m_core->ledger().setBalance(Network::Waps, 7);
        m_core->ledger().setBalance(Network::Juzhang, 23);
        m_core->ledger().setBalance(Network::Youmi, 1);
        QCOMPARE(m_core->ledger().balance(7), 7u);
        QCOMPARE(m_core->ledger().balance(23), 23u);
        QCOMPARE(m_core->ledger().balance(Network::Youmi), 1u);
        // Indexes never set read 0, including 24, one past the largest index used here.
        QCOMPARE(m_core->ledger().balance(0), 0u);
        QCOMPARE(m_core->ledger().balance(24), 0u);
    }

    void queryIsThrottledOnAMonotonicClock()
    {
        // The answer carries only a status, because the throttle does not depend on what the
        // answer contains.
        m_server->setAnswer("queryPointInfo", ScriptedAnswer::json(QByteArray(R"({"status":"0"})")));
        m_core->startAsynchronousQueryPointInfo(); // the first query of the process always goes
        m_now += 5900;
        // 5.9 s after the first query, so this one is dropped, as the count of 1 after the quiet
        // period shows.
        m_core->startAsynchronousQueryPointInfo();
        QVERIFY(m_server->waitForRequestCount("queryPointInfo", 1, 2000));
        // Waits so that a second request, had one been sent, would reach the server before the
        // count is checked.
        TestWait::quietPeriod(100);
        QCOMPARE(m_server->requestCount("queryPointInfo"), 1);
        m_now += 100; // 6.0 s after the first
        m_core->startAsynchronousQueryPointInfo();
        QVERIFY(m_server->waitForRequestCount("queryPointInfo", 2, 2000));
    }

    void queryFields()
    {
        g_isUnKeepPoint = true;
        m_core->commonUserInfo()->setCommon_userInfoUserId("u42");
        QVERIFY(sendQuery(pointAnswer("0", "0", {})));
        const RecordedRequest request = m_server->requests("queryPointInfo").last();
        // Exactly these four fields are sent, with no extra keys.
        QCOMPARE(request.fields.keys(), (QStringList{"pappId", "psingKey", "puserId", "puserKey"}));
        QCOMPARE(request.fields.value("puserId"), QStringLiteral("u42"));
        // The device key sent is the value from uniqueDeviceIdentifier, not a value stored with
        // the user.
        QCOMPARE(request.fields.value("puserKey"), AppCore::uniqueDeviceIdentifier());
    }

    void queryWithoutUserSendsEmptyFields()
    {
        // Here neither the user id nor the flag from queryFields is set, yet both user fields
        // still go out, with empty values.
        QVERIFY(sendQuery(pointAnswer("0", "0", {})));
        const RecordedRequest request = m_server->requests("queryPointInfo").last();
        QCOMPARE(request.fields.value("puserId"), QString(""));
        QCOMPARE(request.fields.value("puserKey"), QString(""));
    }

    void answerMergesBalances()
    {
        m_core->ledger().setBalance(3, 77);
        applyAnswer(pointAnswer("180", "20",
                                 {QJsonObject{{"AdType", "有米"}, {"AdPoint", "100"}},
                                  QJsonObject{{"AdType", "万普世纪"}, {"AdPoint", 40}},
                                  QJsonObject{{"AdType", "万普世纪"}, {"AdPoint", "60"}}, // the later one wins
                                  QJsonObject{{"AdType", "巨掌"}, {"AdPoint", QJsonValue::Null}},
                                  QJsonObject{{"AdType", QJsonValue::Null}, {"AdPoint", "5"}},
                                  QJsonObject{{"AdType", "多盟"}}, // no points: 0
                                  QJsonObject{{"AdType", "有米精选"}, {"AdPoint", "9"}},
                                  QJsonObject{{"AdType", " 有米"}, {"AdPoint", "9"}}, "not a record"}));
        // The first record fills index 1 from the string "100". Numbers and numeric strings are
        // both read.
        QCOMPARE(m_core->ledger().balance(1), 100u);
        // Two records name the same type; the later one wins, giving 60 rather than 40.
        QCOMPARE(m_core->ledger().balance(7), 60u);
        // A null AdPoint reads as 0.
        QCOMPARE(m_core->ledger().balance(2), 0u);
        QCOMPARE(m_core->ledger().balance(3), 77u); // not named: kept
        QCOMPARE(m_core->ledger().spendUserPoint(), 20u);
        // 100 + 60 + 77 = 237, minus 20 spent gives 217. The null type, the type with a suffix and
        // the one with a leading space add nothing, so names must match exactly.
        QCOMPARE(AppCore::currentUserPoint(), 217u);
        QCOMPARE(m_core->hubRedraws, 0); // server net 160 differs from the local 217
    }

    void redrawOnlyWhenTheServerAgrees_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<int>("redraws");
        // The server net is 150 − 50 = 100, which matches the local 150 − 50 = 100, so the hub is
        // redrawn once.
        QTest::newRow("agrees") << pointAnswer("150", "50", {QJsonObject{{"AdType", "有米"}, {"AdPoint", "150"}}})
                                << 1;
        // The server net of 151 − 50 = 101 against a local 100 gives no redraw.
        QTest::newRow("differs") << pointAnswer("151", "50", {QJsonObject{{"AdType", "有米"}, {"AdPoint", "150"}}})
                                 << 0;
        // 10 − 50 would be −40. Read as 0, it matches the local total, which is also 0 because
        // spent 50 exceeds the empty balances.
        QTest::newRow("negative net counts as 0") << pointAnswer("10", "50", {}) << 1;
        // A missing total and spend are taken as 0, which matches an empty local ledger.
        QTest::newRow("absent totals") << pointAnswer(QJsonValue::Undefined, QJsonValue::Undefined, {}) << 1;
    }

    void redrawOnlyWhenTheServerAgrees()
    {
        QFETCH(QJsonObject, answer);
        applyAnswer(answer);
        QTEST(m_core->hubRedraws, "redraws");
    }

    // The answer of a real request is merged when it arrives.
    void answerOfARealQueryIsMerged()
    {
        QVERIFY(sendQuery(pointAnswer("150", "50", {QJsonObject{{"AdType", "有米"}, {"AdPoint", "150"}}})));
        // The answer is applied asynchronously once the reply arrives, so the redraw count is
        // polled until it reaches 1.
        QTRY_COMPARE(m_core->hubRedraws, 1);
        QCOMPARE(m_core->ledger().balance(1), 150u);
        QCOMPARE(m_core->ledger().spendUserPoint(), 50u);
    }

    void malformedAnswersChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("body");
        // The status must be a string: a numeric 1 is rejected even though the item would
        // otherwise be applied.
        QTest::newRow("status as a number")
            << QByteArray(R"({"status":1,"item":[{"SpendPoint":"9","PointInfo":[{"AdType":"有米","AdPoint":"9"}]}]})");
        QTest::newRow("status -1") << QByteArray(R"({"status":"-1"})");
        QTest::newRow("empty item") << QByteArray(R"({"status":"1","item":[]})");
        QTest::newRow("item of texts") << QByteArray(R"({"status":"1","item":["x"]})");
        QTest::newRow("item not an array") << QByteArray(R"({"status":"1","item":{"SpendPoint":"9"}})");
        QTest::newRow("not JSON") << QByteArray("<html>");
        QTest::newRow("empty body") << QByteArray();
    }

    void malformedAnswersChangeNothing()
    {
        QFETCH(QByteArray, body);
        // Known values are set first so that any partial application of a bad body would show.
        m_core->ledger().setBalance(1, 40);
        m_core->ledger().setSpendUserPoint(5);
        m_core->applyPointAnswer(body);
        QCOMPARE(m_core->ledger().balance(1), 40u);
        QCOMPARE(m_core->ledger().spendUserPoint(), 5u);
        QCOMPARE(m_core->hubRedraws, 0);
    }

    void pointInfoNotAListKeepsTheBalances()
    {
        m_core->ledger().setBalance(1, 40);
        // PointInfo is an object, not a list, so the balances are left alone, but SpendPoint from
        // the same item is still applied.
        m_core->applyPointAnswer(R"({"status":"1","item":[{"SpendPoint":"5","PointInfo":{"AdType":"有米","AdPoint":"9"}}]})");
        QCOMPARE(m_core->ledger().balance(1), 40u);
        QCOMPARE(m_core->ledger().spendUserPoint(), 5u);
    }

    void negativePointsAreKeptAsSigned()
    {
        applyAnswer(pointAnswer("0", "0", {QJsonObject{{"AdType", "有米"}, {"AdPoint", "-5"}}}));
        // −5 is kept as its two's-complement pattern, 4294967291, and reads back as −5 when cast
        // to int32.
        QCOMPARE(m_core->ledger().balance(1), 4294967291u);
        QCOMPARE(static_cast<std::int32_t>(m_core->ledger().balance(1)), -5);
    }

    void failedQueryKeepsTheStamp()
    {
        // The server drops the connection, so this query fails.
        m_server->setAnswer("queryPointInfo", ScriptedAnswer::closeConnection());
        m_core->startAsynchronousQueryPointInfo();
        QVERIFY(m_server->waitForRequestCount("queryPointInfo", 1, 3000));
        // 3 s after a failed query is still inside the six-second window, so a failure keeps the
        // time stamp of the attempt.
        m_now += 3000;
        m_core->startAsynchronousQueryPointInfo();
        TestWait::quietPeriod(100);
        QCOMPARE(m_server->requestCount("queryPointInfo"), 1);
    }
};

TASKWALL_TEST_MAIN(TestLedger)
#include "tst_ledger.moc"
