#include "ViewControllers/FeedBackViewController.h"

#include "General/AppCore.h"
#include "General/ClassMethods.h"
#include "General/Localized.h"
#include "View/LoadingView.h"
#include "View/ReachabilityGate.h"

#include "ui_FeedBackViewController.h"

#include <QEvent>

namespace {

constexpr double kTipSeconds = 1.0;
constexpr qreal kBottomMargin = 20;

// The platform's light grey (the prompt) and dark text colour (what the user writes).
const QColor kPromptColor(170, 170, 170);
const QColor kTextColor(0, 0, 0);

// Through the style sheet: the form's style sheet would override a palette.
void setTextColor(QPlainTextEdit* textView, const QColor& color)
{
    textView->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
}

} // namespace

FeedBackViewController::FeedBackViewController(QObject* parent)
    : BaseViewController(parent)
{
    navigationItem()->setTitle(localized("意见反馈"));
    navigationItem()->setRightBarButtonItem(new BarButtonItem(localized("提交"), [this] { rightBarBtnAction(); }));
}

FeedBackViewController::~FeedBackViewController() = default;

void FeedBackViewController::loadView()
{
    loadViewFromUi(ui);
}

void FeedBackViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    view()->setStyleSheet(QStringLiteral(
        "#feedTextView, #phoneView { border: 1px solid rgb(217, 217, 217); border-radius: 3px; background: white; }"));
    ui->feedTextView->installEventFilter(this);
    setTextColor(ui->feedTextView, kPromptColor);
    ui->feedTextView->setPlainText(localized("聆听每一位用户的宝贵意见！"));
    ui->phoneTextField->setPlaceholderText(localized("请输入您的联系电话"));
}

// The text view begins editing when it takes the focus (a click, the Tab key).
bool FeedBackViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (ui && watched == ui->feedTextView && event->type() == QEvent::FocusIn)
        textViewShouldBeginEditing();
    return BaseViewController::eventFilter(watched, event);
}

void FeedBackViewController::textViewShouldBeginEditing()
{
    if (!m_isFirstEdit)
        return;
    setTextColor(ui->feedTextView, kTextColor);
    ui->feedTextView->clear();
    m_isFirstEdit = false;
}

qreal FeedBackViewController::scrollViewHeight()
{
    QLineEdit* phone = ui->phoneTextField;
    const QPoint bottom = phone->mapTo(ui->formContentView, QPoint(0, phone->height()));
    return bottom.y() + kBottomMargin;
}

void FeedBackViewController::autoScrollFocus(const QRect& keyboardRect)
{
    scrollFocusedFieldAboveKeyboard({ui->feedTextView, ui->phoneTextField}, keyboardRect);
}

void FeedBackViewController::removeKeyBoardView()
{
    ui->feedTextView->clearFocus();
    ui->phoneTextField->clearFocus();
}

// Blanks count as entered; only empty entries fail. The prompt counts as no feedback.
bool FeedBackViewController::verifyTextField()
{
    const char* failure = nullptr;
    if (m_isFirstEdit || ui->feedTextView->toPlainText().isEmpty())
        failure = "请输入您的反馈意见";
    else if (ui->phoneTextField->text().isEmpty())
        failure = "请输入您的联系方式";
    if (!failure)
        return true;
    LoadingView::showTipMsgOnView(view(), localized(failure), kTipSeconds);
    return false;
}

void FeedBackViewController::rightBarBtnAction()
{
    // The button sits in the navigation bar, outside the busy overlay: one suggestion at a time.
    if (m_isSubmitting || !isViewLoaded())
        return;
    if (!ReachabilityGate::isReachableWithShowView(view()))
        return;
    removeKeyBoardView();
    if (!verifyTextField())
        return;

    m_isSubmitting = true;
    const HttpRequestPtr request = NetWork::applySuggestionInfoWithPostData(suggestionFields());
    LoadingView::showLoadingOnView(
        view(), localized("正在提交中"), [request] { return applySuggestionInfo(request); }, this,
        [this](bool answered) { applySuggestionResultOnMainUI(answered); });
}

PostData FeedBackViewController::suggestionFields() const
{
    const AppCore* app = AppCore::shared();
    return {
        {QStringLiteral("pappId"), app ? app->settings().bundleIdentifier : QString()},
        {QStringLiteral("psuggestion"), ui->feedTextView->toPlainText()},
        {QStringLiteral("pmobilephone"), ui->phoneTextField->text()},
        {QStringLiteral("pcreatTime"), ClassMethods::stringFromDate()},
        {QStringLiteral("psingKey"), app ? app->requestSignature() : QString()},
    };
}

bool FeedBackViewController::applySuggestionInfo(const HttpRequestPtr& request)
{
    request->startSynchronous();
    return !request->failed();
}

// Whatever the server answered, the user is thanked; no answer at all is said so.
void FeedBackViewController::applySuggestionResultOnMainUI(bool answered)
{
    m_isSubmitting = false;
    LoadingView::showTipMsgOnView(view(), answered ? localized("感谢您的支持!") : localized("服务器未开启或网络有问题"),
                                  kTipSeconds);
}

#include "moc_FeedBackViewController.cpp"
