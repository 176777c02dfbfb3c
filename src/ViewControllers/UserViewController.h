#pragma once

#include "Platform/UI/AlertView.h"
#include "ViewControllers/BaseListViewController.h"

#include <memory>

namespace Ui {
class UserViewController;
}

class ResultInfoClass;

// The "用户" tab: the current user's id in the header with the configured tip running below
// it, a refresh button that retries the login while nobody is logged in, and three rows that
// open the exchange history, the profile (read-only) and the task records. The rows show only
// once a user is logged in. An empty profile offers the way to the More tab instead.
class UserViewController : public BaseListViewController, public AlertViewDelegate
{
    Q_OBJECT
public:
    // The tag of the empty-profile alert, and the tab its "立即设置" leads to.
    static constexpr int kEmptyProfileAlertTag = 1000;
    static constexpr int kMoreTabIndex = 3;

    explicit UserViewController(QObject* parent = nullptr);
    ~UserViewController() override;

    void refreshUserInfo();

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    void willDismissWithButtonIndex(AlertView* alert, int buttonIndex) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void loginStatusChanged(bool loggedIn) override;

private:
    void updateUserIdView();
    bool checkUserInfoWithData(const ResultInfoClass* record);

    std::unique_ptr<Ui::UserViewController> ui;
};
