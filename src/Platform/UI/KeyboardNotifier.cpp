/*
 * Fakes the soft keyboard's show and hide signals from the application's focus changes.
 * focusChanged() announces a show as soon as an editable text widget gains focus. It defers a hide
 * to hideIfNoInput() through a zero-delay timer, and the m_hidePending flag lets a later focus on
 * an input cancel that hide.
 */
#include "Platform/UI/KeyboardNotifier.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

KeyboardNotifier* KeyboardNotifier::instance()
{
    // Parented to qApp, so it lives as long as the application.
    static KeyboardNotifier* notifier = new KeyboardNotifier;
    return notifier;
}

KeyboardNotifier::KeyboardNotifier()
    : QObject(qApp)
{
    connect(qApp, &QApplication::focusChanged, this, &KeyboardNotifier::focusChanged);
}

bool KeyboardNotifier::isTextInput(const QWidget* widget)
{
    // A read-only field counts as no input, so focusing it hides the keyboard.
    if (const auto* lineEdit = qobject_cast<const QLineEdit*>(widget))
        return !lineEdit->isReadOnly();
    if (const auto* textEdit = qobject_cast<const QTextEdit*>(widget))
        return !textEdit->isReadOnly();
    if (const auto* plainTextEdit = qobject_cast<const QPlainTextEdit*>(widget))
        return !plainTextEdit->isReadOnly();
    return false;
}

void KeyboardNotifier::focusChanged(QWidget*, QWidget* now)
{
    if (isTextInput(now)) {
        // The same input getting focus back (its window was activated again) is no new input.
        if (m_shown && now == m_input) {
            // This cancels a hide that may still be queued and announces no second show.
            m_hidePending = false;
            return;
        }
        // Clearing the pending flag makes an already queued hideIfNoInput do nothing.
        m_hidePending = false;
        m_input = now;
        const QWidget* window = now->window();
        // The frame sits along the window's bottom edge, e.g. for a 320×480 window it is QRect(0,
        // 264, 320, 216).
        m_frame = QRect(0, window->height() - kKeyboardHeight, window->width(), kKeyboardHeight);
        m_shown = true;
        emit keyboardWillShow(m_frame);
        emit keyboardDidShow(m_frame);
        return;
    }
    // Focus leaving for another window of the desktop keeps the keyboard: the phone has none.
    if (!now && !QApplication::activeWindow())
        return;
    if (m_shown && !m_hidePending) {
        m_hidePending = true;
        // The hide waits for the event loop, so an input focused in between cancels it.
        QTimer::singleShot(0, this, &KeyboardNotifier::hideIfNoInput);
    }
}

void KeyboardNotifier::hideIfNoInput()
{
    if (!m_hidePending)
        return;
    m_hidePending = false;
    m_shown = false;
    m_input = nullptr;
    // Moved down by its own height, e.g. y 264 becomes 480, just below a 480-high window.
    const QRect gone = m_frame.translated(0, m_frame.height());
    emit keyboardWillHide(gone);
    emit keyboardDidHide(gone);
}

#include "moc_KeyboardNotifier.cpp"
