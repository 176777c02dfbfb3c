/*
 * Builds the cash-out tab. The constructor prices four amounts at the amount times the integer
 * point scale and stores them sorted in contentArray. The table shows them in section 0, with a
 * stepper on row 0 that rewrites that option, and adds an "all" row while g_isExchangeAll is set.
 * A selection checks that the user's total covers the cost and then pushes PayInfoViewController
 * with a ResultInfoClass record. viewWillAppear() refreshes the header total.
 */
#include "ViewControllers/ExchangeViewController.h"

#include "General/AppCore.h"
#include "General/DecimalValue.h"
#include "General/FormatArgument.h"
#include "General/GlobalFlags.h"
#include "General/IntegerValue.h"
#include "General/Localized.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Stepper.h"
#include "View/FilterView.h"
#include "View/LoadingView.h"
#include "View/SharedListLook.h"
#include "ViewControllers/PayInfoViewController.h"

#include "ui_ExchangeViewController.h"

#include <QLabel>

#include <cfloat>
#include <cstdint>
#include <limits>

const QString ExchangeViewController::exchangeNameDicKey = QStringLiteral("exchangeNameDicKey");
const QString ExchangeViewController::exchangeTypeDicKey = QStringLiteral("exchangeTypeDicKey");
const QString ExchangeViewController::exchangePointDicKey = QStringLiteral("exchangePointDicKey");

namespace {

constexpr int kStepperMinimum = 1;
constexpr int kStepperMaximum = 99;
constexpr qreal kOptionsFooterHeight = 18.0;
constexpr double kTipSeconds = 1.0;
// The record's point field is 32-bit; options above this bound are refused before the cast in
// selectOption().
constexpr std::int64_t kMaxPoints = std::numeric_limits<std::int32_t>::max();

QString pointScale()
{
    const AppCore* app = AppCore::shared();
    // Empty when no AppCore exists.
    return app ? app->strPointScale() : QString();
}

QString pointName()
{
    const AppCore* app = AppCore::shared();
    return formatArgument(app ? app->strPointName() : QString());
}

// Points in 64 bits: a large scale times 99 yuan must not wrap into an affordable figure.
QVariantMap exchangeOption(const QString& title, int amount)
{
    // Example: 100 yuan at a scale of 1000 costs 100000 points. At a scale of 30000000, 99 yuan
    // costs 2970000000, which is beyond 32 bits but held here and then refused by isCovered().
    const std::int64_t points = std::int64_t{amount} * IntegerValue::ofText(pointScale());
    return {
        {ExchangeViewController::exchangeNameDicKey, title},
        {ExchangeViewController::exchangeTypeDicKey, amount},
        {ExchangeViewController::exchangePointDicKey, qint64{points}},
    };
}

// An option the cash-out form can carry (its points fit the record's 32 bits) and the total
// pays for. Nothing is paid out for no points.
bool isCovered(std::uint32_t total, std::int64_t points)
{
    // Example: a total of 500 covers 500 points but not 501. Zero points, or more than 2147483647,
    // are refused whatever the total.
    return points >= 1 && points <= kMaxPoints && points <= std::int64_t{total};
}

} // namespace

ExchangeViewController::ExchangeViewController(QObject* parent)
    : BaseListViewController(parent)
{
    setTitle(localized("兑换"));
    tabBarItem().imageName = QStringLiteral("tab2.png");

    const QList<std::pair<QString, QString>> amounts{
        {QStringLiteral("1"), localized("支付宝兑现1元")},
        {QStringLiteral("20"), localized("支付宝兑现20元")},
        {QStringLiteral("50"), localized("支付宝兑现50元")},
        {QStringLiteral("100"), localized("支付宝兑现100元")},
    };
    QVariantList options;
    for (const auto& [amount, title] : amounts)
        options.append(exchangeOption(title, IntegerValue::ofText(amount)));
    // A stable sort by amount keeps equal amounts in the order they were given; the list above is
    // already ascending.
    std::stable_sort(options.begin(), options.end(), [](const QVariant& a, const QVariant& b) {
        return a.toMap().value(exchangeTypeDicKey).toInt() < b.toMap().value(exchangeTypeDicKey).toInt();
    });
    setContentArray(options);
}

ExchangeViewController::~ExchangeViewController() = default;

void ExchangeViewController::loadView()
{
    loadViewFromUi(ui);
}

void ExchangeViewController::viewDidLoad()
{
    BaseListViewController::viewDidLoad();
    // Also called from numberOfSectionsInTableView(), so every reload checks the user's online
    // state again.
    hideTableUnlessUserOnline();
    if (const AppCore* app = AppCore::shared())
        paomaAdLabel(ui->topFilterView, app->strAdWallTip());
}

void ExchangeViewController::viewWillAppear(bool animated)
{
    BaseListViewController::viewWillAppear(animated);
    refreshPoint();
}

// The total as it is now; a later change shows the next time the tab comes on screen.
void ExchangeViewController::refreshPoint()
{
    // `ui` is null before loadView(), and the label pointer may be null; either case leaves the
    // header alone.
    QLabel* label = ui ? ui->topFilterView->label1.data() : nullptr;
    if (!label)
        return;
    // Offline shows the failure text instead of a number.
    label->setText(AppCore::isUserOnline() ? QString::number(AppCore::currentUserPoint()) + pointName() : localized("查询失败"));
}

void ExchangeViewController::loginStatusChanged(bool)
{
    // A full reload recounts the sections, which also rechecks the exchange-all flag and the
    // online state.
    if (TableView* table = baseTableView())
        table->reloadData();
}


// ---- table -----------------------------------------------------------------------------------

