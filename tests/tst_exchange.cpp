// The Exchange tab: options and their points for every kind of scale, the stepper of the first
// row, exchange-all, the coverage test, the header and the list's visibility while offline.
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Stepper.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/TableView.h"
#include "ViewControllers/ExchangeViewController.h"
#include "ViewControllers/PayInfoViewController.h"
#include "support/AppHarness.h"
#include "support/ExchangeStage.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QToolButton>

#include <limits>

namespace {
// The tip expected whenever an option costs more than the balance, or the exchange-all amount
// cannot be paid.
const QString kShortTip = QStringLiteral("亲，余额不足哦，先努力赚钱吧");
// Row titles for 1, 20, 50 and 100 yuan. An option's points are its yuan amount times the scale.
const QStringList kTitles{"支付宝兑现1元", "支付宝兑现20元", "支付宝兑现50元", "支付宝兑现100元"};
// 2147483647, the largest total a 32-bit signed point value can carry.
constexpr std::uint32_t kMaxTotal = std::numeric_limits<std::int32_t>::max();

// Formats each point value the way the detail labels show it, for example 2000 as "2000金币".
QStringList details(const QList<qint64>& points)
{
    QStringList texts;
    for (qint64 p : points)
        texts << QString::number(p) + "金币";
    return texts;
}
} // namespace

class TestExchange : public QObject
{
    Q_OBJECT

private:
    // A fresh harness and stage are built in init for every test function. m_stage is reset first
    // in cleanup because it is constructed from the harness.
    std::unique_ptr<AppHarness> m_harness;
    std::unique_ptr<ExchangeStage> m_stage;

    AppDelegate* app() const { return m_harness->app(); }

    // Launched, online, with this total, on the Exchange tab.
    void showExchange(const QString& scale, std::uint32_t total, bool exchangeAll = true)
    {
        // The stage must launch online with the given scale and exchange-all flag before the
        // balance is set and tab 1 is selected.
        QVERIFY(m_stage->launchOnline(ExchangeStage::configuration(scale, exchangeAll)));
        app()->ledger().setBalance(1, total);
        m_stage->selectTab(1);
        QVERIFY(m_stage->exchange()->view()->isVisible());
    }

    // Returns the accessory of section 0, row 0 as a Stepper. It gives null when the cell is
    // absent or the accessory is something else.
    Stepper* stepper() const
    {
        TableViewCell* cell = m_stage->cell(0, 0);
        return cell ? qobject_cast<Stepper*>(cell->accessoryView()) : nullptr;
    }

