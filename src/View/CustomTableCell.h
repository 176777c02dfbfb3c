#pragma once

#include "Platform/UI/TableViewCell.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

class ResultInfoClass;

// The cell of the exchange history and of the task records. Its widgets come from a layout
// ("ExchangeListCell" or "TaskListCell") in numbered slots, found by object name; a layout
// fills the ones it needs. The cell fills its labels from one record in one of two formats.
class CustomTableCell : public TableViewCell
{
    Q_OBJECT
public:
    // A cell in the default style without a layout.
    explicit CustomTableCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    // A new cell from the layout of that name; its reuse identifier is the name. An unknown
    // name gives a cell without a layout.
    static CustomTableCell* customTableViewCellWithNibName(const QString& nibName);

    // Every label back to empty text.
    void initLabels();
    // label1 the title, label2 "时间：", label3 "账号：", label4 "状态：". Nothing without a record.
    void updateExchangeListWithData(const ResultInfoClass* record);
    // label1 "[type]name", label2 "时间：", label3 "奖励：" with the point unit of now. Nothing
    // without a record.
    void updateTaskListWithData(const ResultInfoClass* record);

    QPointer<QLabel> imageView1, imageView2, imageView3, imageView4, imageView5;
    QPointer<QLabel> label1, label2, label3, label4, label5;
    QPointer<QPushButton> button1, button2, button3, button4, button5;
    QPointer<QAbstractButton> switch1, switch2, switch3, switch4, switch5;

private:
    void bindSlots();
};
