#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class AlertView;

// What answers an alert. A QObject that implements this is passed to AlertView as its delegate.
class AlertViewDelegate
{
public:
    virtual ~AlertViewDelegate() = default;
    virtual void clickedButtonAtIndex(AlertView* /*alert*/, int /*buttonIndex*/) {}
    virtual void willDismissWithButtonIndex(AlertView* /*alert*/, int /*buttonIndex*/) {}
    virtual void didDismissWithButtonIndex(AlertView* /*alert*/, int /*buttonIndex*/) {}
};

// A message with buttons over the key window. Never blocks: show() opens a QMessageBox with
// open() and returns at once; the answer arrives through the delegate (clicked, will dismiss,
// did dismiss, in that order; the box is hidden before did dismiss). A delegate destroyed
// before the answer is not called. Button indexes: the cancel button is 0 when there is one,
// the other buttons follow in order. Texts are shown as plain text; the title is shown only
// when given. The alert deletes itself (later) once it has been answered.
//
// Tests find shown alerts with visibleAlerts() (or QApplication::activeModalWidget()) and
// answer by clicking a button of messageBox() (objectName "alertButton<index>") or with
// dismissWithClickedButtonIndex().
class AlertView : public QObject
{
    Q_OBJECT
public:
    AlertView(const QString& title, const QString& message, QObject* delegate, const QString& cancelButtonTitle,
              const QStringList& otherButtonTitles = {});
    ~AlertView() override;

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    QString title() const { return m_title; }
    QString message() const { return m_message; }
    int numberOfButtons() const { return m_buttonTitles.size(); }
    QString buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return m_cancelIndex; }

    void show();
    bool isVisible() const;
    // Answers the alert as if the button had been tapped (also before it is shown).
    void dismissWithClickedButtonIndex(int buttonIndex, bool animated);

    QMessageBox* messageBox() const { return m_box; }
    QAbstractButton* buttonAtIndex(int index) const; // of the shown box

    // Test seam: alerts shown and not yet dismissed, oldest first.
    static QList<AlertView*> visibleAlerts();

private:
    void answer(int buttonIndex);

    QString m_title;
    QString m_message;
    QPointer<QObject> m_delegate;
    QStringList m_buttonTitles;
    int m_cancelIndex = -1;
    int m_tag = 0;
    QPointer<QMessageBox> m_box;
    QList<QAbstractButton*> m_buttons;
    bool m_dismissed = false;
};
