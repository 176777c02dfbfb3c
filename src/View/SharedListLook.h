#pragma once

#include <QString>

class QWidget;
class TableView;
class TableViewCell;
class TextFlowView;

// The look shared by the Task, Exchange, User and More lists.

// Adds the marquee of `text` to a list's header panel (topFilterView): from 50 points left of
// the panel to 50 points right of it, 40 points down, 20 high; dark grey, 13-point text.
// Nothing for an empty text or a missing panel. Returns the marquee (owned by the panel).
TextFlowView* paomaAdLabel(QWidget* topFilterView, const QString& text);

// A cell of the plain look for `tableView`, reused under "CellIndent" or new (subtitle style),
// and given the look every time: grey selection, disclosure indicator, clear background, a
// 17-point dark title and a 13-point dark grey detail. The caller fills its texts.
TableViewCell* plainListCell(TableView* tableView);
