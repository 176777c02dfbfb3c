/*
 * Reads and drives the ad wall hub of a harness's application as a user would. Rows are scrolled
 * into view before their cell is read or clicked, networks are mapped to rows through their
 * localized names, and clicks reach the window as mouse events. Most accessors return null, empty
 * text, 0 or -1 when the app, hub, table or cell is absent. prepareHubTestProcess repeats the
 * AppHarness constructor's process setup and also resets the offer walls. HubConfig builds
 * configuration records from the network table's key names.
 */
#include "support/HubDriver.h"

#include "General/DeviceIntegrity.h"
#include "General/Localized.h"
#include "General/NetworkTable.h"
#include "Platform/OfferWall/OfferWallTesting.h"
#include "Platform/OfferWall/OfferWallView.h"
#include "Platform/System/DeviceFacts.h"
#include "Platform/System/PushRegistry.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Window.h"
#include "ViewControllers/AdWallViewController.h"
#include "support/AppHarness.h"
#include "support/TestEnvironment.h"

#include <QLabel>
#include <QTest>

#include <algorithm>

AdWallViewController* HubDriver::hub() const
{
    return m_harness.app() ? m_harness.app()->adVC() : nullptr;
}

TableView* HubDriver::table() const
{
    return hub() ? hub()->baseTableView() : nullptr;
}

QString HubDriver::headerText() const
{
    const QLabel* label = hub() ? hub()->view()->findChild<QLabel*>(QStringLiteral("label1")) : nullptr;
    return label ? label->text() : QString();
}

int HubDriver::rowCount() const
{
    return table() ? table()->numberOfRowsInSection(0) : 0;
}

TableViewCell* HubDriver::cellAt(int row) const
{
    TableView* list = table();
    if (!list)
        return nullptr;
    const IndexPath path = IndexPath::forRow(row, 0);
    // Puts the row's top at the top of the frame, clamped to the last offset that still fills the
    // frame. For example, with content 1000 high in a 400 frame the offset is capped at 600, so a
    // row starting at 900 is shown at offset 600.
    const qreal lastOffset = std::max<qreal>(0, list->contentSize().height() - list->frameHeight());
    list->setContentOffset(QPointF(0, std::clamp<qreal>(list->rectForRowAtIndexPath(path).top(), 0, lastOffset)));
    return list->cellForRowAtIndexPath(path);
}

QStringList HubDriver::titles() const
{
    QStringList texts;
    // cellAt scrolls once per row, so reading the list walks the table down and leaves it at the
    // last row's offset.
    for (int row = 0; row < rowCount(); ++row) {
        const TableViewCell* cell = cellAt(row);
        texts.append(cell ? cell->findChild<QLabel*>(QStringLiteral("cellTextLabel"))->text() : QString());
    }
    return texts;
}

QStringList HubDriver::details() const
{
    QStringList texts;
    for (int row = 0; row < rowCount(); ++row) {
        TableViewCell* cell = cellAt(row);
        texts.append(cell ? cell->detailTextLabel()->text() : QString());
    }
    return texts;
}

int HubDriver::rowOf(const QString& title) const
{
    // indexOf gives -1 when no row has the title; with duplicate titles the first row wins.
    return static_cast<int>(titles().indexOf(title));
}

int HubDriver::rowOfNetwork(int network) const
{
    const NetworkInfo* info = NetworkTable::byIndex(network);
    // Relies on the hub showing the network's localized name as the row title; gives -1 for an
    // unknown network index.
    return info ? rowOf(localized(info->name)) : -1;
}

QString HubDriver::detailOfNetwork(int network) const
{
    const int row = rowOfNetwork(network);
    TableViewCell* cell = row >= 0 ? cellAt(row) : nullptr;
    return cell ? cell->detailTextLabel()->text() : QString();
}

void HubDriver::tapRow(int row) const
{
    TableViewCell* cell = cellAt(row);
    Window* window = m_harness.window();
    if (!cell || !window)
        return;
    // Clicks the cell's centre, mapped into window coordinates, through the window's native
    // handle, so the click takes the same event path as a user's; nothing happens when no cell or
    // window is found.
    const QPoint centre = cell->mapTo(window, cell->rect().center());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, centre);
}

void HubDriver::tapNetwork(int network) const
{
    tapRow(rowOfNetwork(network));
}

OfferWallView* HubDriver::visibleWall() const
{
    Window* window = m_harness.window();
    if (!window)
        return nullptr;
    const QList<OfferWallView*> walls = window->findChildren<OfferWallView*>();
    // Returns the first visible wall in child order, skipping hidden walls still in the window.
    for (OfferWallView* wall : walls) {
        if (wall->isVisible())
            return wall;
    }
    return nullptr;
}

void prepareHubTestProcess()
{
    TestEnvironment::freshXdgFolders();
    DeviceFacts::resetForTesting();
    DeviceIntegrity::setVerdictForTesting(false);
    PushRegistry::shared()->setFailsRegistration(true);
    Application::sharedApplication()->setApplicationStateForTesting(Application::State::Active);
    // Beyond the AppHarness constructor's steps, the offer wall state is also reset.
    OfferWallTesting::resetAll();
}

namespace HubConfig {

QJsonObject key(int network, const QString& key)
{
    const NetworkInfo* info = NetworkTable::byIndex(network);
    // Gives an empty record for an unknown network index, so merging it adds nothing.
    return info ? QJsonObject{{info->keyFor("Key"), key}} : QJsonObject{};
}

QJsonObject onlyEnabled(const QList<int>& networks)
{
    QJsonObject record;
    for (const NetworkInfo& network : NetworkTable::all()) {
        // Every network not listed gets its Disable key set to "1"; listed networks get no Disable
        // key at all, not "0".
        if (!networks.contains(network.index))
            record.insert(network.keyFor("Disable"), QStringLiteral("1"));
    }
    return record;
}

QJsonObject merged(const QList<QJsonObject>& records)
{
    QJsonObject result;
    for (const QJsonObject& record : records) {
        // Later records overwrite earlier ones on the same key; merging {A:1} and then {A:2} gives
        // {A:2}.
        for (auto it = record.begin(); it != record.end(); ++it)
            result.insert(it.key(), it.value());
    }
    return result;
}

} // namespace HubConfig
