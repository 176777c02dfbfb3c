// How long a list screen takes to build and show 1,000 rows in the table stand-in: from
// creating the rows and the screen to the window painted with the list.

#include "BenchRegistry.h"

#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "View/SharedListLook.h"
#include "ViewControllers/BaseListViewController.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kRows = 1000;
constexpr int kRepeats = 5;

struct ListUi
{
    void setupUi(QWidget* screen)
    {
        auto* layout = new QVBoxLayout(screen);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* table = new TableView(screen);
        table->setObjectName(QStringLiteral("baseTableView"));
        layout->addWidget(table);
    }
};

// A list of the plain look: a title and a detail per row.
class RowsScreen : public BaseListViewController
{
public:
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override
    {
        TableViewCell* cell = plainListCell(tableView);
        const QVariantMap row = contentArray().value(indexPath.row).toMap();
        cell->textLabel()->setText(row.value(QStringLiteral("name")).toString());
        cell->detailTextLabel()->setText(row.value(QStringLiteral("point")).toString());
        return cell;
    }

protected:
    void loadView() override { loadViewFromUi(ui); }

private:
    std::unique_ptr<ListUi> ui;
};

double buildAndShowMs()
{
    QElapsedTimer clock;
    clock.start();
    QVariantList rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i)
        rows << QVariantMap{{QStringLiteral("name"), QStringLiteral("积分墙 %1").arg(i)},
                            {QStringLiteral("point"), QStringLiteral("%1金币").arg(i * 10)}};
    auto* screen = new RowsScreen;
    screen->setContentArray(rows);
    Window window(Window::mainScreenBounds());
    window.setRootViewController(new NavigationController(screen));
    window.makeKeyAndVisible();
    window.grab(); // lays out and paints everything shown
    return double(clock.nsecsElapsed()) / 1e6;
}

// Text drawing's first use in a process loads the font database; that belongs to no list.
void warmUpText()
{
    QLabel label(QStringLiteral("任务 warm-up"));
    label.show();
    label.grab();
}

} // namespace

TASKWALL_BENCHMARK(table_list)
{
    warmUpText();
    const double first = buildAndShowMs();
    std::vector<double> times;
    for (int i = 0; i < kRepeats; ++i)
        times.push_back(buildAndShowMs());
    BenchRegistry::report("build and show 1000 rows, first list", "%.1f ms (limit 100 ms)", first);
    BenchRegistry::report("build and show 1000 rows, median of 5 more", "%.1f ms", BenchRegistry::median(times));
    return first < 100.0;
}
