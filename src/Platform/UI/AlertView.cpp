/*
 * Wraps a QMessageBox in an object that lives until the alert has been answered. show() builds the
 * box from the stored titles and opens it without blocking. A button click, the Escape key and
 * dismissWithClickedButtonIndex() all end in answer(), and the m_dismissed guard lets that run
 * only once. A file-wide list holds the alerts that are shown and not yet answered. A box
 * destroyed along with its window calls no delegate; it only deletes the alert.
 */
#include "Platform/UI/AlertView.h"

#include "Platform/UI/Window.h"

#include <QLabel>
#include <QPushButton>

namespace {
// show() adds an alert here; answer(), the box's destroyed handler and the destructor remove it.
QList<AlertView*> g_visibleAlerts;
}

AlertView::AlertView(const QString& title, const QString& message, QObject* delegate,
                     const QString& cancelButtonTitle, const QStringList& otherButtonTitles)
    : m_title(title)
    , m_message(message)
    , m_delegate(delegate)
{
    if (!cancelButtonTitle.isEmpty()) {
        m_buttonTitles.append(cancelButtonTitle);
        m_cancelIndex = 0;
    }
    m_buttonTitles.append(otherButtonTitles);
}

AlertView::~AlertView()
{
    // This is set before the box is deleted, because deleting it fires the destroyed handler right
    // away. The handler then returns at once instead of scheduling deleteLater on an alert that is
    // already being destroyed.
    m_dismissed = true;
    g_visibleAlerts.removeAll(this);
    delete m_box.data();
}

QString AlertView::buttonTitleAtIndex(int index) const
{
    return m_buttonTitles.value(index);
}

QAbstractButton* AlertView::buttonAtIndex(int index) const
{
    return m_buttons.value(index);
}

QList<AlertView*> AlertView::visibleAlerts()
{
    return g_visibleAlerts;
}

bool AlertView::isVisible() const
{
    return m_box && !m_dismissed;
}

void AlertView::show()
{
    // A second show() does nothing, and so does a show() after the alert was answered.
    if (m_box || m_dismissed)
        return;
    m_box = new QMessageBox(Window::keyWindow());
    m_box->setIcon(QMessageBox::NoIcon);
    m_box->setTextFormat(Qt::PlainText);
    m_box->setWindowTitle(m_title);
    // Without a title, the message becomes the main text. With one, the title is the main text and
    // the message goes beneath it.
    if (m_title.isEmpty()) {
        m_box->setText(m_message);
    } else {
        m_box->setText(m_title);
        m_box->setInformativeText(m_message);
        // QMessageBox guesses the format of the informative text; ours is never markup.
        if (auto* informative = m_box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            informative->setTextFormat(Qt::PlainText);
    }
    for (int i = 0; i < m_buttonTitles.size(); ++i) {
        const bool cancel = i == m_cancelIndex;
        // The cancel button gets the reject role and becomes the escape button, so pressing Escape
        // answers with its index, which is 0.
        QPushButton* button = m_box->addButton(m_buttonTitles.at(i), cancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
        button->setObjectName(QStringLiteral("alertButton%1").arg(i));
        m_buttons.append(button);
        if (cancel)
            m_box->setEscapeButton(button);
    }
    connect(m_box, &QMessageBox::buttonClicked, this, [this](QAbstractButton* button) {
        // Buttons are appended in title order, so a button's position in m_buttons is its title
        // index.
        answer(int(m_buttons.indexOf(button)));
    });
    // A box taken down with its window cannot be answered any more.
    connect(m_box, &QObject::destroyed, this, [this] {
        if (m_dismissed)
            return;
        m_dismissed = true;
        g_visibleAlerts.removeAll(this);
        deleteLater();
    });
    g_visibleAlerts.append(this);
    m_box->open();
}

void AlertView::dismissWithClickedButtonIndex(int buttonIndex, bool /*animated*/)
{
    answer(buttonIndex);
}

void AlertView::answer(int buttonIndex)
{
    if (m_dismissed)
        return;
    // The alert leaves the visible list before any delegate call, so the delegate already sees it
    // gone.
    m_dismissed = true;
    g_visibleAlerts.removeAll(this);

    // The delegate may go away in any of its own calls.
    auto delegate = [this]() { return dynamic_cast<AlertViewDelegate*>(m_delegate.data()); };
    // The delegate is looked up again before each call. A delegate object that is not an
    // AlertViewDelegate gets no calls at all.
    if (auto* d = delegate())
        d->clickedButtonAtIndex(this, buttonIndex);
    if (auto* d = delegate())
        d->willDismissWithButtonIndex(this, buttonIndex);
    if (m_box)
        m_box->hide();
    if (auto* d = delegate())
        d->didDismissWithButtonIndex(this, buttonIndex);
    deleteLater();
}
