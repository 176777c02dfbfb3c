/*
 * Drives the profile screen, read-only or editable according to m_isDisableEdit. loadView builds
 * five form rows from kRows into the layout's panels; viewDidLoad then either locks and blanks the
 * fields or adds the modify button and the return-key chain, and fills them from the current user.
 * rightBarBtnAction checks reachability and that one field is filled, builds the request from the
 * fields and hands it to the busy overlay, whose worker runs it synchronously. The static result
 * handler merges a returned profile into the current user and shows the tip only if the form still
 * exists.
 */
#include "ViewControllers/UserInfoViewController.h"

#include "General/AppCore.h"
#include "General/JSONParse.h"
#include "General/JsonValues.h"
#include "General/Localized.h"
#include "Platform/UI/BarButtonItem.h"
#include "View/FilterView.h"
#include "View/LoadingView.h"
#include "View/ReachabilityGate.h"
#include "ViewControllers/FormRows.h"

#include "ui_UserInfoViewController.h"

namespace {

constexpr double kTipSeconds = 1.0;

// What each row of the form shows, in the order of the panels.
struct RowLook
{
    const char* caption;
    const char* placeholder;
    // Input hints pick the keyboard: dialable characters for the phone, digits for QQ, no
    // auto-capitals for the account.
    Qt::InputMethodHints hints;
};

// Indexed in step with the panels array in setUpRows; both must keep the same five entries in the
// same order.
constexpr RowLook kRows[] = {
    {"昵称", "请输入昵称", Qt::ImhNone},
    {"手机号", "请输入手机号码", Qt::ImhDialableCharactersOnly},
    {"QQ号", "请输入QQ号码", Qt::ImhDigitsOnly},
    {"支付宝", "请输入支付宝账号", Qt::ImhNoAutoUppercase},
    {"实名", "请输入支付宝实名", Qt::ImhNone},
};

} // namespace

UserInfoViewController::UserInfoViewController(QObject* parent)
    : BaseViewController(parent)
{
}

UserInfoViewController::~UserInfoViewController() = default;

void UserInfoViewController::loadView()
{
    loadViewFromUi(ui);
    // Rows are built right after the layout, so viewDidLoad and fields() find each panel's text
    // field in place.
    setUpRows();
}

void UserInfoViewController::setUpRows()
{
    // The order must match kRows and fields().
    FilterView* const panels[] = {ui->nickView, ui->phoneView, ui->qqView, ui->zhifuView, ui->nameiew};
    for (std::size_t i = 0; i < std::size(panels); ++i) {
        // A plain widget draws the frame its style sheet gives it only when asked to.
        panels[i]->setAttribute(Qt::WA_StyledBackground);
        // setUpFormRow returns null only for a null panel.
        QLineEdit* field = setUpFormRow(panels[i], localized(kRows[i].caption), localized(kRows[i].placeholder));
        field->setInputMethodHints(kRows[i].hints);
    }
}

// The five text fields, in the order of the panels (bound when the view loaded).
QList<QLineEdit*> UserInfoViewController::fields() const
{
    return {ui->nickView->textField1, ui->phoneView->textField1, ui->qqView->textField1, ui->zhifuView->textField1,
            ui->nameiew->textField1};
}

void UserInfoViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    decorate();
    // Read-only: fields are disabled, placeholders are cleared so empty values show blank, the tip
    // is hidden, and no button or return-key chain is added.
    if (m_isDisableEdit) {
        navigationItem()->setTitle(localized("个人资料"));
        for (QLineEdit* field : fields()) {
            field->setEnabled(false);
            field->setPlaceholderText(QString());
        }
        ui->tipLabel->setHidden(true);
    } else {
        navigationItem()->setTitle(localized("账号设置"));
        // The modify button and the last field's return key both end in rightBarBtnAction.
        navigationItem()->setRightBarButtonItem(new BarButtonItem(localized("修改"), [this] { rightBarBtnAction(); }));
        const QList<QLineEdit*> inputs = fields();
        for (QLineEdit* field : inputs)
            connect(field, &QLineEdit::returnPressed, this, [this, field] { textFieldEditEndAndExit(field); });
    }
    const AppCore* app = AppCore::shared();
    // With no app core or no user, the fields are left as they are.
    updateAccountInfoWithData(app ? app->commonUserInfo() : nullptr);
}

void UserInfoViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    // Only the editable form takes focus, starting in the nickname field.
    if (!m_isDisableEdit)
        ui->nickView->textField1->setFocus(Qt::OtherFocusReason);
}

// Rounded panels with a grey hairline. A read-only field keeps dark text: it is there to be read.
void UserInfoViewController::decorate()
{
    view()->setStyleSheet(QStringLiteral(
        "#nickView, #phoneView, #qqView, #zhifuView, #nameiew {"
        " border: 1px solid rgb(217, 217, 217); border-radius: 3px; background: white; }"
        "QLineEdit { font-size: 15px; background: transparent; }"
        "QLineEdit:disabled { color: #333333; }"));
}

void UserInfoViewController::updateAccountInfoWithData(const ResultInfoClass* record)
{
    if (!record)
        return;
    ui->nickView->textField1->setText(record->userInfo_nick());
    ui->phoneView->textField1->setText(record->userInfo_phone());
    ui->qqView->textField1->setText(record->userInfo_qqCount());
    ui->zhifuView->textField1->setText(record->userInfo_payCount());
    ui->nameiew->textField1->setText(record->userInfo_payName());
}

qreal UserInfoViewController::scrollViewHeight()
{
    const QRect tip = ui->tipLabel->geometry();
    // The content scrolls down to the tip's bottom edge: a tip at y 400 and 30 high gives 430.
    return tip.y() + tip.height();
}

