// The list cell of the record lists (its two formats, absent values, the unit of the moment),
// the plain cell look and the shared header's marquee, on the real screens.

#include "General/AppCore.h"
#include "General/ResultInfoClass.h"
#include "Platform/UI/SystemFont.h"
#include "Platform/UI/TableView.h"
#include "View/CustomTableCell.h"
#include "View/FilterView.h"
#include "View/SharedListLook.h"
#include "View/TextFlowView.h"
#include "ViewControllers/AdWallViewController.h"
#include "ViewControllers/ExchangeViewController.h"
#include "ViewControllers/MoreViewController.h"
#include "ViewControllers/UserViewController.h"

#include "support/LoopbackAppServer.h"
#include "support/TestMain.h"
#include "support/TestSettings.h"

#include <QJsonObject>

namespace {

// Wall tip applied by the configuration in initTestCase and expected on every marquee; later
// configure calls pass it again so it never changes.
const QString kTip = QStringLiteral("做任务赚积分，积分可兑换话费");

QStringList labelTexts(const CustomTableCell& cell)
{
    QStringList texts;
    for (QLabel* label : {cell.label1.data(), cell.label2.data(), cell.label3.data(), cell.label4.data(),
                          cell.label5.data()})
        texts << (label ? label->text() : QStringLiteral("<none>"));
    return texts;
}

// One empty row of plain cells.
class OneRow : public TableViewDataSource
{
public:
    // One row in every section asked about; its cell comes from plainListCell, the shared look
    // that plainCellLook checks.
    int numberOfRowsInSection(TableView*, int) override { return 1; }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath&) override
    {
        TableViewCell* cell = plainListCell(table);
        // Markup in the text lets plainCellLook check that it is shown literally.
        cell->textLabel()->setText(QStringLiteral("<b>积分墙</b>"));
        return cell;
    }
};

} // namespace

// All cases share one loopback server and one AppCore, built once in initTestCase; the one case
// that changes the configuration puts it back before it ends.
class TestCells : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void cellsFromLayouts();
    void cellFormats_data();
    void cellFormats();
    void noRecordLeavesLabelsEmpty();
    void taskUnitIsTheOneOfTheMoment();

    void marqueeInHeaderPanel();
    void noMarqueeForEmptyTip();
    void tabScreensShowTheTipInTheirHeader();
    void plainCellLook();

private:
    // Applies a first configuration answer carrying these fields, as the launch does.
    void configure(const QJsonObject& fields);

    std::unique_ptr<LoopbackAppServer> m_server;
    std::unique_ptr<AppCore> m_core;
};

void TestCells::initTestCase()
{
    m_server = std::make_unique<LoopbackAppServer>();
    m_core = std::make_unique<AppCore>(TestSettings::forServer(m_server->baseUrl()));
    m_core->setCommonUserInfo(ResultInfoClass::initWithCommon());
    // PointUnit feeds the reward text of task cells; AppWallTip is the marquee text.
    configure({{QStringLiteral("PointUnit"), QStringLiteral("金币")}, {QStringLiteral("AppWallTip"), kTip}});
}

void TestCells::cleanupTestCase()
{
    m_core.reset();
    m_server.reset();
}

void TestCells::configure(const QJsonObject& fields)
{
    // Scripted as the answer to queryAppEnable; queryAdKeyEnable then fetches and applies it and
    // must report success.
    m_server->setAnswer(QStringLiteral("queryAppEnable"),
                        ScriptedAnswer::json(TestSettings::envelope(TestSettings::configurationRecord(fields))));
    QString serverUrl;
    QVERIFY(AppCore::queryAdKeyEnable(&serverUrl));
}

