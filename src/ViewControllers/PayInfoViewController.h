#pragma once

#include "General/NetWork.h"
#include "Platform/System/HttpRequest.h"
#include "ViewControllers/BaseViewController.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>

namespace Ui {
class PayInfoViewController;
}

class QLineEdit;

// The cash-out form, pushed by the Exchange tab with the chosen option as dataResultInfo():
// the Alipay account twice and the holder's name, pre-filled from the current user. Submitting
// checks the fields and the total, then sends one "applySpendInfo" under the busy overlay and
// shows the answer as a tip. The form stays open whatever the outcome.
//
// A cash-out must never be sent twice: the request is never resent, nothing submits while the
// button is disabled (it is, while a cash-out runs), the busy overlay takes the keyboard, and
// taps less than a second after the last accepted one (on any cash-out form) are ignored.
class PayInfoViewController : public BaseViewController
{
    Q_OBJECT
public:
    explicit PayInfoViewController(QObject* parent = nullptr);
    ~PayInfoViewController() override;

    // Minimum time between two accepted taps on the submit button of any cash-out form.
    static constexpr qint64 kSubmitIntervalMs = 1000;

public slots:
    void applyBtnAction();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    qreal scrollViewHeight() override;
    void autoScrollFocus(const QRect& keyboardRect) override;
    void removeKeyBoardView() override;

private:
    QList<QLineEdit*> fields() const;
    void decorate();
    void updateAccountInfoWithData(const ResultInfoClass* record);
    void textFieldEditEndAndExit(QLineEdit* field);
    bool verifyUserTextField();
    PostData spendInfoFields(const ResultInfoClass& option) const;
    // On the busy overlay's worker: the one attempt, and the answer's status (null without one).
    static QString applyExchangeInfoRequest(const HttpRequestPtr& request);
    // Main thread, also after the form has gone: a success is added to the spent points.
    static void applyExchangeInfoResult(QPointer<PayInfoViewController> form, std::int32_t points,
                                        const QString& status);
    void applyExchangeInfoResultStatus(const QString& status);

    std::unique_ptr<Ui::PayInfoViewController> ui;
};
