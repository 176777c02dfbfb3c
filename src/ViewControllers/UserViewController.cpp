/*
 * Runs the "用户" tab. The header label shows the current user id, or "查询失败" when no id is known.
 * paomaAdLabel puts the ad-wall tip on the header. The refresh button retries the login only while
 * the user lacks an online status or an id. The table has one section of three fixed rows
 * described by kRows. Every reload re-applies hideTableUnlessUserOnline, and loginStatusChanged
 * updates the id and reloads. Choosing a row pushes its screen with the tab bar hidden. The
 * profile row first checks that the stored profile has some text; otherwise it shows a tagged
 * alert whose "立即设置" switches to the More tab.
 */
#include "ViewControllers/UserViewController.h"

#include "General/AppCore.h"
#include "General/Localized.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/TabBarController.h"
#include "View/FilterView.h"
#include "View/SharedListLook.h"
#include "ViewControllers/ExchangeListViewController.h"
#include "ViewControllers/TaskListViewController.h"
#include "ViewControllers/UserInfoViewController.h"

#include "ui_UserViewController.h"

namespace {

// The enum value is the table row index. RowCount is both the number of rows and the size of
// kRows.
enum Row { ExchangeHistoryRow, ProfileRow, TaskRecordsRow, RowCount };

struct RowLook
{
    const char* title;
    const char* image;
};

// This array is indexed by Row, so reordering the enum means reordering these entries. The first
// and last rows share a picture.
constexpr RowLook kRows[RowCount] = {
    {"兑换历史", "history.png"},
    {"个人资料", "userinfo.png"},
    {"任务记录", "history.png"},
};

} // namespace

UserViewController::UserViewController(QObject* parent)
    : BaseListViewController(parent)
{
    setTitle(localized("用户"));
    tabBarItem().imageName = QStringLiteral("tab3.png");
    // The lambda captures this, so the button is only meaningful while the tab exists.
    navigationItem()->setRightBarButtonItem(
        new BarButtonItem(BarButtonItem::SystemItem::Refresh, [this] { refreshUserInfo(); }));
}

UserViewController::~UserViewController() = default;

void UserViewController::loadView()
{
    loadViewFromUi(ui);
}

void UserViewController::viewDidLoad()
{
    BaseListViewController::viewDidLoad();
    // The table's visibility is set before the first reload, then again at every
    // numberOfSectionsInTableView.
    hideTableUnlessUserOnline();
    updateUserIdView();
    if (const AppCore* app = AppCore::shared())
        paomaAdLabel(ui->topFilterView, app->strAdWallTip());
}

// The user id whenever one is known, whether or not the user is online.
void UserViewController::updateUserIdView()
{
    // ui is null before loadView, and loginStatusChanged can arrive earlier than that. The label
    // may also be gone. In either case the method does nothing.
    QLabel* label = ui ? ui->topFilterView->label1.data() : nullptr;
    if (!label)
        return;
    const AppCore* app = AppCore::shared();
    // With no app or no user, the null string falls through to "查询失败".
    const QString userId = app && app->commonUserInfo() ? app->commonUserInfo()->common_userInfoUserId() : QString();
    label->setText(userId.isEmpty() ? localized("查询失败") : userId);
}

void UserViewController::loginStatusChanged(bool)
{
    updateUserIdView();
    // The reload goes through numberOfSectionsInTableView, which re-applies the online check to
    // the table.
    if (TableView* table = baseTableView())
        table->reloadData();
}

// The identity mode decides what the login start sends; a success arrives as the login
// notification, a failure as the login's own tip on the window.
void UserViewController::refreshUserInfo()
{
    AppCore* app = AppCore::shared();
    if (!app || !app->commonUserInfo())
        return;
    const ResultInfoClass* user = app->commonUserInfo();
    // The login is retried when the user is offline or has an empty id. For example, an online
    // user with an empty id is still retried.
    if (user->common_userIsOnlineStatus() && !user->common_userInfoUserId().isEmpty())
        return;
    app->startAsynchronousQueryPersonInfo(false);
}

// ---- table -----------------------------------------------------------------------------------

int UserViewController::numberOfSectionsInTableView(TableView*)
{
    // This runs on every reload, so the table's visibility follows the login state without a
    // separate hook.
    hideTableUnlessUserOnline();
    return 1;
}

int UserViewController::numberOfRowsInSection(TableView*, int)
{
    return RowCount;
}

TableViewCell* UserViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    TableViewCell* cell = plainListCell(tableView);
    // Cells are reused, so the detail text is cleared on each use.
    cell->detailTextLabel()->clear();
    // A row outside the range is returned with only its detail cleared.
    if (indexPath.row < 0 || indexPath.row >= RowCount)
        return cell;
    cell->imageView()->setPixmap(imageNamed(QString::fromLatin1(kRows[indexPath.row].image)));
    cell->textLabel()->setText(localized(kRows[indexPath.row].title));
    return cell;
}

void UserViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // The selection is removed at once, without animation, so returning to the tab shows no
    // highlighted row.
    tableView->deselectRowAtIndexPath(indexPath, false);
    switch (indexPath.row) {
    case ExchangeHistoryRow:
        pushHidingTheTabBar(new ExchangeListViewController);
        break;
    case ProfileRow: {
        const AppCore* app = AppCore::shared();
        // When the profile is empty, checkUserInfoWithData has already shown the alert, so nothing
        // is pushed.
        if (!checkUserInfoWithData(app ? app->commonUserInfo() : nullptr))
            return;
        auto* profile = new UserInfoViewController;
        // The mode is read when the view loads, so it is set here, before the push.
        profile->setIsDisableEdit(true);
        pushHidingTheTabBar(profile);
        break;
    }
    case TaskRecordsRow:
        pushHidingTheTabBar(new TaskListViewController);
        break;
    default:
        break;
    }
}

// True as soon as one profile field has text; otherwise the alert that leads to the settings.
bool UserViewController::checkUserInfoWithData(const ResultInfoClass* record)
{
    if (record) {
        // A single non-empty field among the five is enough to open the profile.
        for (const QString& value : {record->userInfo_nick(), record->userInfo_phone(), record->userInfo_qqCount(),
                                     record->userInfo_payCount(), record->userInfo_payName()}) {
            if (!value.isEmpty())
                return true;
        }
    }
    // willDismissWithButtonIndex acts on this alert only for button index 1.
    auto* alert = new AlertView(localized("暂没有资料哦，是否立即设置"), QString(), this, localized("稍后再说"),
                                {localized("立即设置")});
    // The tag separates this alert from any other alert this tab receives as delegate.
    alert->setTag(kEmptyProfileAlertTag);
    alert->show();
    return false;
}

// "立即设置" takes the user to the More tab, where the editable settings are; this tab's own
// stack stays as it was.
void UserViewController::willDismissWithButtonIndex(AlertView* alert, int buttonIndex)
{
    // Any other alert, or any other button on this one, leaves everything as it is.
    if (alert->tag() != kEmptyProfileAlertTag || buttonIndex != 1)
        return;
    if (TabBarController* tabs = tabBarController())
        tabs->setSelectedIndex(kMoreTabIndex);
}

#include "moc_UserViewController.cpp"
