/*
 * Drives the built application through its main screens against the demo server and saves a
 * picture of the window at each stop. run() launches the harness and chains five stages with &&,
 * so the first stage that fails ends the walk, usually with its step left in m_error. Each stage
 * acts through the drivers that share the one harness (m_stage, m_hub, m_more) and ScreenDriver,
 * then waits with waitFor for the screen it expects before calling snap. The stages depend on
 * their order: registration must log the user in before the tabs are used, and the wall's credit
 * comes before the points are checked.
 */
#include "ScreenWalk.h"

#include "General/AppCore.h"
#include "General/AppSettings.h"
#include "Platform/OfferWall/OfferWallView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Window.h"
#include "ViewControllers/AboutViewController.h"
#include "ViewControllers/BaseListViewController.h"
#include "ViewControllers/FeedBackViewController.h"
#include "ViewControllers/PayInfoViewController.h"
#include "support/ScreenDriver.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Every waitFor gives its state up to ten seconds before the step counts as failed.
constexpr int kStepTimeoutMs = 10000;
// Tab indexes passed to ExchangeStage::selectTab and ExchangeStage::navigation.
constexpr int kTaskTab = 0;
constexpr int kExchangeTab = 1;
constexpr int kUserTab = 2;
constexpr int kMoreTab = 3;

// A null parent gives null instead of a crash; findChild also searches grandchildren.
QPushButton* button(QWidget* parent, const QString& name)
{
    return parent ? parent->findChild<QPushButton*>(name) : nullptr;
}

// A list pushed on a navigation controller, once its first load has ended and its refresh header
// has slid back out of sight.
bool listLoaded(NavigationController* navigation)
{
    // A list only counts as loaded with some content, so an empty answer from the server times the
    // step out.
    auto* list = qobject_cast<BaseListViewController*>(navigation->topViewController());
    return list && list->view()->isVisible() && !list->isReloading() && !list->contentArray().isEmpty() &&
           list->baseTableView()->contentOffset().y() >= 0;
}

} // namespace

ScreenWalk::ScreenWalk(const QString& baseUrl, const QDir& output)
    : m_output(output)
{
    // The program as built, against the demo server.
    m_harness.settings() = AppSettings::fromBuild();
    // Only the server URL is replaced, so every other setting stays as built.
    m_harness.settings().defaultServerUrl = baseUrl;
}

bool ScreenWalk::run()
{
    m_harness.launch();
    m_harness.window()->show();
    // The stages run in order and && skips the rest after the first false.
    return loginAndRegister() && wallAndTaskTab() && exchangeAndCashOut() && userTabAndRecords() && moreTabScreens();
}

bool ScreenWalk::waitFor(const std::function<bool()>& state, const QString& step)
{
    // qWaitFor keeps processing events while polling, so the application goes on working during
    // the wait.
    if (QTest::qWaitFor(state, kStepTimeoutMs))
        return true;
    m_error = step;
    return false;
}

bool ScreenWalk::snap(const QString& name)
{
    Window* window = m_harness.window();
    // Tips are short-lived; a picture shows the screen itself.
    if (!waitFor([window] { return ScreenDriver::tipsOn(window).isEmpty(); }, name + ": tips gone"))
        return false;
    QTest::qWait(100); // let a push or a tab change finish painting
    const QString path = m_output.filePath(name + QStringLiteral(".png"));
    // The file format follows the .png suffix; a failed save names the path in the error.
    if (window->grab().save(path))
        return true;
    m_error = QStringLiteral("cannot write ") + path;
    return false;
}

ViewController* ScreenWalk::presented() const
{
    return m_harness.window()->rootViewController()->presentedViewController();
}

void ScreenWalk::back(NavigationController* navigation)
{
    QTest::mouseClick(navigation->navigationBar()->leftButton(), Qt::LeftButton);
}

bool ScreenWalk::loginAndRegister()
{
    // After launch, the login screen is expected as a modal on the root view controller.
    if (!waitFor([this] { return presented() != nullptr; }, QStringLiteral("the login screen")))
        return false;
    auto* modal = qobject_cast<NavigationController*>(presented());
    if (!modal) {
        m_error = QStringLiteral("the login screen is not in a navigation controller");
        return false;
    }
    ViewController* login = modal->topViewController();
    // The name is typed before the picture so that the login screen shows a filled field.
    ScreenDriver::typeInto(ScreenDriver::rowField(login, "nameView"), QStringLiteral("demo"));
    if (!snap(QStringLiteral("login")))
        return false;

    QTest::mouseClick(button(modal->navigationBar(), QStringLiteral("registerBarButton")), Qt::LeftButton);
    // The top view controller changing away from login means the registration screen was pushed.
    if (!waitFor([modal, login] { return modal->topViewController() != login; }, QStringLiteral("the registration screen")))
        return false;
    ViewController* registration = modal->topViewController();
    ScreenDriver::typeInto(ScreenDriver::rowField(registration, "nameView"), QStringLiteral("demo"));
    ScreenDriver::typeInto(ScreenDriver::rowField(registration, "pwdView"), QStringLiteral("secret"));
    ScreenDriver::typeInto(ScreenDriver::rowField(registration, "pwd2View"), QStringLiteral("secret"));
    QTest::mouseClick(button(registration->view(), QStringLiteral("registBtn")), Qt::LeftButton);
    // Registering must both log the user in and dismiss the modal before the tabs can be used.
    return waitFor([this] { return AppCore::isUserOnline() && presented() == nullptr; },
                   QStringLiteral("the registration to log in"));
}

