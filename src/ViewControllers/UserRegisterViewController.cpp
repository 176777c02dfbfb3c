/*
 * Builds the registration screen on the same account form as login. It adds the confirmation field
 * as a second password outlet and uses the agreement view as the last control. The submit button
 * calls submit(). The agreement view's second button pops back to the previous screen. Its first
 * button is a toggle: the toggle's state lives in a dynamic "selected" property, and its icon is
 * redrawn from the current style's check box whenever the state flips.
 */
#include "ViewControllers/UserRegisterViewController.h"

#include "General/Localized.h"
#include "Platform/UI/NavigationController.h"

#include "ui_UserRegisterViewController.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace {

// This is smaller than the login link's 15, to fit the longer "已经是会员?直接登录".
constexpr qreal kLinkFontSize = 11;
constexpr int kTogglePictureSize = 16;
// viewDidLoad and agreeMentBtnAction both read this property name, so they must use the same
// spelling.
const char* const kSelectedProperty = "selected";

// The toggle's picture for either state: the style's own check box.
QIcon agreementPicture(const QWidget* toggle, bool selected)
{
    // The pixmap is sized in device pixels but drawn at 16 logical pixels. For example, a ratio of
    // 2 gives a 32 by 32 pixmap that shows at 16 by 16.
    const qreal ratio = toggle->devicePixelRatioF();
    QPixmap picture(QSize(kTogglePictureSize, kTogglePictureSize) * ratio);
    picture.setDevicePixelRatio(ratio);
    // The transparent fill means only the drawn check box is visible on the button.
    picture.fill(Qt::transparent);
    QStyleOptionButton option;
    // initFrom copies the toggle's palette, direction and font; the rect and state are then set
    // explicitly.
    option.initFrom(toggle);
    option.rect = QRect(0, 0, kTogglePictureSize, kTogglePictureSize);
    // State_Enabled is always set, so the picture never looks disabled; only On or Off changes.
    option.state = QStyle::State_Enabled | (selected ? QStyle::State_On : QStyle::State_Off);
    QPainter painter(&picture);
    toggle->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, toggle);
    return QIcon(picture);
}

} // namespace

UserRegisterViewController::UserRegisterViewController(QObject* parent)
    : AccountFormViewController(true, parent)
{
    navigationItem()->setTitle(localized("注册"));
}

UserRegisterViewController::~UserRegisterViewController() = default;

void UserRegisterViewController::loadView()
{
    loadViewFromUi(ui);
}

void UserRegisterViewController::viewDidLoad()
{
    AccountFormViewController::viewDidLoad();
    connect(ui->registBtn, &QPushButton::clicked, this, &UserRegisterViewController::userRegistBtnAction);
    connect(ui->agreementView->button2, &QPushButton::clicked, this, &UserRegisterViewController::aleadyUserBtnAction);
    QPushButton* toggle = ui->agreementView->button1;
    // An unset property reads as false, so the toggle starts unchecked unless the form sets the
    // property.
    toggle->setIcon(agreementPicture(toggle, toggle->property(kSelectedProperty).toBool()));
    // The lambda hands the toggle to the action directly, so the action does not need to look up
    // the sender.
    connect(toggle, &QPushButton::clicked, this, [this, toggle] { agreeMentBtnAction(toggle); });
}

AccountFormViewController::Outlets UserRegisterViewController::outlets() const
{
    Outlets outlets;
    outlets.nameView = ui->nameView;
    outlets.pwdView = ui->pwdView;
    outlets.pwd2View = ui->pwd2View;
    outlets.submitButton = ui->registBtn;
    outlets.link = ui->agreementView->button2;
    outlets.linkText = "已经是会员?直接登录";
    outlets.linkFontSize = kLinkFontSize;
    outlets.lastControl = ui->agreementView;
    return outlets;
}

void UserRegisterViewController::userRegistBtnAction()
{
    submit();
}

void UserRegisterViewController::aleadyUserBtnAction()
{
    // Without a navigation controller the link does nothing.
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// The button's selected state, as a property of its own; its picture follows.
void UserRegisterViewController::agreeMentBtnAction(QAbstractButton* sender)
{
    // Each click flips the property. The icon is redrawn from the new value, so the picture and
    // the property stay in step.
    const bool selected = !sender->property(kSelectedProperty).toBool();
    sender->setProperty(kSelectedProperty, selected);
    sender->setIcon(agreementPicture(sender, selected));
}

#include "moc_UserRegisterViewController.cpp"