void UserInfoViewController::autoScrollFocus(const QRect& keyboardRect)
{
    scrollFocusedFieldAboveKeyboard(fields(), keyboardRect);
}

void UserInfoViewController::removeKeyBoardView()
{
    // Clearing focus on every field ends editing in whichever one is active.
    for (QLineEdit* field : fields())
        field->clearFocus();
}

// The return key walks nickname, phone, QQ, Alipay account, holder's name, then submits.
void UserInfoViewController::textFieldEditEndAndExit(QLineEdit* field)
{
    const QList<QLineEdit*> order = fields();
    field->clearFocus();
    // indexOf is -1 for a field outside the form, which then only loses focus; QQ at index 2 moves
    // to the account at 3, and the name at 4 is last and submits.
    const qsizetype index = order.indexOf(field);
    if (index < 0)
        return;
    if (index + 1 < order.size())
        order.at(index + 1)->setFocus(Qt::OtherFocusReason);
    else
        rightBarBtnAction();
}

// Any one field will do; blanks count as entered.
bool UserInfoViewController::verifyUserTextField()
{
    const QList<QLineEdit*> inputs = fields();
    // Only the QQ field filled passes; five empty fields show the fill-at-least-one tip.
    if (std::any_of(inputs.begin(), inputs.end(), [](const QLineEdit* field) { return !field->text().isEmpty(); }))
        return true;
    LoadingView::showTipMsgOnView(view(), localized("请至少填写一项"), kTipSeconds);
    return false;
}

void UserInfoViewController::rightBarBtnAction()
{
    // Network check first, then the keyboard, then the fields, so an offline tap leaves focus
    // where it was.
    if (!ReachabilityGate::isReachableWithShowView(view()))
        return;
    removeKeyBoardView();
    if (!verifyUserTextField())
        return;
    // Built on the main thread from the current field texts, empty ones included.
    const HttpRequestPtr request = NetWork::applyAccountInfoWithPostData(accountInfoFields());
    // The answer goes to the application object, which outlives the form: a profile the server
    // has stored reaches the current user even when the form has gone meanwhile.
    LoadingView::showLoadingOnView(
        view(), localized("正在修改中"), [request] { return applyAccountInfoRequest(request); }, AppCore::shared(),
        [form = QPointer<UserInfoViewController>(this)](const AccountInfoAnswer& answer) {
            applyAccountInfoResult(form, answer);
        });
}

PostData UserInfoViewController::accountInfoFields() const
{
    const AppCore* app = AppCore::shared();
    // A missing user sends an empty puserId.
    const ResultInfoClass* user = app->commonUserInfo();
    return {
        {QStringLiteral("pappId"), app->settings().bundleIdentifier},
        {QStringLiteral("puserId"), user ? user->common_userInfoUserId() : QString()},
        {QStringLiteral("pnickname"), ui->nickView->textField1->text()},
        {QStringLiteral("pmobilephone"), ui->phoneView->textField1->text()},
        {QStringLiteral("pqqAccount"), ui->qqView->textField1->text()},
        {QStringLiteral("ppayAccount"), ui->zhifuView->textField1->text()},
        {QStringLiteral("puserName"), ui->nameiew->textField1->text()},
        {QStringLiteral("psingKey"), app->requestSignature()},
    };
}

UserInfoViewController::AccountInfoAnswer UserInfoViewController::applyAccountInfoRequest(const HttpRequestPtr& request)
{
    request->startSynchronous();
    const QByteArray data = request->responseData();
    AccountInfoAnswer answer;
    // An empty body leaves a null status and no record, which gives the failure tip.
    if (data.isEmpty())
        return answer;
    answer.status = ServerAnswer::status(data);
    if (answer.status == QLatin1String("1")) {
        // A profile is read only on status 1, from the last record under item; an empty last
        // record leaves the answer without one.
        const QJsonObject last = JsonValues::lastRecord(JSONParse::jsonParseWithData(data, QStringLiteral("item")));
        if (!last.isEmpty())
            answer.record = ResultInfoClass::initWithUserInfoWithDic(last);
    }
    return answer;
}

void UserInfoViewController::applyAccountInfoResult(QPointer<UserInfoViewController> form,
                                                    const AccountInfoAnswer& answer)
{
    AppCore* app = AppCore::shared();
    ResultInfoClass* user = app ? app->commonUserInfo() : nullptr;
    // The user changes only when both exist; a status alone never touches it.
    if (user && answer.record) {
        // A profile answer that leaves out the user id must not log the user out of every
        // request that carries it.
        ResultInfoClass merged = *answer.record;
        // The copy is patched, not the answer, and addUserInfoWithDic receives the patched record.
        if (merged.common_userInfoUserId().isEmpty())
            merged.setCommon_userInfoUserId(user->common_userInfoUserId());
        user->addUserInfoWithDic(&merged);
    }
    // A destroyed form skips the tip, but the user record above is already updated.
    if (form)
        form->applyAccountInfoResultStatus(answer.status);
}

void UserInfoViewController::applyAccountInfoResultStatus(const QString& status)
{
    // Any status but 1 or -1, null included, gives the generic failure tip; nothing is re-enabled
    // here, since nothing was disabled.
    const char* tip = "账号信息修改失败";
    if (status == QLatin1String("1"))
        tip = "账号信息修改成功";
    else if (status == QLatin1String("-1"))
        tip = "用户不存在";
    LoadingView::showTipMsgOnView(view(), localized(tip), kTipSeconds);
}

#include "moc_UserInfoViewController.cpp"