    void clickStepper(const char* button)
    {
        Stepper* current = stepper();
        QVERIFY(current != nullptr);
        QTest::mouseClick(current->findChild<QToolButton*>(button), Qt::LeftButton);
        // Runs pending deleteLater deletions, so objects replaced by the click are gone before the
        // next stepper() lookup.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    void init()
    {
        m_harness = std::make_unique<AppHarness>();
        m_stage = std::make_unique<ExchangeStage>(*m_harness);
    }

    void cleanup()
    {
        m_stage.reset();
        m_harness.reset();
    }

    // Titles, points and the header for scales as the configuration leaves them.
    void optionsFollowTheScale_data()
    {
        QTest::addColumn<QString>("scale");
        QTest::addColumn<QList<qint64>>("points");
        QTest::newRow("100") << "100" << QList<qint64>{100, 2000, 5000, 10000};
        // Only the integer part of the scale counts, so 2.5 acts as 2 and gives 2, 40, 100 and
        // 200.
        QTest::newRow("2.5: its integer value") << "2.5" << QList<qint64>{2, 40, 100, 200};
        QTest::newRow("12abc: leading digits") << "12abc" << QList<qint64>{12, 240, 600, 1200};
        // A zero or negative scale from the configuration falls back to 100.
        QTest::newRow("0 becomes 100") << "0" << QList<qint64>{100, 2000, 5000, 10000};
        QTest::newRow("-5 becomes 100") << "-5" << QList<qint64>{100, 2000, 5000, 10000};
        // The scale saturates at 2147483647. The 20-yuan option then costs 42949672940, which
        // needs 64 bits.
        QTest::newRow("huge: saturated scale, 64-bit points")
            << "99999999999" << QList<qint64>{2147483647LL, 42949672940LL, 107374182350LL, 214748364700LL};
    }

    void optionsFollowTheScale()
    {
        QFETCH(QString, scale);
        QFETCH(QList<qint64>, points);
        showExchange(scale, 1250);
        QCOMPARE(m_stage->optionTitles(), kTitles);
        QCOMPARE(m_stage->optionDetails(), details(points));
        QCOMPARE(m_stage->headerLabel()->text(), QString("1250金币"));
        QCOMPARE(m_stage->headerLabel()->textFormat(), Qt::PlainText);
        for (int row = 0; row < 4; ++row) {
            // Every row shows an image, but only row 0 carries an accessory: the stepper.
            QCOMPARE(m_stage->cell(0, row)->imageView()->pixmap().isNull(), false);
            QCOMPARE(m_stage->cell(0, row)->accessoryView() != nullptr, row == 0);
        }
    }

    // A huge scale must not wrap into an affordable option: 20 yuan is 42949672940 points.
    void hugeScaleNeverWraps()
    {
        // Row 1 costs 42949672940, far above the 2147483647 total, so it must show the tip and
        // open no form.
        showExchange("99999999999", kMaxTotal);
        m_stage->clickRow(0, 1);
        QCOMPARE(ExchangeStage::tipsOn(m_stage->exchange()->view()), QStringList{kShortTip});
        QVERIFY(m_stage->form() == nullptr);

        // Row 0 costs exactly 2147483647, matching the total, so the form opens for 1 yuan at that
        // point count.
        PayInfoViewController* form = m_stage->openForm(0, 0);
        QVERIFY(form != nullptr);
        QCOMPARE(form->dataResultInfo()->exchangeInfo_point(), std::int32_t(kMaxTotal));
        QCOMPARE(form->dataResultInfo()->exchangeInfo_money(), 1.0F);
    }

    // A scale no configuration would keep, put in place behind the screen's back.
    void unusualStoredScale_data()
    {
        QTest::addColumn<QString>("scale");
        QTest::addColumn<QList<qint64>>("points");
        QTest::newRow("negative") << "-5" << QList<qint64>{-5, -100, -250, -500};
        QTest::newRow("zero") << "0" << QList<qint64>{0, 0, 0, 0};
        QTest::newRow("no digits") << "abc" << QList<qint64>{0, 0, 0, 0};
    }

    void unusualStoredScale()
    {
        QFETCH(QString, scale);
        QFETCH(QList<qint64>, points);
        QVERIFY(m_stage->launchOnline(ExchangeStage::configuration("100")));
        // Setting the stored scale after launch skips the fallback to 100 that a configuration
        // scale would get.
        app()->setStrPointScaleForTesting(scale);
        // A new screen is built after the scale change and placed in the second tab, so it reads
        // the stored value. It is kept to count its tips.
        auto* screen = new ExchangeViewController;
        auto* navigation = new NavigationController(screen);
        m_stage->tabs()->setViewControllers({new NavigationController(new ExchangeViewController), navigation});
        app()->ledger().setBalance(1, 5000);
        m_stage->selectTab(1);
        QCOMPARE(m_stage->optionDetails(), details(points));
        // Nothing is paid out for no points or for negative ones.
        for (int row = 0; row < 4; ++row) {
            m_stage->clickRow(0, row);
            QVERIFY(m_stage->form() == nullptr);
        }
        // Each of the four clicks leaves one tip on the screen.
        QCOMPARE(ExchangeStage::tipsOn(screen->view()).size(), 4);
    }

    void stepperSetsTheFirstOption()
    {
        showExchange("100", 100000);
        // The stepper starts at 1, its minimum, so decrement is disabled and clicking it changes
        // nothing.
        QCOMPARE(stepper()->value(), 1.0);
        QVERIFY(!stepper()->findChild<QToolButton*>("stepperDecrement")->isEnabled());
        clickStepper("stepperDecrement"); // at the minimum: nothing
        QCOMPARE(m_stage->optionTitles().first(), QString("支付宝兑现1元"));

        // Four increments take the first option to 5 yuan at 500 points. The other three rows keep
        // their fixed amounts.
        for (int i = 0; i < 4; ++i)
            clickStepper("stepperIncrement");
        QCOMPARE(stepper()->value(), 5.0);
        QCOMPARE(m_stage->optionTitles(), (QStringList{"支付宝兑现5元", kTitles[1], kTitles[2], kTitles[3]}));
        QCOMPARE(m_stage->optionDetails(), details({500, 2000, 5000, 10000}));

        // Leaving and re-entering the tab keeps the amount.
        m_stage->selectTab(0);
        m_stage->selectTab(1);
        QCOMPARE(stepper()->value(), 5.0);

        PayInfoViewController* form = m_stage->openForm(0, 0);
        QVERIFY(form != nullptr);
        QCOMPARE(form->dataResultInfo()->exchangeInfo_title(), QString("支付宝兑现5元"));
        QCOMPARE(form->dataResultInfo()->exchangeInfo_money(), 5.0F);
        QCOMPARE(form->dataResultInfo()->exchangeInfo_point(), 500);
        // Popping the form returns to the list for the next steps.
        m_stage->exchangeNavigation()->popViewControllerAnimated(false);

        // One hundred increments stop at 99, where increment is disabled. One decrement then gives
        // 98 yuan at 9800 points.
        for (int i = 0; i < 100; ++i)
            clickStepper("stepperIncrement");
        QCOMPARE(stepper()->value(), 99.0);
        QVERIFY(!stepper()->findChild<QToolButton*>("stepperIncrement")->isEnabled());
        QCOMPARE(m_stage->optionTitles().first(), QString("支付宝兑现99元"));
        QCOMPARE(m_stage->optionDetails().first(), QString("9900金币"));
        clickStepper("stepperDecrement");
        QCOMPARE(m_stage->optionDetails().first(), QString("9800金币"));
    }

    void coverage_data()
    {
        QTest::addColumn<std::uint32_t>("total");
        QTest::addColumn<bool>("opens");
        // At scale 100 the 20-yuan row costs 2000, so 1999 falls one point short.
        QTest::newRow("one point short") << std::uint32_t(1999) << false;
        QTest::newRow("exactly covered") << std::uint32_t(2000) << true;
    }

    void coverage()
    {
        QFETCH(std::uint32_t, total);
        QFETCH(bool, opens);
        showExchange("100", total);
        PayInfoViewController* form = m_stage->openForm(0, 1);
        QCOMPARE(form != nullptr, opens);
        if (!opens) {
            QCOMPARE(ExchangeStage::tipsOn(m_stage->exchange()->view()), QStringList{kShortTip});
            // A refusal leaves the tab bar visible, while an opened form hides it.
            QVERIFY(!m_stage->tabs()->isTabBarHidden());
            return;
        }
        QCOMPARE(form->dataResultInfo()->exchangeInfo_title(), QString("支付宝兑现20元"));
        QCOMPARE(form->dataResultInfo()->exchangeInfo_money(), 20.0F);
        QCOMPARE(form->dataResultInfo()->exchangeInfo_point(), 2000);
        QCOMPARE(m_stage->exchangeNavigation()->navigationBar()->titleText(), QString("支付宝兑现20元"));
        QVERIFY(m_stage->tabs()->isTabBarHidden());
        QVERIFY(ExchangeStage::tipsOn(m_stage->exchange()->view()).isEmpty());
    }

    // The whole total divided by the scale's decimal value, in single precision.
    void exchangeAll_data()
    {
        QTest::addColumn<QString>("scale");
        QTest::addColumn<std::uint32_t>("total");
        QTest::addColumn<QString>("title"); // empty: refused with the tip
        QTest::addColumn<float>("money");
        // 1234 points at scale 100 give 12.34 yuan.
        QTest::newRow("12.34") << "100" << 1234u << "支付宝兑现12.34元" << 12.34F;
        QTest::newRow("one point") << "100" << 1u << "支付宝兑现0.01元" << 0.01F;
        // 1000 divided by the decimal scale 2.5 gives 400, while the option rows use the integer
        // 2.
        QTest::newRow("decimal scale") << "2.5" << 1000u << "支付宝兑现400.00元" << 400.0F;
        // Only the leading digits count, so scale 12 gives 120 / 12 = 10.
        QTest::newRow("scale with letters") << "12abc" << 120u << "支付宝兑现10.00元" << 10.0F;
        // A float cannot hold 16777217, which rounds to 16777216, giving 167772.16.
        QTest::newRow("single precision") << "100" << 16777217u << "支付宝兑现167772.16元" << 167772.16F;
        // 2147483647 rounds to 2147483648 in single precision.
        QTest::newRow("largest total") << "1" << kMaxTotal << "支付宝兑现2147483648.00元" << 2147483648.0F;
        QTest::newRow("zero total") << "100" << 0u << "" << 0.0F;
        // 1 / 200 = 0.005, which shows as 0.00 and is refused.
        QTest::newRow("rounds to 0.00") << "200" << 1u << "" << 0.0F;
        QTest::newRow("huge scale") << "99999999999" << 1000u << "" << 0.0F;
        // Both rows expect the scale's decimal value, beyond the double or float range
        // respectively, to lead to a refusal with the tip.
        QTest::newRow("scale beyond any number") << "1e400" << 1000u << "" << 0.0F;
        QTest::newRow("scale beyond single precision") << "1e39" << 1000u << "" << 0.0F;
    }

    void exchangeAll()
    {
        QFETCH(QString, scale);
        QFETCH(std::uint32_t, total);
        QFETCH(QString, title);
        QFETCH(float, money);
        showExchange(scale, total);
        QCOMPARE(m_stage->cell(1, 0)->textLabel()->text(), QString("兑换全部"));
        PayInfoViewController* form = m_stage->openForm(1, 0);
        if (title.isEmpty()) {
            QVERIFY(form == nullptr);
            QCOMPARE(ExchangeStage::tipsOn(m_stage->exchange()->view()), QStringList{kShortTip});
            return;
        }
        QVERIFY(form != nullptr);
        QCOMPARE(form->dataResultInfo()->exchangeInfo_title(), title);
        QCOMPARE(form->dataResultInfo()->exchangeInfo_money(), money);
        // The form carries the whole total as its point count.
        QCOMPARE(form->dataResultInfo()->exchangeInfo_point(), std::int32_t(total));
    }

    void exchangeAllFlagOff()
    {
        showExchange("100", 5000, false);
        // With exchange-all off, only the section of four options remains.
        QCOMPARE(m_stage->table()->numberOfSections(), 1);
        QCOMPARE(m_stage->table()->numberOfRowsInSection(0), 4);
    }

    // Offline the list is hidden and the header says so; the login shows the list at once and
    // the header the next time the tab comes on screen.
    void offlineUntilTheLogin()
    {
        m_harness->answerConfiguration(ExchangeStage::configuration("100"));
        // The login never answers, so the app stays offline with the list hidden.
        m_harness->answerLogin(ScriptedAnswer::neverAnswer());
        m_harness->launch();
        app()->ledger().setBalance(1, 777);
        m_stage->selectTab(1);
        QVERIFY(!m_stage->table()->isVisible());
        QCOMPARE(m_stage->headerLabel()->text(), QString("查询失败"));

        m_harness->answerLogin(ExchangeStage::loginAnswer());
        // Both of these are answered, so the login sequence started below can run to the end.
        m_harness->server().setAnswer("uploadDeviceInfo", ScriptedAnswer::json(QByteArray(R"({"status":"1"})")));
        m_harness->server().setAnswer("queryAppVersionInfo", ScriptedAnswer::json(QByteArray(R"({"status":"1"})")));
        app()->startAsynchronousQueryPersonInfo(false);
        // The list appears as soon as the login completes, but the header keeps its failure text
        // until the tab is shown again.
        QTRY_VERIFY(m_stage->table()->isVisible());
        QCOMPARE(m_stage->headerLabel()->text(), QString("查询失败"));

        // The reload leaves the stepper on row 0 only, and the exchange-all row bare.
        for (int row = 1; row < 4; ++row)
            QVERIFY(m_stage->cell(0, row)->accessoryView() == nullptr);
        QVERIFY(stepper() != nullptr);
        TableViewCell* all = m_stage->cell(1, 0);
        QVERIFY(all->accessoryView() == nullptr);
        QCOMPARE(all->detailTextLabel()->text(), QString());
        QCOMPARE(all->accessoryType(), TableViewCell::AccessoryType::DisclosureIndicator);

        m_stage->selectTab(0);
        m_stage->selectTab(1);
        // Re-entering the tab refreshes the header with the balance set earlier.
        QCOMPARE(m_stage->headerLabel()->text(), QString("777金币"));
    }
};

TASKWALL_TEST_MAIN(TestExchange)
#include "tst_exchange.moc"
