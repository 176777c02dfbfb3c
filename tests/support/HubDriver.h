#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

class AdWallViewController;
class AlertView;
class AppHarness;
class OfferWallView;
class TableView;
class TableViewCell;

// Uses the hub screen of a launched application as a user does: reads its header and rows,
// taps rows, and finds the walls and alerts that appear.
class HubDriver
{
public:
    explicit HubDriver(AppHarness& harness)
        : m_harness(harness)
    {
    }

    AdWallViewController* hub() const;
    TableView* table() const;
    QString headerText() const;

    int rowCount() const;
    // The cell of a row, scrolled into view first.
    TableViewCell* cellAt(int row) const;
    QStringList titles() const;
    QStringList details() const;
    // The first row with this title, -1 when none has it.
    int rowOf(const QString& title) const;
    // The row of a network listed under its built-in name.
    int rowOfNetwork(int network) const;
    QString detailOfNetwork(int network) const;
    // A click on the middle of the row.
    void tapRow(int row) const;
    void tapNetwork(int network) const;

    // A wall on screen, null when none is.
    OfferWallView* visibleWall() const;

private:
    AppHarness& m_harness;
};

// Before each launch of a hub test: new XDG folders, default device facts, a device that passes
// the integrity check, a failing push registration, an active application and libraries that
// know nothing yet.
void prepareHubTestProcess();

// Configuration records for the hub's tests.
namespace HubConfig {

// "<prefix>Key" of the network.
QJsonObject key(int network, const QString& key);
// Every network but these disabled ("<prefix>Disable" = "1").
QJsonObject onlyEnabled(const QList<int>& networks);
// The keys of all records; later ones win.
QJsonObject merged(const QList<QJsonObject>& records);

} // namespace HubConfig
