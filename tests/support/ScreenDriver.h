#pragma once

#include <QString>
#include <QStringList>

class AlertView;
class ProgressHud;
class TableView;
struct IndexPath;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class ViewController;

// Any screen used as a user uses it: text typed into its fields, and the tips, the busy overlay
// and the alerts read off what shows.
namespace ScreenDriver {

// Replaces the field's text as typed: ASCII by key clicks, anything else as one text input.
void typeInto(QLineEdit* field, const QString& text);
// Text typed into a text view: the focus first (a click), then the text as one input.
void typeInto(QPlainTextEdit* textView, const QString& text);
void clickInto(QPlainTextEdit* textView);
// A click on the table's row, at a spot left of any accessory.
void clickRow(TableView* table, const IndexPath& indexPath);
// The text field of the screen's form row (a FilterView) of that name; null when there is none.
QLineEdit* rowField(ViewController* screen, const char* row);

// The texts of the tips that show on the view now, oldest first.
QStringList tipsOn(QWidget* view);
// The busy overlay over the view, null when none is up.
ProgressHud* busyOverlay(QWidget* view);

// The newest alert on screen, null when none is.
AlertView* visibleAlert();
// Waits for an alert to show; the newest one, null when none came.
AlertView* waitForAlert();

} // namespace ScreenDriver
