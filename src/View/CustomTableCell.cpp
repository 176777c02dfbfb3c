/*
 * Builds cells for the two list layouts and fills their labels from a record.
 * customTableViewCellWithNibName() picks the Designer Ui class by name and sets it up on the
 * content view. It then binds the numbered slot pointers by object name. The update methods write
 * formatted text into those slots and skip any slot the layout left empty.
 */
#include "View/CustomTableCell.h"

#include "General/AppCore.h"
#include "General/FormatArgument.h"
#include "General/ResultInfoClass.h"
#include "View/NumberedSlots.h"

#include "ui_ExchangeListCell.h"
#include "ui_TaskListCell.h"

namespace {

// A layout's widgets go into the cell's content view; the Ui object is only needed to build them.
template<class Ui>
CustomTableCell* cellFromLayout(const QString& name)
{
    auto* cell = new CustomTableCell(name);
    // The Ui object is a local that goes away on return; the widgets it created stay, parented to
    // the content view.
    Ui ui;
    ui.setupUi(cell->contentView());
    return cell;
}

void setText(QLabel* label, const QString& text)
{
    // A slot the layout did not fill, or whose label was deleted, is null and is skipped.
    if (label)
        label->setText(text);
}

} // namespace

CustomTableCell::CustomTableCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent)
{
}

CustomTableCell* CustomTableCell::customTableViewCellWithNibName(const QString& nibName)
{
    CustomTableCell* cell = nullptr;
    if (nibName == QLatin1String("ExchangeListCell"))
        cell = cellFromLayout<Ui::ExchangeListCell>(nibName);
    else if (nibName == QLatin1String("TaskListCell"))
        cell = cellFromLayout<Ui::TaskListCell>(nibName);
    else
        return new CustomTableCell(nibName);
    // Reached only for the two known layouts. A cell for an unknown name returns before this and
    // keeps every slot null, so its update methods set no text.
    cell->bindSlots();
    return cell;
}

void CustomTableCell::bindSlots()
{
    QWidget* root = contentView();
    bindNumberedSlots(root, "imageView", {&imageView1, &imageView2, &imageView3, &imageView4, &imageView5});
    bindNumberedSlots(root, "label", {&label1, &label2, &label3, &label4, &label5});
    bindNumberedSlots(root, "button", {&button1, &button2, &button3, &button4, &button5});
    bindNumberedSlots(root, "switch", {&switch1, &switch2, &switch3, &switch4, &switch5});
}

void CustomTableCell::initLabels()
{
    // Only the five labels are cleared; image views, buttons and switches keep their state.
    for (QLabel* label : {label1.data(), label2.data(), label3.data(), label4.data(), label5.data()})
        setText(label, QString());
}

void CustomTableCell::updateExchangeListWithData(const ResultInfoClass* record)
{
    if (!record)
        return;
    setText(label1, record->exchangeInfo_title());
    setText(label2, QStringLiteral("时间：%1").arg(formatArgument(record->exchangeInfo_time())));
    setText(label3, QStringLiteral("账号：%1").arg(formatArgument(record->exchangeInfo_payInfo())));
    setText(label4, QStringLiteral("状态：%1").arg(formatArgument(record->exchangeInfo_status())));
}

void CustomTableCell::updateTaskListWithData(const ResultInfoClass* record)
{
    if (!record)
        return;
    const AppCore* app = AppCore::shared();
    // Without a shared AppCore no unit name is available, and a null string is passed on as the
    // unit.
    const QString unit = app ? app->strPointName() : QString();
    setText(label1, QStringLiteral("[%1]%2").arg(formatArgument(record->taskInfo_type()),
                                                 formatArgument(record->taskInfo_name())));
    setText(label2, QStringLiteral("时间：%1").arg(formatArgument(record->taskInfo_time())));
    setText(label3, QStringLiteral("奖励：%1%2").arg(formatArgument(record->taskInfo_point()), formatArgument(unit)));
}

#include "moc_CustomTableCell.cpp"