void TestCells::cellsFromLayouts()
{
    // The exchange layout binds four labels and the task layout three; label1 sits in the content
    // view and label3 shows plain text.
    std::unique_ptr<CustomTableCell> exchange(CustomTableCell::customTableViewCellWithNibName(QStringLiteral("ExchangeListCell")));
    QCOMPARE(exchange->reuseIdentifier(), QStringLiteral("ExchangeListCell"));
    QVERIFY(exchange->label1 && exchange->label2 && exchange->label3 && exchange->label4);
    QVERIFY(!exchange->label5);
    QCOMPARE(exchange->label1->parentWidget(), exchange->contentView());
    QCOMPARE(exchange->label3->textFormat(), Qt::PlainText);

    std::unique_ptr<CustomTableCell> task(CustomTableCell::customTableViewCellWithNibName(QStringLiteral("TaskListCell")));
    QCOMPARE(task->reuseIdentifier(), QStringLiteral("TaskListCell"));
    QVERIFY(task->label1 && task->label2 && task->label3);
    QVERIFY(!task->label4);

    // An unknown layout name still yields a cell with that reuse identifier, the default style and
    // no labels.
    std::unique_ptr<CustomTableCell> unknown(CustomTableCell::customTableViewCellWithNibName(QStringLiteral("NoSuchCell")));
    QCOMPARE(unknown->reuseIdentifier(), QStringLiteral("NoSuchCell"));
    QCOMPARE(unknown->cellStyle(), TableViewCell::Style::Default);
    QVERIFY(!unknown->label1);
    unknown->initLabels(); // nothing to empty, nothing breaks
}

void TestCells::cellFormats_data()
{
    QTest::addColumn<bool>("exchange"); // else the task format
    QTest::addColumn<QJsonObject>("item");
    QTest::addColumn<QStringList>("labels");
    // Exchange label1 keeps PayType up to the colon, so "支付宝兑现20元:2000金币" becomes "支付宝兑现20元"; the
    // other labels get prefixes, and label5 exists in neither layout.
    QTest::newRow("exchange, every field")
        << true
        << QJsonObject{{"PayType", "支付宝兑现20元:2000金币"}, {"CreatTime", "2015-03-01 10:00:00"},
                       {"PayAccount", "user@example.com"}, {"PayStatus", "已支付"}}
        << QStringList{"支付宝兑现20元", "时间：2015-03-01 10:00:00", "账号：user@example.com", "状态：已支付", "<none>"};
    // A missing PayType gives an empty label1, while each missing prefixed field prints as
    // "(null)".
    QTest::newRow("exchange, fields the server left out")
        << true << QJsonObject{} << QStringList{"", "时间：(null)", "账号：(null)", "状态：(null)", "<none>"};
    QTest::newRow("exchange, empty fields")
        << true << QJsonObject{{"PayType", ""}, {"CreatTime", ""}, {"PayAccount", ""}, {"PayStatus", ""}}
        << QStringList{"", "时间：", "账号：", "状态：", "<none>"};
    // Markup and %1 pass through unchanged: no rich text and no argument substitution touch the
    // values.
    QTest::newRow("exchange, markup stays text")
        << true << QJsonObject{{"PayType", "<b>x</b>"}, {"PayStatus", "%1 <i>ok</i>"}}
        << QStringList{"<b>x</b>", "时间：(null)", "账号：(null)", "状态：%1 <i>ok</i>", "<none>"};
    // Task label1 is "[AdType]AdName" and label3 appends the configured unit to Point; label4 and
    // label5 are absent.
    QTest::newRow("task, every field")
        << false
        << QJsonObject{{"AdName", "安装应用"}, {"AdType", "有米"}, {"OrderTime", "2015-03-02 08:30:00"}, {"Point", "120"}}
        << QStringList{"[有米]安装应用", "时间：2015-03-02 08:30:00", "奖励：120金币", "<none>", "<none>"};
    QTest::newRow("task, fields the server left out")
        << false << QJsonObject{} << QStringList{"[(null)](null)", "时间：(null)", "奖励：(null)金币", "<none>", "<none>"};
    // A numeric Point is written as its number: 5 gives "奖励：5金币".
    QTest::newRow("task, points as a number")
        << false << QJsonObject{{"AdName", "签到"}, {"AdType", "点入"}, {"Point", 5}}
        << QStringList{"[点入]签到", "时间：(null)", "奖励：5金币", "<none>", "<none>"};
}

