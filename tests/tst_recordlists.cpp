// The exchange history and the task records against the loopback app server: the first load
// through the pull-to-refresh header, the exact request, every kind of answer (sorted records,
// empty lists, errors, failed requests) with its tip, the cells and their heights, a real pull
// that reloads, and a screen closed while its request runs.
#include "General/GlobalClass.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/PullToRefreshHeader.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Window.h"
#include "View/CustomTableCell.h"
#include "ViewControllers/ExchangeListViewController.h"
#include "ViewControllers/TaskListViewController.h"
#include "support/AppHarness.h"
#include "support/ExchangeStage.h"
#include "support/HubDriver.h"
#include "support/ScreenDriver.h"
#include "support/TestMain.h"
#include "support/TestWait.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLabel>

namespace {

// Which of the two list screens a row drives. It also picks the action, the item keys, the time
// key and how shownNames reads a row.
enum class Kind { Exchange, Task };

constexpr int kUserTab = 2;
// Tip for an answer that arrived but gave no usable list, such as an error status, a body that is
// not JSON or an empty body.
const QString kNoData = QStringLiteral("暂时没有数据");
// Tip for a request that failed outright, as with a closed connection; the list then keeps its
// rows.
const QString kNoServer = QStringLiteral("服务器未开启或网络有问题");

QString actionOf(Kind kind)
{
    // Each kind has its own action, so answers and request counts are kept apart per screen.
    return kind == Kind::Exchange ? QStringLiteral("queryExchangeList") : QStringLiteral("queryTaskList");
}

// What a time value of an item is called in the rows: itself when it is text.
QString nameOf(const QJsonValue& time)
{
    // A text time is its own name, so rows show the time string itself; for example, "2024-01-02
    // 08:00:00" names its row the same.
    if (time.isString())
        return time.toString();
    if (time.isDouble())
        return QStringLiteral("number");
    // null and undefined get different names so that their order can be checked in answers_data.
    return time.isNull() ? QStringLiteral("null") : QStringLiteral("absent");
}

// One item of the list's answer, named after its time so that rows can be told apart.
QJsonObject item(Kind kind, const QJsonValue& time)
{
    // The name goes into the field that rows display (PayAccount or AdName), which lets shownNames
    // tell which item a row holds.
    const QString name = nameOf(time);
    if (kind == Kind::Exchange) {
        QJsonObject record{{"PayType", "支付宝兑现20元:2000金币"}, {"PayAccount", name}, {"PayStatus", "处理中"}};
        // An undefined time leaves out the CreatTime key altogether, giving the "absent" case
        // rather than a null value.
        if (!time.isUndefined())
            record.insert("CreatTime", time);
        return record;
    }
    QJsonObject record{{"AdName", name}, {"Point", "80"}, {"AdType", "有米"}};
    // Task items keep their time under OrderTime instead.
    if (!time.isUndefined())
        record.insert("OrderTime", time);
    return record;
}

// status defaults to the string "1", which the success rows rely on.
ScriptedAnswer listAnswer(Kind kind, const QList<QJsonValue>& times, const char* status = "1")
{
    QJsonArray items;
    for (const QJsonValue& time : times)
        items.append(item(kind, time));
    return ScriptedAnswer::json(QJsonObject{{"status", status}, {"item", items}});
}

// Two times in ascending order; the lists show them newest first.
const QList<QJsonValue> kShownTimes{"2024-01-01 08:00:00", "2024-01-02 08:00:00"};

} // namespace

// Registers Kind so that data columns can carry it.
Q_DECLARE_METATYPE(Kind)

