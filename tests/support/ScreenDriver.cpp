/*
 * Stateless helpers that act on and read from any screen as a user would, using QTest events and
 * lookups by object name. Each call works on the widgets passed to it, or, for alerts, on the ones
 * visible at that moment.
 */
#include "support/ScreenDriver.h"

#include "Platform/UI/AlertView.h"
#include "Platform/UI/ProgressHud.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "View/FilterView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>

namespace {

bool isAscii(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

namespace ScreenDriver {

void typeInto(QLineEdit* field, const QString& text)
{
    // Select-all followed by one Backspace clears the field through the keyboard, so edit signals
    // fire as they do for a user.
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    if (text.isEmpty())
        return;
    // QTest key clicks map only ASCII characters; any other text goes as a single key event that
    // carries the whole string.
    if (isAscii(text))
        QTest::keyClicks(field, text);
    else
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, text, Qt::NoModifier);
}

void typeInto(QPlainTextEdit* textView, const QString& text)
{
    clickInto(textView);
    if (!text.isEmpty())
        QTest::sendKeyEvent(QTest::Click, textView, Qt::Key_unknown, text, Qt::NoModifier);
}

void clickInto(QPlainTextEdit* textView)
{
    QTest::mouseClick(textView->viewport(), Qt::LeftButton);
}

void clickRow(TableView* table, const IndexPath& indexPath)
{
    const QRectF rect = table->rectForRowAtIndexPath(indexPath);
    // 60 points in from the row's left edge, vertically centred. Subtracting contentOffset turns
    // table coordinates into widget coordinates, so a scrolled row is hit where it shows.
    const QPointF spot(rect.left() + 60, rect.center().y()); // in the table's own coordinates
    QTest::mouseClick(table, Qt::LeftButton, {}, (spot - table->contentOffset()).toPoint());
}

QLineEdit* rowField(ViewController* screen, const char* row)
{
    auto* panel = screen->view()->findChild<FilterView*>(QLatin1String(row));
    return panel ? panel->textField1.data() : nullptr;
}

QStringList tipsOn(QWidget* view)
{
    QStringList tips;
    for (ProgressHud* hud : ProgressHud::allHUDsForView(view)) {
        // Only text-mode huds count as tips, and their text is read from the details label.
        if (hud->mode() != ProgressHud::Mode::Text)
            continue;
        if (auto* details = hud->findChild<QLabel*>("hudDetailsLabel"))
            tips << details->text();
    }
    return tips;
}

ProgressHud* busyOverlay(QWidget* view)
{
    for (ProgressHud* hud : ProgressHud::allHUDsForView(view)) {
        if (hud->mode() == ProgressHud::Mode::Indeterminate)
            return hud;
    }
    return nullptr;
}

AlertView* visibleAlert()
{
    const QList<AlertView*> alerts = AlertView::visibleAlerts();
    // The last entry of visibleAlerts is taken as the newest.
    return alerts.isEmpty() ? nullptr : alerts.last();
}

AlertView* waitForAlert()
{
    // Polls for up to 5000 ms with the event loop running, then reads the alert again.
    return QTest::qWaitFor([] { return visibleAlert() != nullptr; }, 5000) ? visibleAlert() : nullptr;
}

} // namespace ScreenDriver