void TestCells::cellFormats()
{
    QFETCH(bool, exchange);
    QFETCH(QJsonObject, item);
    QFETCH(QStringList, labels);
    std::unique_ptr<CustomTableCell> cell(
        CustomTableCell::customTableViewCellWithNibName(exchange ? QStringLiteral("ExchangeListCell") : QStringLiteral("TaskListCell")));
    // Cleared first, as a reused cell would be.
    cell->initLabels();
    if (exchange) {
        const ResultInfoClass record = ResultInfoClass::initWithExchangeInfoWithDic(item);
        cell->updateExchangeListWithData(&record);
    } else {
        const ResultInfoClass record = ResultInfoClass::initWithTaskInfoWithDic(item);
        cell->updateTaskListWithData(&record);
    }
    QCOMPARE(labelTexts(*cell), labels);
}

void TestCells::noRecordLeavesLabelsEmpty()
{
    std::unique_ptr<CustomTableCell> cell(CustomTableCell::customTableViewCellWithNibName(QStringLiteral("ExchangeListCell")));
    const ResultInfoClass record = ResultInfoClass::initWithExchangeInfoWithDic({{"PayType", "支付宝兑现1元"}});
    cell->updateExchangeListWithData(&record);
    QCOMPARE(cell->label1->text(), QStringLiteral("支付宝兑现1元"));

    // Reused for a row without a record: emptied, then left alone.
    cell->initLabels();
    // A null record changes nothing, so the labels keep the empty text that initLabels gave them.
    cell->updateExchangeListWithData(nullptr);
    cell->updateTaskListWithData(nullptr);
    QCOMPARE(labelTexts(*cell), (QStringList{"", "", "", "", "<none>"}));
}

void TestCells::taskUnitIsTheOneOfTheMoment()
{
    std::unique_ptr<CustomTableCell> cell(CustomTableCell::customTableViewCellWithNibName(QStringLiteral("TaskListCell")));
    const ResultInfoClass record = ResultInfoClass::initWithTaskInfoWithDic({{"Point", "30"}});
    cell->updateTaskListWithData(&record);
    QCOMPARE(cell->label3->text(), QStringLiteral("奖励：30金币"));

    // The unit is read when the cell is updated, not when it is created: after PointUnit changes,
    // the same record shows the new unit.
    configure({{QStringLiteral("PointUnit"), QStringLiteral("钻石")}, {QStringLiteral("AppWallTip"), kTip}});
    cell->initLabels();
    cell->updateTaskListWithData(&record);
    QCOMPARE(cell->label3->text(), QStringLiteral("奖励：30钻石"));

    // Puts the shared configuration back for the cases that follow.
    configure({{QStringLiteral("PointUnit"), QStringLiteral("金币")}, {QStringLiteral("AppWallTip"), kTip}});
}

void TestCells::marqueeInHeaderPanel()
{
    FilterView panel;
    // For a 300-wide panel the marquee runs from x = -50 to 350, 100 wider than the panel, at y =
    // 40 and 20 high.
    panel.resize(300, 64);
    TextFlowView* marquee = paomaAdLabel(&panel, kTip);
    QVERIFY(marquee);
    QCOMPARE(marquee->parentWidget(), &panel);
    QCOMPARE(marquee->geometry(), QRect(-50, 40, 400, 20));
    QCOMPARE(marquee->text(), kTip);
    QCOMPARE(marquee->textColor(), QColor(85, 85, 85));
    QCOMPARE(marquee->font().pixelSize(), SystemFont::ofSize(13).pixelSize());
    // Measured in the 18-point font it was created with, not in the 13-point one it draws with.
    const QSizeF measured18 = TextFlowView(QRect(0, 0, 10, 10), kTip).textSize();
    QCOMPARE(marquee->textSize(), measured18);
    QVERIFY(!marquee->autoFillBackground());

    // It moves on its own.
    const qreal start = marquee->xOffset();
    // The offset falls below its start with no call from the test, so the marquee scrolls by
    // itself.
    QTRY_VERIFY(marquee->xOffset() < start);
}

