#include "skin/PartBlitter.h"

#include "platform/Numbers.h"
#include "skin/SmoothStretch.h"

#include <array>

namespace vt::basGeneral {

namespace {

// The key colours in the order in which they are tested; magenta, the last, is also the fallback.
constexpr std::array<gdi::COLORREF, 8> kKeyColours {
    0x00FF95FFu, // light pink
    0x00989898u, // mid grey
    0x009E2294u, // purple
    0x00C2B8B1u, // blue-grey
    0x000000FFu, // red
    0x00000000u, // black
    0x00FFFFFFu, // white
    0x00FF00FFu, // magenta
};
constexpr gdi::COLORREF kMagenta = 0x00FF00FFu;

} // namespace

gdi::COLORREF detail::keyColourFor(gdi::COLORREF topLeft)
{
    for (const gdi::COLORREF key : kKeyColours)
        if (topLeft == key)
            return topLeft;
    return kMagenta;
}

gdi::COLORREF GetMaskColor(gdi::HDC dc)
{
    return detail::keyColourFor(gdi::GetPixel(dc, 0, 0));
}

void BlitPart(gdi::HDC destDC, std::int32_t xDest, std::int32_t yDest, std::int32_t wDest, std::int32_t hDest,
              gdi::HDC srcDC, std::int32_t xSrc, std::int32_t ySrc, std::int32_t wSrc, std::int32_t hSrc,
              gdi::COLORREF maskColour, std::int16_t smooth, detail::ComposerPaths paths)
{
    BlitPart(destDC, {xDest, yDest, wDest, hDest}, srcDC, {xSrc, ySrc, wSrc, hSrc}, maskColour, smooth, paths);
}

void BlitPart(gdi::HDC destDC, const gdi::Rect& dest, gdi::HDC srcDC, const gdi::Rect& src, gdi::COLORREF maskColour,
              std::int16_t smooth, detail::ComposerPaths paths)
{
    if (smooth == num::kTrue) {
        // The smooth stretch works in 16-bit coordinates; a value outside that range raises the
        // overflow error before anything is drawn, and the caller decides what to do with it.
        const std::int16_t sx = num::toInt16(src.x);
        const std::int16_t sy = num::toInt16(src.y);
        const std::int16_t sw = num::toInt16(src.width);
        const std::int16_t sh = num::toInt16(src.height);
        const std::int16_t dw = num::toInt16(dest.width);
        const std::int16_t dh = num::toInt16(dest.height);
        const std::int16_t dx = num::toInt16(dest.x);
        const std::int16_t dy = num::toInt16(dest.y);
        SmoothStretch(srcDC, sx, sy, sw, sh, dw, dh, dx, dy, destDC, paths);
        return;
    }
    gdi::TransparentBlt(destDC, dest.x, dest.y, dest.width, dest.height, srcDC, src.x, src.y, src.width, src.height,
                        maskColour);
}

} // namespace vt::basGeneral