bool ScreenWalk::wallAndTaskTab()
{
    m_stage.selectTab(kTaskTab);
    // Waits until the hub has a row for network 7, the wall this walk opens.
    if (!waitFor([this] { return m_hub.rowOfNetwork(7) >= 0; }, QStringLiteral("the hub's rows")))
        return false;
    m_hub.cellAt(m_hub.rowOfNetwork(7)); // scrolled into view, and given time to settle before the tap
    QTest::qWait(300);
    m_hub.tapNetwork(7);
    if (!waitFor([this] { return m_hub.visibleWall() != nullptr; }, QStringLiteral("a wall")))
        return false;
    OfferWallView* wall = m_hub.visibleWall();
    // The status text is kept so that any change in it marks the offer's credit.
    const QString before = wall->statusText();
    QTest::mouseClick(button(wall, QStringLiteral("offerWallCompleteButton1")), Qt::LeftButton);
    if (!waitFor([wall, before] { return wall->statusText() != before; }, QStringLiteral("the offer's credit")) ||
        !snap(QStringLiteral("wall")))
        return false;
    QTest::mouseClick(button(wall, QStringLiteral("offerWallCloseButton")), Qt::LeftButton);
    if (!waitFor([this] { return m_hub.visibleWall() == nullptr; }, QStringLiteral("the wall to close")))
        return false;
    // The points are queried explicitly, and the step waits until they reach at least 100.
    m_harness.app()->startAsynchronousQueryPointInfo();
    return waitFor([] { return AppCore::currentUserPoint() >= 100; }, QStringLiteral("the points")) &&
           snap(QStringLiteral("task"));
}

bool ScreenWalk::exchangeAndCashOut()
{
    m_stage.selectTab(kExchangeTab);
    if (!snap(QStringLiteral("exchange")))
        return false;
    // The form opened from the first row of the first section; null means it never appeared.
    PayInfoViewController* form = m_stage.openForm(0, 0);
    if (!form) {
        m_error = QStringLiteral("the cash-out form");
        return false;
    }
    ScreenDriver::typeInto(ExchangeStage::field(form, "accountTextField"), QStringLiteral("demo@alipay.cn"));
    ScreenDriver::typeInto(ExchangeStage::field(form, "accountTextField2"), QStringLiteral("demo@alipay.cn"));
    ScreenDriver::typeInto(ExchangeStage::field(form, "nameTextField"), QStringLiteral("张三"));
    if (!snap(QStringLiteral("cashout")))
        return false;
    QTest::mouseClick(ExchangeStage::submitButton(form), Qt::LeftButton);
    // The success tip is checked on the form before it leaves; snap is not called here.
    if (!waitFor([form] { return ScreenDriver::tipsOn(form->view()).contains(QStringLiteral("兑换成功")); },
                 QStringLiteral("the cash-out")))
        return false;
    // Returning to the exchange list leaves that tab at its root.
    back(m_stage.exchangeNavigation());
    return true;
}

bool ScreenWalk::userTabAndRecords()
{
    m_stage.selectTab(kUserTab);
    NavigationController* navigation = m_stage.navigation(kUserTab);
    auto* user = qobject_cast<BaseListViewController*>(navigation->rootViewController());
    if (!user || !snap(QStringLiteral("user")))
        return false;
    const struct {
        int row;
        const char* name;
    } lists[] = {{2, "tasks"}, {0, "history"}};
    for (const auto& list : lists) {
        ScreenDriver::clickRow(user->baseTableView(), IndexPath::forRow(list.row, 0));
        if (!waitFor([navigation] { return listLoaded(navigation); }, QString::fromLatin1(list.name)) ||
            !snap(QString::fromLatin1(list.name)))
            return false;
        back(navigation);
        // The next row is only clicked once the User list is on top again.
        if (!waitFor([navigation, user] { return navigation->topViewController() == user; },
                     QStringLiteral("back to the User tab")))
            return false;
    }
    return true;
}

bool ScreenWalk::moreTabScreens()
{
    m_stage.selectTab(kMoreTab);
    if (!snap(QStringLiteral("more")))
        return false;
    NavigationController* navigation = m_more.moreNavigation();
    ViewController* more = navigation->rootViewController();

    // top<T>() gives null when the top screen is not of that type, which stops the walk here.
    m_more.clickRow(2);
    auto* feedback = m_more.top<FeedBackViewController>();
    if (!feedback) {
        m_error = QStringLiteral("the feedback form");
        return false;
    }
    ScreenDriver::typeInto(feedback->view()->findChild<QPlainTextEdit*>("feedTextView"),
                        QStringLiteral("希望多一些问卷类任务。"));
    ScreenDriver::typeInto(feedback->view()->findChild<QLineEdit*>("phoneTextField"), QStringLiteral("13800000000"));
    if (!snap(QStringLiteral("feedback")))
        return false;
    // The walk goes back to the More root before clicking row 4, so the click reaches the More
    // list.
    m_more.goBack();
    if (!waitFor([navigation, more] { return navigation->topViewController() == more; },
                 QStringLiteral("back to the More tab")))
        return false;

    // Row 4 of the More list should open the About screen, the last picture of the walk.
    m_more.clickRow(4);
    if (!m_more.top<AboutViewController>()) {
        m_error = QStringLiteral("the About screen");
        return false;
    }
    return snap(QStringLiteral("about"));
}
