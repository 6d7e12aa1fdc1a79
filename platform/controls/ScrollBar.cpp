/*
 * Wraps QScrollBar as the runtime's vertical scroll bar. Each setter refuses an out-of-range value
 * with RuntimeError before touching Qt. valueMoved splits Qt's value changes into Scroll while the
 * thumb is dragged and Change otherwise, and the release handler adds the Change for a finished
 * drag.
 */
#include "platform/controls/ScrollBar.h"

#include "platform/RuntimeError.h"

namespace vt {

namespace {

[[noreturn]] void refuse()
{
    throw RuntimeError(RuntimeError::InvalidPropertyValue);
}

} // namespace

ScrollBar::ScrollBar(QWidget* parent)
    : QScrollBar(Qt::Vertical, parent)
    , TwipsControl(this)
{
    setRange(0, 32767);
    setSingleStep(1);
    setPageStep(1);
    connect(this, &QAbstractSlider::valueChanged, this, &ScrollBar::valueMoved);
    // The value at press lets the release raise Change only for a new value: pressed at 10 and
    // dropped at 10 raises nothing.
    connect(this, &QAbstractSlider::sliderPressed, this, [this] { m_valueAtPress = value(); });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] {
        if (value() != m_valueAtPress)
            emit Change();
    });
}

void ScrollBar::setValue(std::int16_t value)
{
    if (value < minimum() || value > maximum())
        refuse();
    QScrollBar::setValue(value);
}

void ScrollBar::setMin(std::int16_t value)
{
    if (value > maximum())
        refuse();
    setMinimum(value);
}

void ScrollBar::setMax(std::int16_t value)
{
    if (value < minimum())
        refuse();
    setMaximum(value);
}

void ScrollBar::setSmallChange(std::int16_t value)
{
    if (value < 1)
        refuse();
    setSingleStep(value);
}

void ScrollBar::setLargeChange(std::int16_t value)
{
    if (value < 1)
        refuse();
    setPageStep(value);
}

void ScrollBar::valueMoved(int)
{
    // While the thumb is dragged the moves are Scroll; the drop is reported on release.
    if (isSliderDown())
        emit Scroll();
    else
        emit Change();
}

} // namespace vt