class TestRecordLists : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AppHarness> m_harness;
    std::unique_ptr<ExchangeStage> m_stage;

    LoopbackAppServer& server() const { return m_harness->server(); }
    NavigationController* userNavigation() const { return m_stage->navigation(kUserTab); }

    bool launch(const QJsonObject& extraConfiguration = {})
    {
        // Merges any extra configuration, such as a ServerKey, into the base configuration before
        // launching online.
        if (!m_stage->launchOnline(HubConfig::merged({ExchangeStage::configuration("100"), extraConfiguration})))
            return false;
        // The User tab is selected so that later pushes land on its stack.
        m_stage->selectTab(kUserTab);
        return true;
    }

    // Pushes a new list as the User tab does.
    RecordListViewController* push(Kind kind) const
    {
        // The static_cast gives both branches of the conditional the common base type.
        RecordListViewController* list = kind == Kind::Exchange
                                             ? static_cast<RecordListViewController*>(new ExchangeListViewController)
                                             : new TaskListViewController;
        m_stage->push(kUserTab, list);
        return list;
    }

    // Pushed, with its first answer in and shown.
    RecordListViewController* pushLoaded(Kind kind, int requestsBefore = 0) const
    {
        RecordListViewController* list = push(kind);
        // requestsBefore lets a caller wait for the next request after earlier ones; either wait
        // timing out gives nullptr.
        if (!server().waitForRequestCount(actionOf(kind), requestsBefore + 1))
            return nullptr;
        return QTest::qWaitFor([list] { return !list->isReloading(); }) ? list : nullptr;
    }

    // What the rows show: the account (exchange) or the task name, which the items carry their
    // time in; and the rows' heights.
    static QStringList shownNames(RecordListViewController* list, Kind kind)
    {
        QStringList names;
        TableView* table = list->baseTableView();
        // Only section 0 is read.
        for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
            auto* cell = qobject_cast<CustomTableCell*>(table->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
            // A row without a cell adds a marker and stops, so the failure shows up in the list
            // comparison instead of as a null dereference.
            if (!cell)
                return names << QStringLiteral("(not shown)");
            // mid(3) and mid(4) strip each label's prefix: three characters before the account and
            // four before the task name, as in cellsAndHeights' expected labels.
            names << (kind == Kind::Exchange ? cell->label3->text().mid(3) : cell->label1->text().mid(4));
        }
        return names;
    }

    static QStringList tips(RecordListViewController* list) { return ScreenDriver::tipsOn(list->view()); }

    void pullDown(RecordListViewController* list) const
    {
        Window* window = m_harness->window();
        TableView* table = list->baseTableView();
        // The press starts at point (160, 40) of the table, mapped into window coordinates because
        // the events go to the window's handle.
        const QPoint start = table->mapTo(window, QPoint(160, 40));
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, start);
        // Moves in 5 px steps down to 250 px, so the header sees a gradual drag rather than a
        // single jump.
        for (int moved = 5; moved <= 250; moved += 5)
            QTest::mouseMove(window->windowHandle(), start + QPoint(0, moved));
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, start + QPoint(0, 250));
    }

