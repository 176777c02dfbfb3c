#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// A spinning wheel of spokes. It turns only while it is visible, so a hidden one costs nothing.
class ActivityIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit ActivityIndicator(int diameter, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_diameter;
    int m_step = 0;
    QColor m_color = Qt::white;
    QTimer* m_timer;
};
