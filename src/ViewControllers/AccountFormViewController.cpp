#include "ViewControllers/AccountFormViewController.h"

#include "AppDelegate.h"
#include "General/GlobalClass.h"
#include "General/Localized.h"
#include "Platform/UI/ProgressHud.h"
#include "Platform/UI/SystemFont.h"
#include "Platform/UI/Window.h"
#include "View/FilterView.h"
#include "View/LoadingView.h"

#include "ViewControllers/FormRows.h"
#include "ViewControllers/ModalPresentation.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr double kTipSeconds = 1.0;

struct RowText
{
    const char* caption;
    const char* placeholder;
};

void setUpRow(FilterView* panel, const RowText& text, bool isPassword)
{
    QLineEdit* field = setUpFormRow(panel, localized(text.caption), localized(text.placeholder));
    if (field && isPassword) {
        field->setEchoMode(QLineEdit::Password);
        field->setInputMethodHints(field->inputMethodHints() | Qt::ImhSensitiveData);
    }
}

} // namespace

AccountFormViewController::AccountFormViewController(bool isRegister, QObject* parent)
    : BaseViewController(parent)
    , m_isRegister(isRegister)
{
}

void AccountFormViewController::viewDidLoad()
{
    const Outlets outlets = this->outlets();
    setUpRow(outlets.nameView, {"账号", "请输入账号"}, false);
    setUpRow(outlets.pwdView, {"密码", "请输入密码"}, true);
    setUpRow(outlets.pwd2View, {"确认", "请再次输入密码"}, true);
    BaseViewController::viewDidLoad();
    decorate();
    for (QLineEdit* field : inputFields())
        connect(field, &QLineEdit::returnPressed, this, [this, field] { textFieldEditEndAndExit(field); });
}

// Every time the screen comes on screen, also when a pushed screen has gone.
void AccountFormViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    outlets().nameView->textField1->setFocus(Qt::OtherFocusReason);
}

// Rows with a rounded grey hairline, a rounded button without a border, and the link in
// underlined italics.
void AccountFormViewController::decorate()
{
    const Outlets outlets = this->outlets();
    for (FilterView* row : {outlets.nameView, outlets.pwdView, outlets.pwd2View}) {
        if (!row)
            continue;
        row->setAttribute(Qt::WA_StyledBackground);
        row->setStyleSheet(QStringLiteral("#%1 { border: 1px solid rgb(217, 217, 217); border-radius: 5px;"
                                          " background: white; }")
                               .arg(row->objectName()));
    }
    outlets.submitButton->setStyleSheet(
        QStringLiteral("#%1 { border: none; border-radius: 5px; color: white; background: rgb(237, 75, 28);"
                       " font-size: 17px; }"
                       "#%1:pressed { background: rgb(200, 60, 20); }")
            .arg(outlets.submitButton->objectName()));

    outlets.link->setText(localized(outlets.linkText));
    QFont linkFont = SystemFont::italicOfSize(outlets.linkFontSize);
    linkFont.setUnderline(true);
    outlets.link->setFont(linkFont);
}

QList<QLineEdit*> AccountFormViewController::inputFields() const
{
    const Outlets outlets = this->outlets();
    QList<QLineEdit*> fields;
    for (FilterView* row : {outlets.nameView, outlets.pwdView, outlets.pwd2View}) {
        if (row && row->textField1)
            fields.append(row->textField1);
    }
    return fields;
}

qreal AccountFormViewController::scrollViewHeight()
{
    const QRect last = outlets().lastControl->geometry();
    return last.y() + last.height();
}

void AccountFormViewController::autoScrollFocus(const QRect& keyboardRect)
{
    scrollFocusedFieldAboveKeyboard(inputFields(), keyboardRect);
}

void AccountFormViewController::removeKeyBoardView()
{
    for (QLineEdit* field : inputFields())
        field->clearFocus();
}

// The return key walks the fields in order; the last one submits.
void AccountFormViewController::textFieldEditEndAndExit(QLineEdit* field)
{
    const QList<QLineEdit*> fields = inputFields();
    const qsizetype index = fields.indexOf(field);
    if (index < 0)
        return;
    field->clearFocus();
    if (index + 1 < fields.size())
        fields.at(index + 1)->setFocus(Qt::OtherFocusReason);
    else
        submit();
}

// The first failing check speaks. Only an empty field fails: blanks count as entered, and the
// confirmation must equal the password exactly.
bool AccountFormViewController::verifyUserTextField()
{
    const Outlets outlets = this->outlets();
    const QString account = outlets.nameView->textField1->text();
    const QString password = outlets.pwdView->textField1->text();
    const char* failure = nullptr;
    if (account.isEmpty()) {
        failure = "请输入您的账号";
    } else if (password.isEmpty()) {
        failure = "请输入您的密码";
    } else if (outlets.pwd2View) {
        const QString confirmation = outlets.pwd2View->textField1->text();
        if (confirmation.isEmpty())
            failure = "请确认您的密码";
        else if (password != confirmation)
            failure = "前后密码不匹配";
    }
    if (!failure)
        return true;
    LoadingView::showTipMsgOnView(view(), localized(failure), kTipSeconds);
    return false;
}

// The attempt goes to the application object, which decides the action by the identity mode,
// reports a failure on the window (taking the spinner away) and announces a success.
void AccountFormViewController::submit()
{
    removeKeyBoardView();
    if (!verifyUserTextField())
        return;
    AppDelegate* app = AppDelegate::sharedAppDelegate();
    if (!app)
        return;
    const Outlets outlets = this->outlets();
    ResultInfoClass* user = app->commonUserInfo();
    user->setCommon_userInfoAccount(outlets.nameView->textField1->text());
    user->setCommon_userInfoPassword(GlobalClass::stringFromMD5(outlets.pwdView->textField1->text()));
    ProgressHud::showHUDAddedTo(app->window(), true);
    app->startAsynchronousQueryPersonInfo(m_isRegister);
}

// With the registration screen on top both screens get here; the second close finds nothing
// presented any more and does nothing.
void AccountFormViewController::loginStatusChanged(bool /*loggedIn*/)
{
    if (AppDelegate* app = AppDelegate::sharedAppDelegate())
        ProgressHud::hideHUDForView(app->window(), true);
    leftBtnAction();
}

void AccountFormViewController::leftBtnAction()
{
    ModalPresentation::dissModalSuperVC(nullptr, this, true);
}

#include "moc_AccountFormViewController.cpp"
