// The hub screen itself: titles, the row list, cells, taps, the header and the help page.
// The networks' set-ups and openers are in AdWallViewController+Adapters.cpp, what the
// libraries report in AdWallViewController+Reports.cpp.
#include "ViewControllers/AdWallViewController.h"

#include "General/AppCore.h"
#include "General/FormatArgument.h"
#include "General/GlobalFlags.h"
#include "General/IntegerValue.h"
#include "General/Localized.h"
#include "General/NetworkTable.h"
#include "Platform/UI/Image.h"
#include "View/SharedListLook.h"
#include "ViewControllers/HelpInfoViewController.h"

#include "ui_AdWallViewController.h"

#include <QLabel>

const QString AdWallViewController::kAdNameDicKey = QStringLiteral("adNameDicKey");
const QString AdWallViewController::kAdKindDicKey = QStringLiteral("adKindDicKey");

// The navigation title is the configured user title, looked up through localized(), or "任务" when
// there is no AppCore or that title is empty. The rows are built once here, from the configuration
// as it stands at construction. The networks' libraries are set up before the bar buttons are
// added.
AdWallViewController::AdWallViewController(QObject* parent)
    : BaseListViewController(parent)
{
    setTitle(localized("任务"));
    tabBarItem().imageName = QStringLiteral("tab1.png");
    const AppCore* app = AppCore::shared();
    const QString userTitle = app ? app->strUserTitle() : QString();
    navigationItem()->setTitle(userTitle.isEmpty() ? localized("任务") : localized(userTitle.toUtf8().constData()));

    setContentArray(rowList());
    setUpOfferWalls();

    navigationItem()->setLeftBarButtonItem(new BarButtonItem(localized("帮助"), [this] { helpInfoAction(); }));
    navigationItem()->setRightBarButtonItem(
        new BarButtonItem(BarButtonItem::SystemItem::Refresh, [this] { refreshPointRequest(); }));
}

AdWallViewController::~AdWallViewController()
{
    // Every library that setUpOfferWalls() set up in the constructor is torn down again here,
    // while this object is still whole.
    tearDownOfferWalls();
}

void AdWallViewController::loadView()
{
    // Until the layout is loaded, ui stays null, and refreshPoint() returns early on that.
    loadViewFromUi(ui);
}

void AdWallViewController::viewDidLoad()
{
    BaseListViewController::viewDidLoad();
    // The configured tip goes into the layout's header panel topFilterView. Without an AppCore the
    // panel gets no tip.
    if (const AppCore* app = AppCore::shared())
        paomaAdLabel(ui->topFilterView, app->strAdWallTip());
}

void AdWallViewController::viewWillAppear(bool animated)
{
    BaseListViewController::viewWillAppear(animated);
    // Each time the screen appears, the header and list are redrawn from the figures already held,
    // and fresh balances are requested.
    refreshPointRequest();
}

void AdWallViewController::loginStatusChanged(bool /*loggedIn*/)
{
    // The login state itself is not used: refreshPointRequest() checks isUserOnline() itself.
    refreshPointRequest();
}

// Each enabled network once, in index order; then "SortType" picks and repeats rows from it.
// A "SortType" that picks nothing leaves the index order.
QVariantList AdWallViewController::rowList()
{
    const AppCore* app = AppCore::shared();
    if (!app || !app->appInfoKey())
        return {};
    const AdKeyTable& table = *app->appInfoKey();

    QVariantList byIndex;
    for (const NetworkInfo& network : NetworkTable::all()) {
        const AdKeyEntry* entry = table.entry(network.index);
        // Only the exact text "1" disables a network. A non-empty adName from the configuration
        // replaces the table's localized name.
        if (entry->adDisable == QLatin1String("1"))
            continue;
        const QString name = entry->adName.isEmpty() ? localized(network.name) : entry->adName;
        byIndex.append(QVariantMap{{kAdNameDicKey, name}, {kAdKindDicKey, network.index}});
    }

    // For example, with networks 1, 3 and 4 enabled and "SortType" "4&1&4", the rows are 4, 1, 4.
    // A token that matches no enabled index adds nothing. With "9" and network 9 disabled, rows
    // stays empty and the index order 1, 3, 4 is returned.
    QVariantList rows;
    const QString sortType = app->strSortType().trimmed();
    if (!sortType.isEmpty()) {
        const QStringList tokens = sortType.split(QLatin1Char('&'), Qt::KeepEmptyParts);
        for (const QString& token : tokens) {
            const int index = IntegerValue::ofText(token);
            for (const QVariant& row : byIndex) {
                if (row.toMap().value(kAdKindDicKey).toInt() == index)
                    rows.append(row);
            }
        }
    }
    return rows.isEmpty() ? byIndex : rows;
}

