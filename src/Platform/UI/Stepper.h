#pragma once

#include <QWidget>

class QToolButton;

// A "−" and "+" pair that moves a value by a step within a range, as a phone's stepper does.
// Only a tap changes the value and sends valueChanged(); setting it from code is silent. A
// button whose step would leave the range is disabled.
// The buttons are "stepperDecrement" and "stepperIncrement".
class Stepper : public QWidget
{
    Q_OBJECT
public:
    explicit Stepper(QWidget* parent = nullptr);

    double value() const { return m_value; }
    void setValue(double value);
    double minimumValue() const { return m_minimum; }
    void setMinimumValue(double minimum);
    double maximumValue() const { return m_maximum; }
    void setMaximumValue(double maximum);
    double stepValue() const { return m_step; }
    void setStepValue(double step);

    QSize sizeHint() const override;

signals:
    void valueChanged();

private:
    void stepBy(double delta);
    void updateButtons();

    QToolButton* m_decrement;
    QToolButton* m_increment;
    double m_value = 0;
    double m_minimum = 0;
    double m_maximum = 100;
    double m_step = 1;
};
