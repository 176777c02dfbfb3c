#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

// The soft keyboard's notifications, without a keyboard. A text input gaining focus counts as
// the keyboard appearing at the bottom of the input's window (again for every newly focused
// input, so forms can scroll the new field into view); focus leaving every text input counts
// as the keyboard going away. Frames are in the coordinates of the input's window: while
// shown, kKeyboardHeight high along the window's bottom edge; the hide frame lies just below
// the window. Nothing is drawn.
//
// A hide is decided when the event loop next runs, so focus that passes through a non-input
// on its way to another input gives just the new show.
class KeyboardNotifier : public QObject
{
    Q_OBJECT
public:
    static constexpr int kKeyboardHeight = 216;

    // The process-wide notifier; made and hooked to the application's focus changes on first use.
    static KeyboardNotifier* instance();

    bool isKeyboardShown() const { return m_shown; }

    // Editable line edits, text edits and plain-text edits.
    static bool isTextInput(const QWidget* widget);

signals:
    void keyboardWillShow(const QRect& endFrameInWindow);
    void keyboardDidShow(const QRect& endFrameInWindow);
    void keyboardWillHide(const QRect& endFrameInWindow);
    void keyboardDidHide(const QRect& endFrameInWindow);

private:
    KeyboardNotifier();
    void focusChanged(QWidget* old, QWidget* now);
    void hideIfNoInput();

    bool m_shown = false;
    bool m_hidePending = false;
    QPointer<QWidget> m_input;
    QRect m_frame; // of the keyboard while shown
};