int ExchangeViewController::numberOfSectionsInTableView(TableView*)
{
    hideTableUnlessUserOnline();
    // The flag is read at each reload, so it takes effect at the next one.
    return g_isExchangeAll ? 2 : 1;
}

int ExchangeViewController::numberOfRowsInSection(TableView*, int section)
{
    // Section 1 holds the single "all" row.
    return section == 0 ? int(contentArray().size()) : 1;
}

qreal ExchangeViewController::heightForFooterInSection(TableView* tableView, int section)
{
    return section == 0 ? kOptionsFooterHeight : BaseListViewController::heightForFooterInSection(tableView, section);
}

TableViewCell* ExchangeViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    TableViewCell* cell = plainListCell(tableView);
    cell->imageView()->setPixmap(imageNamed(QStringLiteral("exchange.png")));
    // A reused cell may come from either section: every row sets all it shows.
    cell->setAccessoryView(nullptr);
    cell->detailTextLabel()->clear();

    if (indexPath.section != 0) {
        cell->textLabel()->setText(localized("兑换全部"));
        return cell;
    }
    // An out-of-range row keeps only the icon, with its accessory and detail already cleared.
    if (indexPath.row < 0 || indexPath.row >= contentArray().size())
        return cell;

    const QVariantMap option = contentArray().at(indexPath.row).toMap();
    cell->textLabel()->setText(option.value(exchangeNameDicKey).toString());
    // Example: a 20 yuan option at a scale of 1000 shows 20000 followed by the point name.
    cell->detailTextLabel()->setText(QString::number(option.value(exchangePointDicKey).toLongLong()) + pointName());
    // Only row 0 gets a stepper. Each call builds a new one, set to that option's current amount.
    if (indexPath.row == 0) {
        auto* stepper = new Stepper;
        stepper->setMinimumValue(kStepperMinimum);
        stepper->setMaximumValue(kStepperMaximum);
        stepper->setStepValue(1);
        stepper->setValue(option.value(exchangeTypeDicKey).toInt());
        // The lambda holds the stepper to read its value when it changes.
        connect(stepper, &Stepper::valueChanged, this, [this, stepper] { stepperValueChanged(stepper->value()); });
        cell->setAccessoryView(stepper);
    }
    return cell;
}

// The stepper is replaced by the reload below (the old one goes once its click is over).
void ExchangeViewController::stepperValueChanged(double value)
{
    // The stepper keeps to 1 through 99, so the truncation fits an int.
    const int amount = static_cast<int>(value);
    // Example: stepping to 5 at a scale of 1000 gives a 5 yuan title and 5000 points.
    const QVariantMap option = exchangeOption(localized("支付宝兑现%1元").arg(amount), amount);
    if (!contentArray().isEmpty())
        contentArray()[0] = option;
    if (TableView* table = baseTableView())
        table->reloadRowsAtIndexPaths({IndexPath::forRow(0, 0)});
}

void ExchangeViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (indexPath.section == 0)
        selectOption(indexPath.row);
    else if (indexPath.section == 1)
        selectExchangeAll();
}

void ExchangeViewController::selectOption(int row)
{
    if (row < 0 || row >= contentArray().size())
        return;
    const QVariantMap option = contentArray().at(row).toMap();
    const std::int64_t points = option.value(exchangePointDicKey).toLongLong();
    // The cost must lie between 1 and the 32-bit bound and must not exceed the user's total.
    if (!isCovered(AppCore::currentUserPoint(), points)) {
        showShortOfPointsTip();
        return;
    }
    ResultInfoClass record;
    record.setExchangeInfo_title(option.value(exchangeNameDicKey).toString());
    record.setExchangeInfo_money(static_cast<float>(option.value(exchangeTypeDicKey).toInt()));
    // The cast keeps the value, because isCovered() bounded it by kMaxPoints.
    record.setExchangeInfo_point(static_cast<std::int32_t>(points));
    openPayInfo(record);
}

// The whole total at the scale's decimal value, in single precision. A scale that is not a
// finite number of at least 1, or an amount that shows as 0.00 yuan, pays nothing.
void ExchangeViewController::selectExchangeAll()
{
    const std::uint32_t total = AppCore::currentUserPoint();
    const double scale = DecimalValue::ofText(pointScale());
    // `!(scale >= 1.0)` also refuses a NaN, and the FLT_MAX bound refuses infinity and scales a
    // float cannot hold.
    if (total == 0 || !(scale >= 1.0) || scale > FLT_MAX) {
        showShortOfPointsTip();
        return;
    }
    // Example: a total of 2500 at a scale of 100 gives 25, shown as "25.00".
    const float money = static_cast<float>(total) / static_cast<float>(scale);
    const QString moneyText = QString::asprintf("%.2f", double(money));
    // Example: a total of 4 at a scale of 1000 gives 0.004, shown as "0.00", so it is refused.
    if (moneyText.toDouble() < 0.01) {
        showShortOfPointsTip();
        return;
    }
    ResultInfoClass record;
    record.setExchangeInfo_money(money);
    // The title uses the rounded text, while the money keeps the unrounded float.
    record.setExchangeInfo_title(QStringLiteral("支付宝兑现") + moneyText + QStringLiteral("元"));
    record.setExchangeInfo_point(static_cast<std::int32_t>(total));
    openPayInfo(record);
}

void ExchangeViewController::showShortOfPointsTip()
{
    LoadingView::showTipMsgOnView(view(), localized("亲，余额不足哦，先努力赚钱吧"), kTipSeconds);
}

void ExchangeViewController::openPayInfo(const ResultInfoClass& record)
{
    auto* form = new PayInfoViewController;
    // The record is set before the push, so the form carries it from the moment it is shown.
    form->setDataResultInfo(record);
    pushHidingTheTabBar(form);
}

#include "moc_ExchangeViewController.cpp"