int AdWallViewController::adPointWithKey(int networkIndex) const
{
    const AppCore* app = AppCore::shared();
    // The balance comes from the app's ledger; it is 0 when there is no AppCore.
    return app ? app->ledger().signedBalance(networkIndex) : 0;
}

QString AdWallViewController::adFunctionWithKey(int networkIndex)
{
    const NetworkInfo* network = NetworkTable::byIndex(networkIndex);
    // An index missing from the table yields "showGetAdPointA", the opener of network 1.
    const QChar letter = network ? QChar::fromLatin1(network->letter) : QLatin1Char('A');
    return QStringLiteral("showGetAdPoint") + letter;
}

void AdWallViewController::refreshPoint()
{
    if (!ui)
        return; // nothing drawn yet: the view draws the current figures when it loads
    // While offline, the header shows the failure text and the list is not reloaded.
    if (!AppCore::isUserOnline()) {
        ui->label1->setText(localized("查询失败"));
        return;
    }
    const AppCore* app = AppCore::shared();
    // The reload makes each cell read its network's balance again through adPointWithKey().
    ui->label1->setText(QString::number(AppCore::currentUserPoint()) + formatArgument(app->strPointName()));
    if (baseTableView())
        baseTableView()->reloadData();
}

void AdWallViewController::refreshPointRequest()
{
    // The figures already held are drawn at once; the asynchronous query is started only while a
    // user is online.
    refreshPoint();
    if (AppCore::isUserOnline())
        AppCore::shared()->startAsynchronousQueryPointInfo();
}

// The table is hidden while nobody is logged in; the first reload after a login shows it.
int AdWallViewController::numberOfSectionsInTableView(TableView* tableView)
{
    const bool online = AppCore::isUserOnline();
    // hidden == online holds only when the table is hidden while online or shown while offline. So
    // setHidden runs only when the state must change.
    if (tableView->isHidden() == online)
        tableView->setHidden(!online);
    return 1;
}

TableViewCell* AdWallViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // An out-of-range row still gets a plain cell, left empty.
    TableViewCell* cell = plainListCell(tableView);
    if (indexPath.row < 0 || indexPath.row >= contentArray().size())
        return cell;
    const QVariantMap row = contentArray().at(indexPath.row).toMap();
    cell->imageView()->setPixmap(imageNamed(QStringLiteral("adwall.png")));
    cell->textLabel()->setText(row.value(kAdNameDicKey).toString());
    // The per-network total is shown unless g_isHideSubPoint is set. The "%d" in the localized
    // text is replaced by hand, so a balance of -5 gives "-5" in its place.
    if (!g_isHideSubPoint) {
        const int balance = adPointWithKey(row.value(kAdKindDicKey).toInt());
        cell->detailTextLabel()->setText(localized("合计：%d").replace(QLatin1String("%d"), QString::number(balance)));
    }
    cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

void AdWallViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // The row is deselected at once, without animation, before any wall opens.
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (indexPath.row < 0 || indexPath.row >= contentArray().size())
        return;
    const int networkIndex = contentArray().at(indexPath.row).toMap().value(kAdKindDicKey).toInt();
    // The opener is found by its method name; a name missing from openers() makes the tap do
    // nothing.
    const auto opener = openers().constFind(adFunctionWithKey(networkIndex));
    if (opener != openers().cend())
        (this->*opener.value())();
}

void AdWallViewController::helpInfoAction()
{
    // The help page is pushed on this screen's navigation controller, loading the server page
    // "/about.php".
    HelpInfoViewController::pushServerPage(navigationController(), localized("使用帮助"), QStringLiteral("/about.php"));
}