private slots:
    void init()
    {
        m_harness = std::make_unique<AppHarness>();
        // The network is not made reachable here; requestFields shows that the lists send their
        // request without a reachability check.
        m_harness->allowHeldAnswers();
        m_stage = std::make_unique<ExchangeStage>(*m_harness);
    }

    void cleanup()
    {
        // The stage is dropped first because it was built on *m_harness.
        m_stage.reset();
        m_harness.reset();
    }

    void firstLoadThroughTheHeader_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("title");
        QTest::newRow("exchange history") << Kind::Exchange << "兑换历史";
        QTest::newRow("task records") << Kind::Task << "任务记录";
    }

    // The header shows its loading state at once; the request follows the header's pause.
    void firstLoadThroughTheHeader()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, title);
        QVERIFY(launch());
        server().setAnswer(actionOf(kind), listAnswer(kind, kShownTimes));
        // The clock starts before the push so that the elapsed time covers the header's pause
        // before the request.
        QElapsedTimer clock;
        clock.start();
        RecordListViewController* list = push(kind);
        QCOMPARE(userNavigation()->navigationBar()->titleText(), title);
        QVERIFY(m_stage->tabs()->isTabBarHidden());
        // The header is already in its loading state right after the push, before any request has
        // been sent.
        QCOMPARE(list->refreshHeaderView()->state(), PullToRefreshHeader::State::Loading);
        QVERIFY(server().waitForRequestCount(actionOf(kind), 1));
        // Allows 30 ms of slack below kReloadDelayMs for timer granularity; on failure the message
        // prints the elapsed time.
        QVERIFY2(clock.elapsed() >= BaseListViewController::kReloadDelayMs - 30, qPrintable(QString::number(clock.elapsed())));
        // The newest time comes first.
        QTRY_COMPARE(shownNames(list, kind), (QStringList{"2024-01-02 08:00:00", "2024-01-01 08:00:00"}));
        QCOMPARE(list->refreshHeaderView()->state(), PullToRefreshHeader::State::Normal);
        QCOMPARE(tips(list), QStringList());
    }

    void requestFields_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("exchange history") << Kind::Exchange;
        QTest::newRow("task records") << Kind::Task;
    }

    // User id, user key, bundle identifier and the signature with the configured key: all
    // four, nothing else; no reachability check first.
    void requestFields()
    {
        QFETCH(Kind, kind);
        // The configured ServerKey is the key used in the signature checked below.
        QVERIFY(launch({{"ServerKey", "configured-sign-key"}}));
        server().setAnswer(actionOf(kind), listAnswer(kind, {}));
        QVERIFY(pushLoaded(kind) != nullptr);
        const RecordedRequest request = server().requests(actionOf(kind)).first();
        QCOMPARE(request.fields.keys(), (QStringList{"pappId", "psingKey", "puserId", "puserKey"}));
        QCOMPARE(request.fields.value("puserId"), QString("42"));
        QCOMPARE(request.fields.value("puserKey"), GlobalClass::uniqueDeviceIdentifier());
        // The device id must not be empty, so that the equality above does not pass trivially.
        QVERIFY(!request.fields.value("puserKey").isEmpty());
        const QString bundle = m_harness->settings().bundleIdentifier;
        QCOMPARE(request.fields.value("pappId"), bundle);
        // The signature is the MD5 hex of the bundle identifier followed by the configured key.
        const QByteArray signature =
            QCryptographicHash::hash((bundle + "configured-sign-key").toUtf8(), QCryptographicHash::Md5).toHex();
        QCOMPARE(request.fields.value("psingKey"), QString::fromLatin1(signature));
    }

    // A list of two is on show; then a pull brings this answer.
    void answers_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("tips");

        // The two rows the first answer shows, newest first.
        const QStringList kept{"2024-01-02 08:00:00", "2024-01-01 08:00:00"};
        // Times compared as texts: "2024-5-..." sorts after "2024-12-..." because '5' > '1'.
        const QList<QJsonValue> times{"2024-12-01 10:00:00", "2024-5-01 10:00:00", "2024-12-01 09:59:59"};
        const QStringList sorted{"2024-5-01 10:00:00", "2024-12-01 10:00:00", "2024-12-01 09:59:59"};
        // Both kinds get the two sorting rows; the rows after the loop use the exchange list only.
        for (const Kind kind : {Kind::Exchange, Kind::Task}) {
            const QByteArray name = kind == Kind::Exchange ? "exchange: " : "task: ";
            QTest::newRow(name + "three records, greatest time text first")
                << kind << listAnswer(kind, times) << sorted << QStringList();
            // A number is read as its decimal text; anything else that is not text as no time.
            // Of equal times, the one listed later comes first.
            QTest::newRow(name + "records without a time come last")
                << kind
                << listAnswer(kind, {QJsonValue(QJsonValue::Undefined), "2024-01-01 00:00:00", 20240101,
                                     QJsonValue::Null, ""})
                << QStringList{"number", "2024-01-01 00:00:00", "", "null", "absent"} << QStringList();
        }
        const Kind kind = Kind::Exchange;
        QTest::newRow("empty item: an empty list, no tip") << kind << listAnswer(kind, {}) << QStringList() << QStringList();
        QTest::newRow("no item: an empty list, no tip")
            << kind << ScriptedAnswer::json(QJsonObject{{"status", "1"}}) << QStringList() << QStringList();
        // Only the object element becomes a row; the text "x" and the number 7 are skipped without
        // a tip.
        QTest::newRow("item not a list, other elements skipped")
            << kind << ScriptedAnswer::json(QByteArray(R"({"status":"1","item":["x",7,{"CreatTime":"t","PayAccount":"ok"}]})"))
            << QStringList{"ok"} << QStringList();
        // An error status shows the no-data tip and clears the rows, even though the answer
        // carries an item.
        QTest::newRow("error status empties the list")
            << kind << listAnswer(kind, {"2030-01-01 00:00:00"}, "0") << QStringList() << QStringList{kNoData};
        QTest::newRow("status 1 as a number empties the list")
            << kind << ScriptedAnswer::json(QByteArray(R"({"status":1,"item":[{"CreatTime":"t"}]})")) << QStringList()
            << QStringList{kNoData};
        QTest::newRow("not JSON empties the list")
            << kind << ScriptedAnswer::raw("<html>status 1</html>") << QStringList() << QStringList{kNoData};
        QTest::newRow("empty body empties the list")
            << kind << ScriptedAnswer::json(QByteArray()) << QStringList() << QStringList{kNoData};
        // A closed connection keeps the two rows already shown and shows the no-server tip
        // instead.
        QTest::newRow("failed request keeps the list")
            << kind << ScriptedAnswer::closeConnection() << kept << QStringList{kNoServer};
        // A 500 response with a body counts as an answer and is treated like a body that is not
        // JSON.
        QTest::newRow("HTTP error with a body: an answer all the same")
            << kind << ScriptedAnswer::raw("Internal error", 500) << QStringList() << QStringList{kNoData};
    }

    void answers()
    {
        QFETCH(Kind, kind);
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, tips);
        QVERIFY(launch());
        // The queued answer serves the first load, and the set answer serves the reload that
        // follows.
        server().queueAnswer(actionOf(kind), listAnswer(kind, kShownTimes));
        server().setAnswer(actionOf(kind), answer);
        RecordListViewController* list = pushLoaded(kind);
        QVERIFY(list != nullptr);
        QCOMPARE(shownNames(list, kind).size(), 2);

        // Starts the reload directly rather than through a drag; pullingDownReloads covers the
        // drag.
        list->startEGOReloading();
        QVERIFY(server().waitForRequestCount(actionOf(kind), 2));
        QTRY_VERIFY(!list->isReloading());
        QCOMPARE(shownNames(list, kind), shown);
        QCOMPARE(this->tips(list), tips);
        QCOMPARE(list->refreshHeaderView()->state(), PullToRefreshHeader::State::Normal);
    }

    void cellsAndHeights_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("height");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("exchange history") << Kind::Exchange << 85
                                          << QStringList{"支付宝兑现20元", "时间：2024-01-02 08:00:00",
                                                         "账号：2024-01-02 08:00:00", "状态：处理中"};
        QTest::newRow("task records") << Kind::Task << 65
                                      << QStringList{"[有米]2024-01-02 08:00:00", "时间：2024-01-02 08:00:00",
                                                     "奖励：80金币"};
    }

    // The layout's cells with their formats; a tap only deselects.
    void cellsAndHeights()
    {
        QFETCH(Kind, kind);
        QFETCH(int, height);
        QFETCH(QStringList, labels);
        QVERIFY(launch());
        server().setAnswer(actionOf(kind), listAnswer(kind, kShownTimes));
        RecordListViewController* list = pushLoaded(kind);
        QVERIFY(list != nullptr);
        TableView* table = list->baseTableView();
        QTRY_COMPARE(table->numberOfRowsInSection(0), 2);
        // Row heights differ per kind: 85 for exchange and 65 for task rows.
        QCOMPARE(table->rectForRowAtIndexPath(IndexPath::forRow(1, 0)).height(), qreal(height));
        auto* cell = qobject_cast<CustomTableCell*>(table->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
        QVERIFY(cell != nullptr);
        QCOMPARE(cell->reuseIdentifier(), QString(kind == Kind::Exchange ? "ExchangeListCell" : "TaskListCell"));
        QStringList texts;
        // Labels that a cell lacks are null and are skipped, so the task cell yields three texts
        // and the exchange cell four.
        for (QLabel* label : {cell->label1.data(), cell->label2.data(), cell->label3.data(), cell->label4.data(),
                              cell->label5.data()}) {
            if (label)
                texts << label->text();
        }
        QCOMPARE(texts, labels);

        const QRectF row = table->rectForRowAtIndexPath(IndexPath::forRow(0, 0));
        // The row's centre is shifted by the scroll offset to turn it into widget coordinates for
        // the click.
        QTest::mouseClick(table, Qt::LeftButton, {}, (row.center() - table->contentOffset()).toPoint());
        // A tap leaves no row selected, pushes no screen and sends no new request.
        QVERIFY(!table->indexPathForSelectedRow().isValid());
        QCOMPARE(userNavigation()->topViewController(), list);
        QCOMPARE(server().requestCount(actionOf(kind)), 1);
    }

    // Pulled down by hand: the header's cycle reloads the list with the server's new answer.
    void pullingDownReloads()
    {
        QVERIFY(launch());
        const Kind kind = Kind::Task;
        server().queueAnswer(actionOf(kind), listAnswer(kind, kShownTimes));
        // The second answer adds 01-03, which must then head the list.
        server().setAnswer(actionOf(kind), listAnswer(kind, {"2024-01-01 08:00:00", "2024-01-03 08:00:00"}));
        RecordListViewController* list = pushLoaded(kind);
        QVERIFY(list != nullptr);
        pullDown(list);
        // The header enters its loading state as soon as the drag is released.
        QCOMPARE(list->refreshHeaderView()->state(), PullToRefreshHeader::State::Loading);
        QVERIFY(server().waitForRequestCount(actionOf(kind), 2));
        QTRY_COMPARE(shownNames(list, kind), (QStringList{"2024-01-03 08:00:00", "2024-01-01 08:00:00"}));
        QCOMPARE(list->refreshHeaderView()->state(), PullToRefreshHeader::State::Normal);
        QCOMPARE(tips(list), QStringList());
    }

    void closedWhileItsRequestRuns_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        // Both answers arrive 400 ms late, so the Back tap lands before either one.
        QTest::newRow("answered") << listAnswer(Kind::Exchange, kShownTimes).withDelay(400);
        QTest::newRow("failing") << ScriptedAnswer::closeConnection().withDelay(400);
    }

    // Back before the answer: the screen and its request go; nothing arrives afterwards.
    void closedWhileItsRequestRuns()
    {
        QFETCH(ScriptedAnswer, answer);
        QVERIFY(launch());
        server().setAnswer(actionOf(Kind::Exchange), answer);
        QPointer<RecordListViewController> list = push(Kind::Exchange);
        QVERIFY(server().waitForRequestCount(actionOf(Kind::Exchange), 1));
        QTest::mouseClick(userNavigation()->navigationBar()->leftButton(), Qt::LeftButton);
        QTRY_VERIFY(list.isNull());
        // Read after the list is gone, so this is the screen now on top of the User tab's stack.
        QWidget* userTab = userNavigation()->topViewController()->view();
        // Past the answer's arrival: nothing may show up anywhere.
        TestWait::quietPeriod(700);
        QCOMPARE(ScreenDriver::tipsOn(userTab), QStringList());
        QCOMPARE(ScreenDriver::tipsOn(m_harness->window()), QStringList());
        // Exactly one request was sent: closing the screen did not send another.
        QCOMPARE(server().requestCount(actionOf(Kind::Exchange)), 1);
        // The tab bar shows again once the list has been popped.
        QVERIFY(!m_stage->tabs()->isTabBarHidden());
    }
};

// Entry point that runs every private slot of this class as a test.
TASKWALL_TEST_MAIN(TestRecordLists)
#include "tst_recordlists.moc"
