/*
 * Builds the shared row layout into a panel, sets its caption and placeholder, and returns the
 * row's text field, whose widgets then belong to the panel.
 */
#include "ViewControllers/FormRows.h"

#include "View/FilterView.h"

#include "ui_AccountFormRow.h"

QLineEdit* setUpFormRow(FilterView* panel, const QString& caption, const QString& placeholder)
{
    if (!panel)
        return nullptr;
    Ui::AccountFormRow row;
    row.setupUi(panel);
    row.label1->setText(caption);
    row.textField1->setPlaceholderText(placeholder);
    return row.textField1;
}
