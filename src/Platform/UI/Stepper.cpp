/*
 * A fixed-size pair of minus and plus buttons that moves a clamped value by m_step. Each tap goes
 * through stepBy, which clamps through setValue and emits valueChanged only if the value really
 * moved. The setters re-clamp silently and re-run updateButtons, which keeps each button's enabled
 * state in line with whether the value sits at that end of the range.
 */
#include "Platform/UI/Stepper.h"

#include "Platform/UI/SystemFont.h"

#include <QHBoxLayout>
#include <QToolButton>

#include <algorithm>

namespace {

// The size of the platform's stepper.
constexpr int kWidth = 94;
constexpr int kHeight = 29;

// Buttons never take the focus, and both expand so that they share the stepper's fixed width.
QToolButton* makeButton(const QString& text, const char* objectName, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setText(text);
    button->setFont(SystemFont::ofSize(18));
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return button;
}

} // namespace

Stepper::Stepper(QWidget* parent)
    : QWidget(parent)
    , m_decrement(makeButton(QStringLiteral("−"), "stepperDecrement", this))
    , m_increment(makeButton(QStringLiteral("+"), "stepperIncrement", this))
{
    setObjectName(QStringLiteral("stepper"));
    // The plus button drops its left border, so the edge the two buttons share is drawn only once.
    setStyleSheet(QStringLiteral(
        "QToolButton { color: #007aff; border: 1px solid #007aff; background: transparent; }"
        "QToolButton:pressed { background: #d6e8ff; }"
        "QToolButton:disabled { color: #b3d4ff; border-color: #b3d4ff; }"
        "#stepperDecrement { border-top-left-radius: 4px; border-bottom-left-radius: 4px; }"
        "#stepperIncrement { border-top-right-radius: 4px; border-bottom-right-radius: 4px; border-left: none; }"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_decrement);
    layout->addWidget(m_increment);
    // The size is fixed to kWidth × kHeight; sizeHint reports the same pair.
    setFixedSize(kWidth, kHeight);
    connect(m_decrement, &QToolButton::clicked, this, [this] { stepBy(-m_step); });
    connect(m_increment, &QToolButton::clicked, this, [this] { stepBy(m_step); });
    updateButtons();
}

QSize Stepper::sizeHint() const
{
    return {kWidth, kHeight};
}

void Stepper::setValue(double value)
{
    // The upper bound is raised to the minimum when the maximum is below it, so std::clamp always
    // gets a valid range. For example, with minimum 5 and maximum 3 any value becomes 5.
    m_value = std::clamp(value, m_minimum, std::max(m_minimum, m_maximum));
    updateButtons();
}

void Stepper::setMinimumValue(double minimum)
{
    m_minimum = minimum;
    // Re-clamps the current value into the new range without emitting valueChanged.
    setValue(m_value);
}

void Stepper::setMaximumValue(double maximum)
{
    m_maximum = maximum;
    setValue(m_value);
}

void Stepper::setStepValue(double step)
{
    // A zero or negative step is ignored, and the previous step stays.
    if (step > 0)
        m_step = step;
}

void Stepper::stepBy(double delta)
{
    const double before = m_value;
    // A step that overshoots lands on the bound: with value 99.5, maximum 100 and step 1 the
    // result is 100, and the signal is still sent.
    setValue(m_value + delta);
    if (m_value != before)
        emit valueChanged();
}

void Stepper::updateButtons()
{
    // A button is disabled only once the value equals its bound, not when the next step would
    // merely pass it.
    m_decrement->setEnabled(m_value > m_minimum);
    m_increment->setEnabled(m_value < m_maximum);
}

#include "moc_Stepper.cpp"
