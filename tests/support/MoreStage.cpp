#include "support/MoreStage.h"

#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Window.h"
#include "ViewControllers/MoreViewController.h"

#include <QPushButton>
#include <QToolButton>
#include <QTest>

namespace {
constexpr int kMoreTab = 3;
}

bool MoreStage::launch(const QByteArray& versionAfterLogin, const QJsonObject& configuration)
{
    QJsonObject record{{"isUseServer", "1"}, {"isUnKeepPoint", "1"}};
    for (auto it = configuration.begin(); it != configuration.end(); ++it)
        record.insert(it.key(), it.value());
    m_harness.answerConfiguration(record);
    m_harness.answerLogin(ScriptedAnswer::json(QByteArray(R"({"status":"1","UserId":"7"})")));
    m_harness.server().setAnswer("uploadDeviceInfo", ScriptedAnswer::json(QByteArray(R"({"status":"1"})")));
    m_harness.server().setAnswer("queryAppVersionInfo", ScriptedAnswer::json(versionAfterLogin));
    m_harness.launch();
    if (!m_harness.server().waitForRequestCount("queryAppVersionInfo", 1) || !tabs())
        return false;
    selectTab(kMoreTab);
    return more() != nullptr && moreNavigation()->topViewController() == more();
}

TabBarController* MoreStage::tabs() const
{
    return m_harness.window() ? qobject_cast<TabBarController*>(m_harness.window()->rootViewController()) : nullptr;
}

NavigationController* MoreStage::moreNavigation() const
{
    TabBarController* bar = tabs();
    return bar ? qobject_cast<NavigationController*>(bar->viewControllers().value(kMoreTab)) : nullptr;
}

MoreViewController* MoreStage::more() const
{
    NavigationController* navigation = moreNavigation();
    return navigation ? qobject_cast<MoreViewController*>(navigation->rootViewController()) : nullptr;
}

TableView* MoreStage::table() const
{
    return more()->view()->findChild<TableView*>("baseTableView");
}

ViewController* MoreStage::topScreen() const
{
    NavigationController* navigation = moreNavigation();
    return navigation ? navigation->topViewController() : nullptr;
}

void MoreStage::selectTab(int index) const
{
    QTest::mouseClick(tabs()->tabButton(index), Qt::LeftButton);
}

void MoreStage::clickRow(int row) const
{
    TableView* view = table();
    const QRectF rect = view->rectForRowAtIndexPath(IndexPath::forRow(row, 0));
    const QPointF spot(rect.left() + 80, rect.center().y());
    QTest::mouseClick(view, Qt::LeftButton, {}, (spot - view->contentOffset()).toPoint());
}

void MoreStage::push(ViewController* screen) const
{
    screen->setHidesBottomBarWhenPushed(true);
    moreNavigation()->pushViewController(screen, true);
}

void MoreStage::goBack() const
{
    QTest::mouseClick(moreNavigation()->navigationBar()->leftButton(), Qt::LeftButton);
}

void MoreStage::clickRightBarButton() const
{
    QTest::mouseClick(moreNavigation()->navigationBar()->rightButton(), Qt::LeftButton);
}
