#pragma once

#include "ViewControllers/BaseViewController.h"

#include <QList>

class FilterView;
class QAbstractButton;
class QLineEdit;
class QPushButton;

// What the login and the registration screen share: rows of an account name and a password (and
// on the registration screen its confirmation), a submit button and one link. Submitting checks
// the rows, puts the account name as typed and the password's digest into the current user,
// covers the window with a spinner and hands the attempt to the application object, which
// reports a failure itself and announces a success; on that announcement every living account
// screen takes the spinner away and closes the modal it sits in.
//
// The password itself is kept nowhere: only its digest leaves the screen.
class AccountFormViewController : public BaseViewController
{
    Q_OBJECT
public:
    // Closes the modal that the screen sits in (the whole navigation, not only this screen).
    void leftBtnAction();

protected:
    // The rows and controls that a screen's layout supplies.
    struct Outlets
    {
        FilterView* nameView = nullptr;
        FilterView* pwdView = nullptr;
        FilterView* pwd2View = nullptr; // the confirmation; registration only
        QPushButton* submitButton = nullptr;
        QAbstractButton* link = nullptr;
        const char* linkText = "";
        qreal linkFontSize = 0;
        QWidget* lastControl = nullptr; // its bottom edge is the form's height
    };

    AccountFormViewController(bool isRegister, QObject* parent);

    // Valid from loadView() on.
    virtual Outlets outlets() const = 0;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    qreal scrollViewHeight() override;
    void autoScrollFocus(const QRect& keyboardRect) override;
    void removeKeyBoardView() override;
    void loginStatusChanged(bool loggedIn) override;

    // The submission: of the submit button (connected by the screen) and of the last field's
    // return key.
    void submit();

private:
    void decorate();
    QList<QLineEdit*> inputFields() const;
    void textFieldEditEndAndExit(QLineEdit* field);
    bool verifyUserTextField();

    const bool m_isRegister;
};
