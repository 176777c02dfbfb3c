// The shared record type: its initializers from server records and the user merge.
#include "General/DecimalValue.h"
#include "General/IntegerValue.h"
#include "General/ResultInfoClass.h"
#include "support/TestMain.h"

#include <QJsonDocument>

#include <limits>

namespace {
QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}
} // namespace

class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    // initWithCommon differs from a default-constructed record. Its four common texts are empty
    // but not null, while a default record leaves them null. The cases here use isNull to tell an
    // absent value from an empty one.
    void commonRecordHasEmptyTexts()
    {
        const ResultInfoClass common = ResultInfoClass::initWithCommon();
        for (const QString& text : {common.common_userInfoUserId(), common.common_userServerUrl(),
                                    common.common_userInfoAccount(), common.common_userInfoPassword()}) {
            QVERIFY(text.isEmpty());
            QVERIFY(!text.isNull());
        }
        QVERIFY(!common.common_userIsOnlineStatus());
        // Only the common texts are set to empty; user fields such as the nickname stay null.
        QVERIFY(common.userInfo_nick().isNull());
        const ResultInfoClass fresh;
        QVERIFY(fresh.common_userInfoUserId().isNull());
        // A default record starts with money at 0.0F and point at 0, so the comparisons use those
        // exact typed zeros.
        QCOMPARE(fresh.exchangeInfo_money(), 0.0F);
        QCOMPARE(fresh.exchangeInfo_point(), 0);
    }

    void userRecordFields()
    {
        // The JSON number under QQ and the JSON null under UserName cover the two conversions
        // checked below; keys that are not in the object leave their fields null.
        const ResultInfoClass user = ResultInfoClass::initWithUserInfoWithDic(object(
            R"({"UserId":"42","NickName":"小明","Phone":"138","QQ":10001,"PayAccount":"a@b.c","UserName":null})"));
        QCOMPARE(user.common_userInfoUserId(), QStringLiteral("42"));
        QCOMPARE(user.userInfo_nick(), QStringLiteral("小明"));
        QCOMPARE(user.userInfo_phone(), QStringLiteral("138"));
        // QQ arrives as the number 10001 and must come back as the text "10001".
        QCOMPARE(user.userInfo_qqCount(), QStringLiteral("10001")); // a number keeps its decimal text
        QCOMPARE(user.userInfo_payCount(), QStringLiteral("a@b.c"));
        QVERIFY(user.userInfo_payName().isNull()); // JSON null reads as absent
    }

    // addUserInfoWithDic replaces every user field with the answer's value, even when the answer
    // lacks it, so omitted fields become null. The account, password, server URL and online flag
    // are kept. Example: nick "old" becomes null, because the answer only carries Phone.
    void mergeReplacesEvenWithAbsentValues()
    {
        ResultInfoClass current = ResultInfoClass::initWithCommon();
        current.setCommon_userInfoUserId(QStringLiteral("7"));
        current.setUserInfo_nick(QStringLiteral("old"));
        current.setCommon_userInfoAccount(QStringLiteral("acct"));
        current.setCommon_userInfoPassword(QStringLiteral("digest"));
        current.setCommon_userServerUrl(QStringLiteral("http://h"));
        current.setCommon_userIsOnlineStatus(true);

        const ResultInfoClass answer = ResultInfoClass::initWithUserInfoWithDic(object(R"({"Phone":"139"})"));
        current.addUserInfoWithDic(&answer);
        // The user id counts as a user field here: it was "7" before the merge and is null after
        // it, although its accessor is named common_.
        QVERIFY(current.common_userInfoUserId().isNull());
        QVERIFY(current.userInfo_nick().isNull());
        QCOMPARE(current.userInfo_phone(), QStringLiteral("139"));
        // These four values were set by the setCommon_ calls and survive the merge unchanged.
        QCOMPARE(current.common_userInfoAccount(), QStringLiteral("acct"));
        QCOMPARE(current.common_userInfoPassword(), QStringLiteral("digest"));
        QCOMPARE(current.common_userServerUrl(), QStringLiteral("http://h"));
        QVERIFY(current.common_userIsOnlineStatus());

        // A null answer is ignored, so the phone from the previous merge stays.
        current.addUserInfoWithDic(nullptr);
        QCOMPARE(current.userInfo_phone(), QStringLiteral("139"));
    }

    // The title is the PayType text up to the first ASCII colon. "支付宝兑现20元:2000金币" gives
    // "支付宝兑现20元", and ":2000金币" gives empty rather than null. A full-width colon does not split
    // the text. A missing or null PayType leaves the title null, and the number 12 becomes "12".
    void exchangeTitle_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("title");
        // titleAbsent is needed because QString equality treats null and empty as equal. Without
        // it, the title column alone could not tell the "colon first" row from the "missing" row.
        QTest::addColumn<bool>("titleAbsent");
        QTest::newRow("title up to the colon") << QByteArray(R"({"PayType":"支付宝兑现20元:2000金币"})")
                                               << "支付宝兑现20元" << false;
        QTest::newRow("no colon") << QByteArray(R"({"PayType":"支付宝兑现20元"})") << "支付宝兑现20元" << false;
        QTest::newRow("colon first") << QByteArray(R"({"PayType":":2000金币"})") << "" << false;
        QTest::newRow("full-width colon is no separator") << QByteArray(R"({"PayType":"兑现：20"})") << "兑现：20"
                                                          << false;
        QTest::newRow("missing") << QByteArray(R"({"PayAccount":"a"})") << QString() << true;
        QTest::newRow("null") << QByteArray(R"({"PayType":null})") << QString() << true;
        QTest::newRow("number") << QByteArray(R"({"PayType":12})") << "12" << false;
    }

    void exchangeTitle()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, titleAbsent);
        const ResultInfoClass record = ResultInfoClass::initWithExchangeInfoWithDic(QJsonDocument::fromJson(json).object());
        QTEST(record.exchangeInfo_title(), "title");
        QCOMPARE(record.exchangeInfo_title().isNull(), titleAbsent);
    }

    // Exchange and task records copy server keys into their fields as plain text. PayAccount fills
    // payInfo, CreatTime fills time and PayStatus fills status; AdName, OrderTime, Point and
    // AdType fill the task fields.
    void exchangeAndTaskFields()
    {
        const ResultInfoClass exchange = ResultInfoClass::initWithExchangeInfoWithDic(
            object(R"({"PayAccount":"a@b.c","CreatTime":"2026-01-01 10:00:00","PayStatus":"已支付"})"));
        QCOMPARE(exchange.exchangeInfo_payInfo(), QStringLiteral("a@b.c"));
        QCOMPARE(exchange.exchangeInfo_time(), QStringLiteral("2026-01-01 10:00:00"));
        QCOMPARE(exchange.exchangeInfo_status(), QStringLiteral("已支付"));

        const ResultInfoClass task = ResultInfoClass::initWithTaskInfoWithDic(
            object(R"({"AdName":"下载游戏","OrderTime":"2026-01-02","Point":"30","AdType":"有米"})"));
        QCOMPARE(task.taskInfo_name(), QStringLiteral("下载游戏"));
        QCOMPARE(task.taskInfo_time(), QStringLiteral("2026-01-02"));
        // On a task record the point stays the text "30", unlike the integer point of an exchange
        // record.
        QCOMPARE(task.taskInfo_point(), QStringLiteral("30"));
        QCOMPARE(task.taskInfo_type(), QStringLiteral("有米"));
        // An empty object gives a task record whose fields read as null.
        QVERIFY(ResultInfoClass::initWithTaskInfoWithDic({}).taskInfo_name().isNull());
    }

    // ofJson reads an integer leniently. It skips leading blanks, takes an optional sign and reads
    // digits until the first non-digit. No digits gives 0, and text beyond the int range clamps to
    // the int limits. JSON numbers are truncated toward zero (12.9 gives 12, -5.5 gives -5), and a
    // huge number clamps. Null, bool and undefined give 0.
    void lenientIntegers_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("digits") << QJsonValue("85") << 85;
        QTest::newRow("blanks and sign") << QJsonValue("  -12abc") << -12;
        QTest::newRow("plus sign") << QJsonValue("+7") << 7;
        QTest::newRow("no digits") << QJsonValue("abc") << 0;
        QTest::newRow("saturates high") << QJsonValue("99999999999") << 2147483647;
        // The low limit is written as -2147483647 - 1 because the literal 2147483648 does not fit
        // in an int.
        QTest::newRow("saturates low") << QJsonValue("-99999999999") << -2147483647 - 1;
        QTest::newRow("number") << QJsonValue(12.9) << 12;
        QTest::newRow("negative number") << QJsonValue(-5.5) << -5;
        QTest::newRow("huge number") << QJsonValue(1e300) << 2147483647;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 0;
        QTest::newRow("bool") << QJsonValue(true) << 0;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << 0;
    }

    void lenientIntegers()
    {
        QFETCH(QJsonValue, value);
        // The result is cast so its type matches the int column that QTEST compares against.
        QTEST(static_cast<int>(IntegerValue::ofJson(value)), "expected");
    }

    // ofText reads a leading decimal number. It skips blanks, ignores text after the number,
    // allows a point before any digit and accepts an exponent, so "+7e1" gives 70. Two signs, the
    // words inf and nan, and a hexadecimal form all give 0.0. A value beyond double range becomes
    // an infinity with its sign kept.
    void lenientDecimals_data()
    {
        const double infinity = std::numeric_limits<double>::infinity();
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("fraction") << "2.5" << 2.5;
        QTest::newRow("blanks and text after") << " 12abc" << 12.0;
        QTest::newRow("point first") << "-.5" << -0.5;
        QTest::newRow("plus sign") << "+7e1" << 70.0;
        QTest::newRow("no number") << "abc" << 0.0;
        QTest::newRow("too large") << "1e400" << infinity;
        QTest::newRow("too large negative") << "-1e400" << -infinity;
        QTest::newRow("two signs") << "+-5" << 0.0;
        QTest::newRow("infinity is no number") << "inf" << 0.0;
        QTest::newRow("not-a-number is no number") << "-nan" << 0.0;
        QTest::newRow("hexadecimal") << "0x10" << 0.0;
    }

    void lenientDecimals()
    {
        QFETCH(QString, text);
        QTEST(DecimalValue::ofText(text), "expected");
    }
};

TASKWALL_TEST_MAIN(TestRecords)
#include "tst_records.moc"
