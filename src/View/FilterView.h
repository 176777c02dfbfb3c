#pragma once

#include "Platform/UI/TableView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

class FilterView;

// Answered by whatever wants to hear of taps on a panel's kind buttons.
class FilterViewDelegate
{
public:
    virtual ~FilterViewDelegate() = default;
    virtual void clickKindView(FilterView* view) = 0;
};

// A panel whose widgets come from a layout, in numbered slots. A layout fills the slots it
// needs and leaves the others null: after setupUi() on the panel, bindSlots() finds the
// children named "view1", "label1", "textField1", ... (imageViewN are labels showing a pixmap).
//
// The four actions may be connected to any control signal in a layout; the no-argument slot
// versions act on the control that sent the signal.
class FilterView : public QWidget
{
    Q_OBJECT
public:
    explicit FilterView(QWidget* parent = nullptr);
    ~FilterView() override;

    void bindSlots();

    QPointer<QWidget> view1, view2, view3, view4, view5;
    QPointer<QLabel> imageView1, imageView2, imageView3, imageView4, imageView5;
    QPointer<QLabel> label1, label2, label3, label4, label5;
    QPointer<QPushButton> button1, button2, button3, button4, button5;
    QPointer<QLineEdit> textField1, textField2, textField3, textField4, textField5;
    QPointer<QTextEdit> textView1;
    QPointer<TableView> tableView1;

    // Not owned. It gets clickKindView() only if it is a FilterViewDelegate.
    QObject* delegate() const { return m_delegate; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }

    void touchKindBtnAction(QWidget* sender);
    void touchCancelKindBtnAction(QWidget* sender);
    void tapKindBtnAction(QWidget* sender);
    void closeSheetViewBtnAction(QWidget* sender);

    // How long the sheet takes to slide away, and the delay before a touched control clears.
    static constexpr int kSheetSlideMs = 300;
    static constexpr int kTouchClearMs = 200;

public slots:
    void touchKindBtnAction();
    void touchCancelKindBtnAction();
    void tapKindBtnAction();
    void closeSheetViewBtnAction();

private:
    void hideSheetView();

    QPointer<QObject> m_delegate;
};
