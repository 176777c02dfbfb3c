#pragma once

#include "ViewControllers/BaseListViewController.h"

#include <memory>

namespace Ui {
class MoreViewController;
}

// The "更多" tab: five fixed rows leading to the profile form (editable), a recommendation that
// is not offered yet, the feedback form, the contact page and the About screen. Each row opens
// a new screen, pushed with the tab bar hidden. It sends no request.
//
// Its rows are QVariantMaps with a title, a subtitle (empty text on all but the first) and the
// resource name of the row's picture, under the keys below.
class MoreViewController : public BaseListViewController
{
    Q_OBJECT
public:
    static const QString titleDicKey;
    static const QString subTitleDicKey;
    static const QString iconPathDicKey;

    explicit MoreViewController(QObject* parent = nullptr);
    ~MoreViewController() override;

    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;

private:
    std::unique_ptr<Ui::MoreViewController> ui;
};
