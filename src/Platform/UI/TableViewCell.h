#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;

// One row of a TableView. Built-in content, made on first use: an image on the left
// ("cellImageView", a label with a pixmap), the title ("cellTextLabel") and, in the subtitle
// style, a smaller text below it ("cellDetailTextLabel"); on the right an accessory: the
// disclosure indicator ("cellDisclosureIndicator") or a widget of the caller's (a stepper...).
// Custom cells put their own widgets into contentView(). Texts are plain text.
class TableViewCell : public QWidget
{
    Q_OBJECT
public:
    enum class Style { Default, Subtitle };
    enum class AccessoryType { None, DisclosureIndicator };
    enum class SelectionStyle { None, Blue, Gray, Default };

    TableViewCell(Style style, const QString& reuseIdentifier, QWidget* parent = nullptr);
    ~TableViewCell() override;

    Style cellStyle() const { return m_style; }
    QString reuseIdentifier() const { return m_reuseIdentifier; }

    QWidget* contentView() const { return m_contentView; }
    QLabel* imageView();
    QLabel* textLabel();
    // Null in the default style, which has no detail text.
    QLabel* detailTextLabel();

    AccessoryType accessoryType() const { return m_accessoryType; }
    void setAccessoryType(AccessoryType type);
    // A widget shown in place of the accessory type; the cell owns it. Null removes it.
    QWidget* accessoryView() const { return m_accessoryView; }
    void setAccessoryView(QWidget* view);

    SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(SelectionStyle style);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected, bool animated = false);

    // White by default; Qt::transparent lets the table's background through.
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);

    // Called when the table hands the cell out again for another row.
    virtual void prepareForReuse();
    // Places the built-in content and the accessory for the current size.
    virtual void layoutSubviews();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* makeLabel(const char* objectName, qreal fontSize);

    Style m_style;
    QString m_reuseIdentifier;
    QWidget* m_contentView;
    QLabel* m_imageView = nullptr;
    QLabel* m_textLabel = nullptr;
    QLabel* m_detailTextLabel = nullptr;
    AccessoryType m_accessoryType = AccessoryType::None;
    QWidget* m_indicator = nullptr;
    QPointer<QWidget> m_accessoryView;
    SelectionStyle m_selectionStyle = SelectionStyle::Default;
    bool m_selected = false;
    QColor m_backgroundColor = Qt::white;
};
