/*
 * Keeps a control's geometry in twips and mirrors it to its widget in pixels. Each setter passes
 * the whole rectangle, with one value replaced, through apply(), which checks, stores, places the
 * widget and raises resized() on a new size.
 */
#include "platform/controls/TwipsControl.h"

#include "platform/Numbers.h"
#include "platform/RuntimeError.h"

#include <QWidget>

namespace vt {

namespace {

int toPixels(std::int32_t twips)
{
    return num::twipsToPixels(static_cast<double>(twips));
}

void checkSize(std::int32_t width, std::int32_t height)
{
    if (width < 0 || height < 0)
        throw RuntimeError(RuntimeError::InvalidPropertyValue);
}

} // namespace

TwipsControl::TwipsControl(QWidget* widget)
    : m_widget(widget)
{
}

void TwipsControl::setLeft(std::int32_t twips)
{
    apply(twips, m_top, m_width, m_height);
}
void TwipsControl::setTop(std::int32_t twips)
{
    apply(m_left, twips, m_width, m_height);
}
void TwipsControl::setWidth(std::int32_t twips)
{
    apply(m_left, m_top, twips, m_height);
}
void TwipsControl::setHeight(std::int32_t twips)
{
    apply(m_left, m_top, m_width, twips);
}

void TwipsControl::Move(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
{
    apply(left, top, width, height);
}

int TwipsControl::pixelWidth() const
{
    return toPixels(m_width);
}
int TwipsControl::pixelHeight() const
{
    return toPixels(m_height);
}

void TwipsControl::apply(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
{
    // The check comes before any field is written, so a refused size leaves the control unchanged.
    checkSize(width, height);
    const bool sizeChanged = width != m_width || height != m_height;
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    m_widget->setGeometry(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
    // Fields and widget are already updated, so a resized() override reads the new size.
    if (sizeChanged)
        resized();
}

} // namespace vt
