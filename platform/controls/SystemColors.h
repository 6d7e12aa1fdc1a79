#pragma once

#include "platform/gdi/Gdi.h"

#include <QColor>

// Colours as the runtime takes them: 0x00BBGGRR values, or system colours with the top bit set whose
// low byte is a Windows colour index (&H8000000F the button face, &H80000012 the button text,
// &H80000005 and &H80000008 the window background and text). System colours are translated through
// the application's Qt palette at the moment something is painted with them.
namespace vt {

constexpr gdi::COLORREF kSystemColourBit = 0x80000000u;

// The system colours the program names: the controls' default faces and texts.
constexpr gdi::COLORREF kWindowBackground = 0x80000005u;
constexpr gdi::COLORREF kWindowText = 0x80000008u;
constexpr gdi::COLORREF kButtonFace = 0x8000000Fu;
constexpr gdi::COLORREF kButtonText = 0x80000012u;

constexpr bool isSystemColour(gdi::COLORREF c)
{
    return (c & kSystemColourBit) != 0;
}

// The plain 0x00BBGGRR colour a value paints with: itself, or the palette colour a system colour
// stands for (an unknown index gives the window text colour).
gdi::COLORREF resolveColour(gdi::COLORREF c);

QColor toQColor(gdi::COLORREF c);

} // namespace vt
