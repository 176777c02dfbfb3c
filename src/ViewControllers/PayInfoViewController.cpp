/*
 * Drives the cash-out form. viewDidLoad styles it, titles it after the chosen option and pre-fills
 * the fields from the current user; the button and the name field's return key both call
 * applyBtnAction. That passes a guard chain (button enabled, shared throttle, reachability, field
 * checks, enough points), disables the button, and hands the request to the busy overlay, whose
 * worker runs it synchronously. A static handler on the application object records spent points on
 * success and, if the form still exists, shows the tip and re-enables the button.
 */
#include "ViewControllers/PayInfoViewController.h"

#include "General/AppCore.h"
#include "General/ClassMethods.h"
#include "General/FormatArgument.h"
#include "General/GlobalClass.h"
#include "General/Localized.h"
#include "General/MonotonicClock.h"
#include "View/LoadingView.h"
#include "View/ReachabilityGate.h"

#include "ui_PayInfoViewController.h"

namespace {

constexpr double kTipSeconds = 1.0;

// One for every cash-out form of the process: a second form opened within the second shares it.
Throttle& submitThrottle()
{
    // A function-local static, built on first call with kSubmitIntervalMs, so every form uses one
    // clock.
    static Throttle throttle(PayInfoViewController::kSubmitIntervalMs);
    return throttle;
}

} // namespace

PayInfoViewController::PayInfoViewController(QObject* parent)
    : BaseViewController(parent)
{
}

PayInfoViewController::~PayInfoViewController() = default;

void PayInfoViewController::loadView()
{
    loadViewFromUi(ui);
}

void PayInfoViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    decorate();
    // Without a chosen option the title is empty rather than read through a missing value.
    navigationItem()->setTitle(dataResultInfo() ? dataResultInfo()->exchangeInfo_title() : QString());
    const AppCore* app = AppCore::shared();
    // Both account fields get the same stored account, so a pre-filled form already passes the
    // match check.
    updateAccountInfoWithData(app ? app->commonUserInfo() : nullptr);

    connect(ui->applyBtn, &QPushButton::clicked, this, &PayInfoViewController::applyBtnAction);
    // Each field's return key passes the field itself to textFieldEditEndAndExit, which picks the
    // next step.
    for (QLineEdit* field : {ui->accountTextField, ui->accountTextField2, ui->nameTextField})
        connect(field, &QLineEdit::returnPressed, this, [this, field] { textFieldEditEndAndExit(field); });
}

void PayInfoViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    // Each time the form appears, typing starts in the first account field.
    ui->accountTextField->setFocus(Qt::OtherFocusReason);
}

// Rounded frames with a grey hairline around the fields, and a rounded button.
void PayInfoViewController::decorate()
{
    view()->setStyleSheet(QStringLiteral(
        "#accountView, #accountView2, #nameView {"
        " border: 1px solid rgb(217, 217, 217); border-radius: 3px; background: white; }"
        "#applyBtn { border: none; border-radius: 3px; color: white; background: #f0883a; font-size: 17px; }"
        "#applyBtn:pressed { background: #d9742a; }"
        "#applyBtn:disabled { background: #f5b98c; }"));
}

void PayInfoViewController::updateAccountInfoWithData(const ResultInfoClass* record)
{
    if (!record)
        return;
    ui->accountTextField->setText(record->userInfo_payCount());
    ui->accountTextField2->setText(record->userInfo_payCount());
    ui->nameTextField->setText(record->userInfo_payName());
}

qreal PayInfoViewController::scrollViewHeight()
{
    // The scrollable content ends at the button's bottom edge: a button at y 300 and 44 high gives
    // 344.
    const QRect button = ui->applyBtn->geometry();
    return button.y() + button.height();
}

void PayInfoViewController::autoScrollFocus(const QRect& keyboardRect)
{
    // Only these three fields are considered when moving the focused one clear of the keyboard.
    scrollFocusedFieldAboveKeyboard({ui->accountTextField, ui->accountTextField2, ui->nameTextField}, keyboardRect);
}

void PayInfoViewController::removeKeyBoardView()
{
    // Called by applyBtnAction before validation; clearing focus on all three reaches whichever
    // one is being edited.
    for (QLineEdit* field : {ui->accountTextField, ui->accountTextField2, ui->nameTextField})
        field->clearFocus();
}

// The return key walks account, confirmation, name, then submits.
void PayInfoViewController::textFieldEditEndAndExit(QLineEdit* field)
{
    field->clearFocus();
    // A field outside the form only loses focus.
    if (field == ui->accountTextField)
        ui->accountTextField2->setFocus(Qt::OtherFocusReason);
    else if (field == ui->accountTextField2)
        ui->nameTextField->setFocus(Qt::OtherFocusReason);
    else if (field == ui->nameTextField)
        applyBtnAction();
}

// Blanks count as entered; only an empty field fails.
bool PayInfoViewController::verifyUserTextField()
{
    // The first failing check picks the tip, in this order: with both accounts filled but
    // different and the name empty, the mismatch tip shows, not the name tip.
    const char* failure = nullptr;
    if (ui->accountTextField->text().isEmpty())
        failure = "请输入您的支付宝账号";
    else if (ui->accountTextField2->text().isEmpty())
        failure = "请再次输入您的支付宝账号";
    else if (ui->accountTextField->text() != ui->accountTextField2->text())
        failure = "支付宝账号前后输入不一致";
    else if (ui->nameTextField->text().isEmpty())
        failure = "请输入您的支付宝实名";
    if (!failure)
        return true;
    // failure holds the source text; it is localized only when shown.
    LoadingView::showTipMsgOnView(view(), localized(failure), kTipSeconds);
    return false;
}

