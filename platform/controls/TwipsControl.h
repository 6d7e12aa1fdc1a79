#pragma once

#include <cstdint>

class QWidget;

namespace vt {

// The geometry every control of the runtime shares: Left, Top, Width and Height in whole twips,
// kept exactly as set and shown at twips / 15 pixels (rounded halves to even), so a layout reads
// back the values it wrote. It is a mix-in for a QWidget subclass: the subclass passes itself, as
// in `class ListBox : public QListWidget, public TwipsControl` with `TwipsControl(this)`.
//
// Setting Width or Height (or Move with a new size) raises resized() synchronously before the
// setter returns, as the runtime raises a control's Resize event; setting the size it already has
// raises nothing. A negative width or height is refused with RuntimeError 380 ("Invalid property
// value") and changes nothing. The twips are the truth: resizing the widget through Qt directly
// does not update them, so hosts size controls through these setters only.
class TwipsControl {
public:
    explicit TwipsControl(QWidget* widget);
    virtual ~TwipsControl() = default;
    TwipsControl(const TwipsControl&) = delete;
    TwipsControl& operator=(const TwipsControl&) = delete;

    std::int32_t Left() const { return m_left; }
    std::int32_t Top() const { return m_top; }
    std::int32_t Width() const { return m_width; }
    std::int32_t Height() const { return m_height; }
    void setLeft(std::int32_t twips);
    void setTop(std::int32_t twips);
    void setWidth(std::int32_t twips);
    void setHeight(std::int32_t twips);
    // Moves and sizes in one step; resized() is raised once if the size changed.
    void Move(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);

    // The control's size in pixels, as shown.
    int pixelWidth() const;
    int pixelHeight() const;

    QWidget* widget() const { return m_widget; }

protected:
    // The Resize event: the width or the height has just changed.
    virtual void resized() { }

private:
    void apply(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);

    QWidget* m_widget;
    std::int32_t m_left = 0;
    std::int32_t m_top = 0;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
};

} // namespace vt
