/*
 * Builds the look the lists share: a marquee laid over a header panel, and a table cell restyled
 * each time it is handed out, so a reused cell never keeps another look. Label colours are set
 * through each label's palette.
 */
#include "View/SharedListLook.h"

#include "Platform/UI/SystemFont.h"
#include "Platform/UI/TableView.h"
#include "View/TextFlowView.h"

#include <QLabel>

namespace {

// The platform's dark text and dark grey colours.
const QColor kDarkText(0, 0, 0);
const QColor kDarkGray(85, 85, 85);

const QString kPlainCellIdentifier = QStringLiteral("CellIndent");

void setTextColor(QLabel* label, const QColor& color)
{
    // Only the text role changes; the label's other palette roles stay as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

TextFlowView* paomaAdLabel(QWidget* topFilterView, const QString& text)
{
    if (!topFilterView || text.isEmpty())
        return nullptr;
    // 50 wider than the panel on each side, so copies enter and leave beyond the panel's visible
    // edges. A 320-wide panel gives x -50 and width 420.
    const QRect frame(-50, 40, topFilterView->width() + 100, 20);
    auto* marquee = new TextFlowView(frame, text, topFilterView);
    marquee->setTextColor(kDarkGray);
    marquee->setFont(SystemFont::ofSize(13));
    marquee->show();
    return marquee;
}

TableViewCell* plainListCell(TableView* tableView)
{
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kPlainCellIdentifier);
    // A reused cell keeps the style it was created with; only a new cell gets the subtitle style.
    if (!cell)
        cell = new TableViewCell(TableViewCell::Style::Subtitle, kPlainCellIdentifier);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::Gray);
    cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    cell->setBackgroundColor(Qt::transparent);
    cell->textLabel()->setFont(SystemFont::ofSize(17));
    setTextColor(cell->textLabel(), kDarkText);
    cell->detailTextLabel()->setFont(SystemFont::ofSize(13));
    setTextColor(cell->detailTextLabel(), kDarkGray);
    return cell;
}
