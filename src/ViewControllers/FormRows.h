#pragma once

#include <QString>

class FilterView;
class QLineEdit;

// A form row: a panel (FilterView) that holds a caption (label1) and its text field
// (textField1), from the row layout "AccountFormRow". The panels of one screen cannot carry
// their children in the screen's own layout, where the numbered names would clash.
// Returns the row's text field (null without a panel).
QLineEdit* setUpFormRow(FilterView* panel, const QString& caption, const QString& placeholder);
