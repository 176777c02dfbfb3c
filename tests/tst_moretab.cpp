// The More tab: its five rows with their pictures, the tip of the row not offered yet, and the
// screens the other rows push (the profile form editable, the contact page on the base URL in
// force at the tap), each without the tab bar.
#include "General/AppCore.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "ViewControllers/AboutViewController.h"
#include "ViewControllers/FeedBackViewController.h"
#include "ViewControllers/HelpInfoViewController.h"
#include "ViewControllers/MoreViewController.h"
#include "ViewControllers/UserInfoViewController.h"
#include "support/AppHarness.h"
#include "support/MoreStage.h"
#include "support/ScreenDriver.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

class TestMoreTab : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AppHarness> m_harness;
    std::unique_ptr<MoreStage> m_stage;

    TableViewCell* cell(int row) const { return m_stage->table()->cellForRowAtIndexPath(IndexPath::forRow(row, 0)); }

    // Taps the row; the screen it pushed, after checking that the tab bar went with the push.
    template <class Screen>
    Screen* open(int row) const
    {
        m_stage->clickRow(row);
        auto* screen = m_stage->top<Screen>();
        if (screen && !m_stage->tabs()->isTabBarHidden())
            return nullptr;
        return screen;
    }

    // Back on the list: the tab bar shows again and no row stays selected.
    bool backToTheList() const
    {
        m_stage->goBack();
        return m_stage->topScreen() == static_cast<ViewController*>(m_stage->more()) &&
               !m_stage->tabs()->isTabBarHidden() && !m_stage->table()->indexPathForSelectedRow().isValid();
    }

private slots:
    void init()
    {
        m_harness = std::make_unique<AppHarness>();
        m_stage = std::make_unique<MoreStage>(*m_harness);
    }

    void cleanup()
    {
        m_stage.reset();
        m_harness.reset();
    }

    void rows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("picture");
        QTest::newRow("account") << 0 << "账号设置" << "昵称、手机号、QQ号、支付宝..." << "more_account.png";
        QTest::newRow("friend") << 1 << "好友推荐" << "" << "more_friend.png";
        QTest::newRow("feedback") << 2 << "意见反馈" << "" << "more_feedback.png";
        QTest::newRow("contact") << 3 << "联系我们" << "" << "more_contact.png";
        QTest::newRow("about") << 4 << "关于我们" << "" << "more_about.png";
    }

    void rows()
    {
        QFETCH(int, row);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, picture);
        QVERIFY(m_stage->launch());
        QCOMPARE(m_stage->tabs()->tabButton(3)->text(), QString("更多"));
        QCOMPARE(m_stage->more()->tabBarItem().imageName, QString("tab4.png"));
        QVERIFY(!imageNamed("tab4.png").isNull());
        QCOMPARE(m_stage->moreNavigation()->navigationBar()->titleText(), QString("更多"));
        QCOMPARE(m_stage->table()->numberOfRowsInSection(0), 5);

        TableViewCell* shown = cell(row);
        QVERIFY(shown != nullptr);
        QCOMPARE(shown->textLabel()->text(), title);
        QCOMPARE(shown->detailTextLabel()->text(), subtitle);
        const QImage expected = imageNamed(picture).toImage();
        QVERIFY(!expected.isNull());
        QCOMPARE(shown->imageView()->pixmap().toImage(), expected);
        QCOMPARE(shown->accessoryType(), TableViewCell::AccessoryType::DisclosureIndicator);
        QCOMPARE(m_stage->table()->rectForRowAtIndexPath(IndexPath::forRow(row, 0)).height(), 50.0);
    }

    void friendRowOnlyShowsATip()
    {
        QVERIFY(m_stage->launch());
        m_stage->clickRow(1);
        QCOMPARE(ScreenDriver::tipsOn(m_stage->more()->view()), QStringList{"此功能正在开发中..."});
        QCOMPARE(m_stage->topScreen(), static_cast<ViewController*>(m_stage->more()));
        QVERIFY(!m_stage->tabs()->isTabBarHidden());
        QVERIFY(!m_stage->table()->indexPathForSelectedRow().isValid());
        QVERIFY(!cell(1)->isSelected());
    }

    // Rows 0, 2 and 4; each tap makes a new screen.
    void rowsPushTheirScreens()
    {
        QVERIFY(m_stage->launch());
        auto* profile = open<UserInfoViewController>(0);
        QVERIFY(profile != nullptr);
        QVERIFY(!profile->isDisableEdit());
        const QList<QLineEdit*> fields = profile->view()->findChildren<QLineEdit*>();
        QVERIFY(!fields.isEmpty());
        for (QLineEdit* field : fields)
            QVERIFY(field->isEnabled() && !field->isReadOnly());
        QVERIFY(backToTheList());

        QPointer<FeedBackViewController> feedback = open<FeedBackViewController>(2);
        QVERIFY(feedback);
        QVERIFY(feedback->isFirstEdit());
        QVERIFY(backToTheList());
        QTRY_VERIFY(feedback.isNull()); // released when popped
        FeedBackViewController* again = open<FeedBackViewController>(2);
        QVERIFY(again != nullptr);
        QCOMPARE(again->view()->findChild<QPlainTextEdit*>("feedTextView")->toPlainText(),
                 QString("聆听每一位用户的宝贵意见！"));
        QVERIFY(backToTheList());

        auto* about = open<AboutViewController>(4);
        QVERIFY(about != nullptr);
        QCOMPARE(m_stage->moreNavigation()->navigationBar()->titleText(), QString("关于"));
        QVERIFY(backToTheList());
    }

    // The contact page is on the base URL in force when the row is tapped: the configured
    // "ServerUrl" when it is a web address, else the default server.
    void contactPageOnTheBaseUrlOfTheTap_data()
    {
        QTest::addColumn<QString>("configured"); // "<server>" stands for the loopback server
        QTest::addColumn<QString>("expected");
        QTest::newRow("configured") << "<server>/site" << "<server>/site/contact.php";
        QTest::newRow("none configured") << "" << "<server>/contact.php";
        QTest::newRow("not a web address") << "ftp://127.0.0.1/site" << "<server>/contact.php";
    }

    void contactPageOnTheBaseUrlOfTheTap()
    {
        QFETCH(QString, configured);
        QFETCH(QString, expected);
        const QString server = m_harness->server().baseUrl();
        configured.replace("<server>", server);
        expected.replace("<server>", server);
        QVERIFY(m_stage->launch(QByteArrayLiteral(R"({"status":"0"})"), {{"ServerUrl", configured}}));

        auto* contact = open<HelpInfoViewController>(3);
        QVERIFY(contact != nullptr);
        QCOMPARE(contact->strTitle(), QString("联系我们"));
        QCOMPARE(contact->strUrl(), expected);
        QCOMPARE(m_stage->moreNavigation()->navigationBar()->titleText(), QString("联系我们"));
        QVERIFY(backToTheList());

        // The base URL changes after the tab was made: the next tap follows it.
        m_harness->app()->commonUserInfo()->setCommon_userServerUrl(server + "/moved");
        contact = open<HelpInfoViewController>(3);
        QVERIFY(contact != nullptr);
        QCOMPARE(contact->strUrl(), server + "/moved/contact.php");
    }
};

TASKWALL_TEST_MAIN(TestMoreTab)
#include "tst_moretab.moc"
