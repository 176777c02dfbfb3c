/*
 * Sets up the More tab's five fixed rows in the constructor, draws each cell from its row map, and
 * turns a tap into a push or a tip. The Row enum must follow the order of the maps given to
 * setContentArray, because didSelectRowAtIndexPath switches on the row index alone. Cells come
 * from the shared plain list cell and are filled only for valid rows of the first section.
 */
#include "ViewControllers/MoreViewController.h"

#include "General/Localized.h"
#include "Platform/UI/Image.h"
#include "View/LoadingView.h"
#include "View/SharedListLook.h"
#include "ViewControllers/AboutViewController.h"
#include "ViewControllers/FeedBackViewController.h"
#include "ViewControllers/HelpInfoViewController.h"
#include "ViewControllers/UserInfoViewController.h"

#include "ui_MoreViewController.h"

#include <QLabel>

// Keys of each row map: moreRow writes them and cellForRowAtIndexPath reads them, so both sides
// must use these same constants.
const QString MoreViewController::titleDicKey = QStringLiteral("titleDicKey");
const QString MoreViewController::subTitleDicKey = QStringLiteral("subTitleDicKey");
const QString MoreViewController::iconPathDicKey = QStringLiteral("iconPathDicKey");

namespace {

constexpr double kTipSeconds = 1.0;

// Indexes into contentArray; reordering the constructor's list without reordering this enum sends
// taps to the wrong screen.
enum Row { AccountRow, FriendRow, FeedbackRow, ContactRow, AboutRow };

QVariantMap moreRow(const QString& title, const QString& subtitle, const QString& icon)
{
    return {
        {MoreViewController::titleDicKey, title},
        {MoreViewController::subTitleDicKey, subtitle},
        {MoreViewController::iconPathDicKey, icon},
    };
}

} // namespace

MoreViewController::MoreViewController(QObject* parent)
    : BaseListViewController(parent)
{
    // Set in the constructor, not in viewDidLoad, so title, tab icon and rows are in place before
    // the view is ever loaded.
    setTitle(localized("更多"));
    tabBarItem().imageName = QStringLiteral("tab4.png");
    setContentArray({
        moreRow(localized("账号设置"), localized("昵称、手机号、QQ号、支付宝..."), QStringLiteral("more_account.png")),
        moreRow(localized("好友推荐"), QString(""), QStringLiteral("more_friend.png")),
        moreRow(localized("意见反馈"), QString(""), QStringLiteral("more_feedback.png")),
        moreRow(localized("联系我们"), QString(""), QStringLiteral("more_contact.png")),
        moreRow(localized("关于我们"), QString(""), QStringLiteral("more_about.png")),
    });
}

MoreViewController::~MoreViewController() = default;

void MoreViewController::loadView()
{
    loadViewFromUi(ui);
}

TableViewCell* MoreViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    TableViewCell* cell = plainListCell(tableView);
    // A second section or an out-of-range row gets the plain cell unfilled instead of an
    // out-of-bounds read.
    if (indexPath.section != 0 || indexPath.row < 0 || indexPath.row >= contentArray().size())
        return cell;
    const QVariantMap row = contentArray().at(indexPath.row).toMap();
    cell->textLabel()->setText(row.value(titleDicKey).toString());
    cell->detailTextLabel()->setText(row.value(subTitleDicKey).toString());
    cell->imageView()->setPixmap(imageNamed(row.value(iconPathDicKey).toString()));
    return cell;
}

// By the row alone: the list has one section.
void MoreViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    switch (indexPath.row) {
    case AccountRow:
        pushHidingTheTabBar(new UserInfoViewController); // editable unless told otherwise
        break;
    case FriendRow:
        // Friend recommendation opens nothing; it only shows a one-second tip on this screen's
        // view.
        LoadingView::showTipMsgOnView(view(), localized("此功能正在开发中..."), kTipSeconds);
        break;
    case FeedbackRow:
        pushHidingTheTabBar(new FeedBackViewController);
        break;
    case ContactRow:
        // The contact row opens /contact.php of the current server in the web-page screen, which
        // hides the tab bar itself.
        HelpInfoViewController::pushServerPage(navigationController(), localized("联系我们"),
                                               QStringLiteral("/contact.php"));
        break;
    case AboutRow:
        pushHidingTheTabBar(new AboutViewController);
        break;
    default:
        break;
    }
}

#include "moc_MoreViewController.cpp"