void TestCells::noMarqueeForEmptyTip()
{
    FilterView panel;
    panel.resize(320, 64);
    // A null tip and an empty tip both give no marquee and add no child; a null panel also gives
    // null.
    QCOMPARE(paomaAdLabel(&panel, QString()), nullptr);
    QCOMPARE(paomaAdLabel(&panel, QStringLiteral("")), nullptr);
    QVERIFY(panel.findChildren<TextFlowView*>().isEmpty());
    QCOMPARE(paomaAdLabel(nullptr, kTip), nullptr);
}

void TestCells::tabScreensShowTheTipInTheirHeader()
{
    AdWallViewController hub;
    ExchangeViewController exchange;
    UserViewController user;
    MoreViewController more;
    // The hub, Exchange and User screens each have a topFilterView with exactly one marquee
    // showing the tip; the More screen is checked only for having none.
    for (ViewController* screen : {static_cast<ViewController*>(&hub), static_cast<ViewController*>(&exchange),
                                   static_cast<ViewController*>(&user)}) {
        auto* panel = screen->view()->findChild<FilterView*>(QStringLiteral("topFilterView"));
        QVERIFY(panel);
        QVERIFY(panel->label1); // slots bound when the view loaded
        const QList<TextFlowView*> marquees = panel->findChildren<TextFlowView*>();
        QCOMPARE(marquees.size(), 1);
        QCOMPARE(marquees.first()->text(), kTip);
        // The panel as the layout was designed: as wide as the screen.
        QCOMPARE(panel->width(), 320);
        // 320 + 100 = 420 wide, starting at -50, the same rule as in marqueeInHeaderPanel.
        QCOMPARE(marquees.first()->geometry(), QRect(-50, 40, 420, 20));
    }
    QVERIFY(more.view()->findChildren<TextFlowView*>().isEmpty());
}

void TestCells::plainCellLook()
{
    QWidget window;
    window.resize(320, 200);
    TableView table(&window);
    table.resize(320, 200);
    OneRow rows;
    table.setDataSource(&rows);
    window.show();
    // The window is shown and exposed before the cell is requested, so the table has laid out its
    // row.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    TableViewCell* cell = table.cellForRowAtIndexPath(IndexPath::forRow(0, 0));
    QVERIFY(cell);
    QCOMPARE(cell->reuseIdentifier(), QStringLiteral("CellIndent"));
    QCOMPARE(cell->cellStyle(), TableViewCell::Style::Subtitle);
    QCOMPARE(cell->selectionStyle(), TableViewCell::SelectionStyle::Gray);
    QCOMPARE(cell->accessoryType(), TableViewCell::AccessoryType::DisclosureIndicator);
    QCOMPARE(cell->backgroundColor().alpha(), 0);
    QCOMPARE(cell->textLabel()->font().pixelSize(), SystemFont::ofSize(17).pixelSize());
    QCOMPARE(cell->detailTextLabel()->font().pixelSize(), SystemFont::ofSize(13).pixelSize());
    QCOMPARE(cell->textLabel()->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    QCOMPARE(cell->detailTextLabel()->palette().color(QPalette::WindowText), QColor(85, 85, 85));
    QCOMPARE(cell->textLabel()->textFormat(), Qt::PlainText);

    // A reused cell is handed out again with the same look.
    table.reloadData();
    QCOMPARE(table.cellForRowAtIndexPath(IndexPath::forRow(0, 0)), cell);
    QCOMPARE(cell->accessoryType(), TableViewCell::AccessoryType::DisclosureIndicator);
    // Detached before the scope ends: rows is declared after table, so it is destroyed first and
    // the table would otherwise keep a pointer to it.
    table.setDataSource(nullptr);
}

TASKWALL_TEST_MAIN(TestCells)
#include "tst_cells.moc"
