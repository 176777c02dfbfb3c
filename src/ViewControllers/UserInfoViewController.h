#pragma once

#include "General/NetWork.h"
#include "General/ResultInfoClass.h"
#include "Platform/System/HttpRequest.h"
#include "ViewControllers/BaseViewController.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace Ui {
class UserInfoViewController;
}

class QLineEdit;

// The profile form: nickname, phone, QQ number, Alipay account and the account holder's name
// of the current user. Editable ("账号设置", from the More tab) it sends the five texts with one
// "applyAccountInfo" under the busy overlay and merges the server's answer into the current
// user; read-only ("个人资料", from the User tab) it only shows them. The form stays open
// whatever the answer.
class UserInfoViewController : public BaseViewController
{
    Q_OBJECT
public:
    explicit UserInfoViewController(QObject* parent = nullptr);
    ~UserInfoViewController() override;

    // Read-only mode. Read when the view loads, so it is set before that; off by default.
    bool isDisableEdit() const { return m_isDisableEdit; }
    void setIsDisableEdit(bool disableEdit) { m_isDisableEdit = disableEdit; }

public slots:
    void rightBarBtnAction();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    qreal scrollViewHeight() override;
    void autoScrollFocus(const QRect& keyboardRect) override;
    void removeKeyBoardView() override;

private:
    // What the worker found in the answer: the status (null without one) and the user record
    // built from the last element of "item" (none when there was no usable one).
    struct AccountInfoAnswer
    {
        QString status;
        std::optional<ResultInfoClass> record;
    };

    QList<QLineEdit*> fields() const;
    void decorate();
    void setUpRows();
    void updateAccountInfoWithData(const ResultInfoClass* record);
    void textFieldEditEndAndExit(QLineEdit* field);
    bool verifyUserTextField();
    PostData accountInfoFields() const;
    // On the busy overlay's worker: the request and the reading of its answer.
    static AccountInfoAnswer applyAccountInfoRequest(const HttpRequestPtr& request);
    // Main thread, also after the form has gone: the server has stored the profile by then.
    static void applyAccountInfoResult(QPointer<UserInfoViewController> form, const AccountInfoAnswer& answer);
    void applyAccountInfoResultStatus(const QString& status);

    std::unique_ptr<Ui::UserInfoViewController> ui;
    bool m_isDisableEdit = false;
};
