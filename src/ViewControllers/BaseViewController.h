#pragma once

#include "General/ResultInfoClass.h"
#include "Platform/System/HttpRequest.h"
#include "Platform/System/RequestQueue.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/ViewController.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <memory>
#include <optional>

// The base of every screen that is not a list: a form in a scroll view whose content grows
// while the keyboard is shown, a tap outside the form's buttons that hides the keyboard, the
// login observer and the teardown of the screen's asynchronous requests.
//
// A screen loads its Designer layout (named after the class) and calls the base's
// viewDidLoad() first in its own:
//
//     class PayInfoViewController : public BaseViewController {
//         std::unique_ptr<Ui::PayInfoViewController> ui;
//         void loadView() override { loadViewFromUi(ui); }
//         void viewDidLoad() override { BaseViewController::viewDidLoad(); ... }
//         qreal scrollViewHeight() override { ... }
//     };
//
// The base finds its outlets in the layout by object name: "mainView" (any widget),
// "bgScrollView" (a ScrollView; its child widget is the form's content) and the optional
// "keyBarView" (a bar shown above the keyboard). Header panels and form rows (FilterView) of
// the layout have their numbered slots bound.
//
// The login notification and the keyboard notifications are observed from creation to
// destruction, so a screen covered by another still follows every keyboard.
class BaseViewController : public ViewController
{
    Q_OBJECT
public:
    explicit BaseViewController(QObject* parent = nullptr);
    ~BaseViewController() override;

    QWidget* mainView() const { return m_mainView; }
    ScrollView* bgScrollView() const { return m_bgScrollView; }
    QWidget* keyBarView() const { return m_keyBarView; }

    // The record the screen is opened with (the cash-out option); absent elsewhere.
    const std::optional<ResultInfoClass>& dataResultInfo() const { return m_dataResultInfo; }
    void setDataResultInfo(const ResultInfoClass& record) { m_dataResultInfo = record; }

    // A screen's own queue of asynchronous requests, and its single asynchronous request. Both
    // are cancelled, callbacks dropped, when the screen goes.
    RequestQueue* netWorkQueue() const { return m_netWorkQueue.get(); }
    void setNetWorkQueue(std::unique_ptr<RequestQueue> queue) { m_netWorkQueue = std::move(queue); }
    HttpRequestPtr listRequest() const { return m_listRequest; }
    void setListRequest(const HttpRequestPtr& request) { m_listRequest = request; }

public slots:
    // For buttons of a layout (a "done" key on the key bar, a voice-input key): both hide the
    // keyboard through removeKeyBoardView().
    void hideKeyboardBtnAction();
    void talkInputBtnAction();

protected:
    void viewDidLoad() override;

    // The form's content height: on loading and on every keyboard show and hide. The base
    // answers the scroll view's own height (0 without one).
    virtual qreal scrollViewHeight();
    // After the content has grown for a keyboard; the keyboard's frame in the view's coordinates.
    virtual void autoScrollFocus(const QRect& /*keyboardRect*/) {}
    // Make the form's inputs give up the focus (which hides the keyboard).
    virtual void removeKeyBoardView() {}
    // Last step of viewDidLoad().
    virtual void initInputView() {}
    // On every "loginStatusChangedMsg".
    virtual void loginStatusChanged(bool /*loggedIn*/) {}

    // What the forms do in autoScrollFocus(): the first of `fields` that has the focus (none: a
    // zero frame) has its bottom edge scrolled up to the keyboard's top edge, when it lies below.
    // A field is any input: a text field, a text view.
    void scrollFocusedFieldAboveKeyboard(const QList<QWidget*>& fields, const QRect& keyboardRect);
    template <class Field>
    void scrollFocusedFieldAboveKeyboard(const QList<Field*>& fields, const QRect& keyboardRect)
    {
        scrollFocusedFieldAboveKeyboard(QList<QWidget*>(fields.begin(), fields.end()), keyboardRect);
    }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keyboardWillShow(const QRect& endFrameInWindow);
    void keyboardWillHide(const QRect& endFrameInWindow);
    void tapGestureAction();
    bool touchMayBeginTap(const QPoint& viewportPosition) const;
    void setContentHeight(qreal height);

    QPointer<QWidget> m_mainView;
    QPointer<ScrollView> m_bgScrollView;
    // The scroll view's viewport, watched for taps. It has a pointer of its own because it
    // still gets events while a container deletes the view tree, when its scroll view is half
    // destroyed and must not be touched.
    QPointer<QWidget> m_bgViewport;
    QPointer<QWidget> m_keyBarView;
    std::optional<ResultInfoClass> m_dataResultInfo;
    std::unique_ptr<RequestQueue> m_netWorkQueue;
    HttpRequestPtr m_listRequest;

    // The tap recognizer: a press on the form (not on a button) that ends as a release nearby.
    bool m_tapPossible = false;
    QPoint m_tapStart;
};