// The throttle takes its time before any check, so a refused tap also starts a new second.
void PayInfoViewController::applyBtnAction()
{
    // While a cash-out runs its button is disabled; the return key of the name field must not
    // get around that.
    if (!ui->applyBtn->isEnabled())
        return;
    // With the 1000 ms interval, taps at 0 and 600 ms: the second is dropped here, and a tap at
    // 1000 ms or later passes.
    if (!submitThrottle().tryPass())
        return;
    if (!ReachabilityGate::isReachableWithShowView(view()))
        return;
    removeKeyBoardView();
    if (!verifyUserTextField())
        return;
    // Disabled before anything is sent; every later path must re-enable it, which
    // applyExchangeInfoResultStatus does, including the points refusal below.
    ui->applyBtn->setEnabled(false);

    const ResultInfoClass option = dataResultInfo().value_or(ResultInfoClass());
    const std::int32_t points = option.exchangeInfo_point();
    // The total may have fallen since the option was chosen; nothing is paid out for no points.
    if (points <= 0 || AppCore::currentUserPoint() < static_cast<std::uint32_t>(points)) {
        // Reuses the server's low-balance status, for example an option of 500 points with a total
        // of 300, so the same tip shows and the button is re-enabled without a request.
        applyExchangeInfoResultStatus(QStringLiteral("-2"));
        return;
    }

    // Built here on the main thread from the current field texts; only its run happens on the
    // overlay's worker.
    const HttpRequestPtr request = NetWork::applyExchangeInfoWithPostData(spendInfoFields(option));
    // The answer goes to the application object, which outlives the form: a success counts
    // even when the user has left the form meanwhile.
    LoadingView::showLoadingOnView(
        view(), localized("正在提交中"), [request] { return applyExchangeInfoRequest(request); }, AppCore::shared(),
        [form = QPointer<PayInfoViewController>(this), points](const QString& status) {
            // form is a QPointer, so the handler sees null if the form was destroyed before the
            // answer came.
            applyExchangeInfoResult(form, points, status);
        });
}

PostData PayInfoViewController::spendInfoFields(const ResultInfoClass& option) const
{
    const AppCore* app = AppCore::shared();
    // A missing user sends an empty puserId.
    const ResultInfoClass* user = app->commonUserInfo();
    const QString pointName = formatArgument(app->strPointName());
    // ppayType joins the option title, a colon, the point count and the point name: title T worth
    // 500 gives "T:500" then the name. ppayMoney always has two decimals (10 gives "10.00"). Only
    // the first account field is sent; the second exists for the match check.
    return {
        {QStringLiteral("puserId"), user ? user->common_userInfoUserId() : QString()},
        {QStringLiteral("puserKey"), GlobalClass::uniqueDeviceIdentifier()},
        {QStringLiteral("pappId"), app->settings().bundleIdentifier},
        {QStringLiteral("paddrIP"), ClassMethods::QuerySynchronousNatIP(QString())},
        {QStringLiteral("ppayType"), formatArgument(option.exchangeInfo_title()) + QLatin1Char(':')
                                         + QString::number(option.exchangeInfo_point()) + pointName},
        {QStringLiteral("pspendPoint"), QString::number(option.exchangeInfo_point())},
        {QStringLiteral("ppayMoney"), QString::asprintf("%.2f", double(option.exchangeInfo_money()))},
        {QStringLiteral("ppayAccount"), ui->accountTextField->text()},
        {QStringLiteral("puserName"), ui->nameTextField->text()},
        {QStringLiteral("pdeviceInfo"), app->deviceReportText()},
        {QStringLiteral("pcreatTime"), ClassMethods::stringFromDate()},
        {QStringLiteral("psingKey"), app->requestSignature()},
    };
}

QString PayInfoViewController::applyExchangeInfoRequest(const HttpRequestPtr& request)
{
    // Blocks the overlay's worker until the request ends; it runs once and is not retried.
    request->startSynchronous();
    const QByteArray data = request->responseData();
    // An empty body yields a null status, which falls to the generic failure tip.
    return data.isEmpty() ? QString() : ServerAnswer::status(data);
}

void PayInfoViewController::applyExchangeInfoResult(QPointer<PayInfoViewController> form, std::int32_t points,
                                                    const QString& status)
{
    if (status == QLatin1String("1")) {
        // Spent points are added only on status 1, even with the form gone, and the amount is the
        // one checked at submit time, not re-read.
        if (AppCore* app = AppCore::shared())
            app->ledger().addSpentPoints(points);
    }
    if (form)
        form->applyExchangeInfoResultStatus(status);
}

void PayInfoViewController::applyExchangeInfoResultStatus(const QString& status)
{
    // The default covers every other status, including the null of an empty answer.
    const char* tip = "兑换失败";
    if (status == QLatin1String("1"))
        tip = "兑换成功";
    else if (status == QLatin1String("-1"))
        tip = "用户不存在";
    else if (status == QLatin1String("-2"))
        tip = "用户余额不足";
    LoadingView::showTipMsgOnView(view(), localized(tip), kTipSeconds);
    // The one place the button is re-enabled after a send or a points refusal.
    ui->applyBtn->setEnabled(true);
}

#include "moc_PayInfoViewController.cpp"
