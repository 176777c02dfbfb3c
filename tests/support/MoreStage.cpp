/*
 * Drives the More tab of the application started by the harness. launch scripts the configuration,
 * login and post-login answers, starts the app, waits for the version query, and selects the tab.
 * The accessors then reach that tab's navigation stack and root screen, and the click helpers send
 * real mouse clicks to its rows and bar buttons.
 */
#include "support/MoreStage.h"

#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "ViewControllers/MoreViewController.h"
#include "support/HubDriver.h"
#include "support/ScreenDriver.h"

#include <QPushButton>
#include <QTest>

namespace {
constexpr int kMoreTab = 3;
}

bool MoreStage::launch(const QByteArray& versionAfterLogin, const QJsonObject& configuration)
{
    // The caller's configuration is merged last, so its keys override the two user-system keys.
    m_harness.answerConfiguration(HubConfig::merged({{{"isUseServer", "1"}, {"isUnKeepPoint", "1"}}, configuration}));
    m_harness.answerLogin(ScriptedAnswer::json(QByteArray(R"({"status":"1","UserId":"7"})")));
    m_harness.answerAfterLogin(ScriptedAnswer::json(versionAfterLogin));
    m_harness.launch();
    // The version query shows that the automatic login and its follow-up have run. Only after it
    // is the tab bar expected to exist.
    if (!m_harness.server().waitForRequestCount("queryAppVersionInfo", 1) || !tabs())
        return false;
    selectTab(kMoreTab);
    return more() != nullptr && moreNavigation()->topViewController() == more();
}

NavigationController* MoreStage::moreNavigation() const
{
    return navigation(kMoreTab);
}

MoreViewController* MoreStage::more() const
{
    NavigationController* navigation = moreNavigation();
    return navigation ? qobject_cast<MoreViewController*>(navigation->rootViewController()) : nullptr;
}

TableView* MoreStage::table() const
{
    // more() is dereferenced unchecked, so this needs a successful launch first.
    return more()->view()->findChild<TableView*>("baseTableView");
}

ViewController* MoreStage::topScreen() const
{
    NavigationController* navigation = moreNavigation();
    return navigation ? navigation->topViewController() : nullptr;
}

void MoreStage::clickRow(int row) const
{
    ScreenDriver::clickRow(table(), IndexPath::forRow(row, 0));
}

void MoreStage::push(ViewController* screen) const
{
    TabStage::push(kMoreTab, screen);
}

void MoreStage::goBack() const
{
    QTest::mouseClick(moreNavigation()->navigationBar()->leftButton(), Qt::LeftButton);
}

void MoreStage::clickRightBarButton() const
{
    QTest::mouseClick(moreNavigation()->navigationBar()->rightButton(), Qt::LeftButton);
}
