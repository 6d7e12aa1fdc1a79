#pragma once

#include "platform/controls/TwipsControl.h"

#include <QScrollBar>

#include <cstdint>

namespace vt {

// The runtime's vertical scroll bar, with geometry in twips. Value, Min and Max are 16-bit numbers
// with Min <= Max; SmallChange is the step of the arrows, LargeChange the step of a click in the
// trough.
//
// - Assigning Value raises Change when the value changes; a value outside Min .. Max raises
//   RuntimeError 380 and changes nothing.
// - Lowering Max (or raising Min) past the value moves the value to the new limit and raises
//   Change, so the value always lies in the range and whatever follows it hears of the move.
// - The user's arrows, trough clicks and keys raise Change; dragging the thumb raises Scroll at
//   every move and Change once when the thumb is let go at a new value.
class ScrollBar : public QScrollBar, public TwipsControl {
    Q_OBJECT
public:
    explicit ScrollBar(QWidget* parent = nullptr);

    std::int16_t Value() const { return static_cast<std::int16_t>(value()); }
    void setValue(std::int16_t value);
    std::int16_t Min() const { return static_cast<std::int16_t>(minimum()); }
    void setMin(std::int16_t value);
    std::int16_t Max() const { return static_cast<std::int16_t>(maximum()); }
    void setMax(std::int16_t value);
    std::int16_t SmallChange() const { return static_cast<std::int16_t>(singleStep()); }
    void setSmallChange(std::int16_t value);
    std::int16_t LargeChange() const { return static_cast<std::int16_t>(pageStep()); }
    void setLargeChange(std::int16_t value);

signals:
    void Change();
    void Scroll();

private:
    void valueMoved(int value);

    int m_valueAtPress = 0;
};

} // namespace vt
