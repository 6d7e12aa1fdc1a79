#include "skin/SkinComposer.h"

#include "platform/Numbers.h"
#include "platform/RuntimeError.h"
#include "platform/services/Services.h"
#include "skin/PartBlitter.h"
#include "skin/ScopedBitmap.h"
#include "skin/ScopedMemoryDc.h"
#include "skin/SliceObserver.h"

#include <cmath>
#include <optional>

namespace vt::basGeneral {

namespace {

constexpr int kObjectNotSet = 91;

std::int32_t sub32(std::int32_t a, std::int32_t b)
{
    std::int32_t r = 0;
    if (__builtin_sub_overflow(a, b, &r))
        num::throwOverflow();
    return r;
}

std::int32_t add32(std::int32_t a, std::int32_t b)
{
    std::int32_t r = 0;
    if (__builtin_add_overflow(a, b, &r))
        num::throwOverflow();
    return r;
}

// Shrinks a margin one twip at a time while the picture's middle column (row) would be no more
// than a fifth of the picture: while size / 5 / perPixel >= (size - 2 * margin) / perPixel.
std::int32_t fitMargin(std::int32_t margin, std::int32_t pictureSize, int twipsPerPixel)
{
    const auto tooWide = [&](std::int32_t m) {
        return static_cast<double>(pictureSize) / 5 / twipsPerPixel
               >= static_cast<double>(sub32(pictureSize, num::mul32(2, m))) / twipsPerPixel;
    };
    // With a positive twips per pixel the test holds for every margin from some threshold near two
    // fifths of the picture upward, so a large margin may start its steps just above that threshold
    // and still stop where one-twip steps from its own value would.
    if (twipsPerPixel > 0 && tooWide(margin)) {
        const auto nearThreshold = static_cast<std::int32_t>(std::ceil(pictureSize * 0.4)) + 2;
        if (margin > nearThreshold && tooWide(nearThreshold))
            margin = nearThreshold;
    }
    while (tooWide(margin))
        --margin;
    return margin;
}

// A bitmap compatible with the screen; the screen's context is given back at once.
gdi::HBITMAP screenCompatibleBitmap(std::int32_t width, std::int32_t height)
{
    const gdi::HDC screen = gdi::GetDC(0);
    const gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(screen, width, height);
    gdi::ReleaseDC(0, screen);
    return bitmap;
}

} // namespace

void DrawSkin(const PicturePtr& picture, gdi::HDC targetDC, std::int32_t& marginX, std::int32_t& marginY,
              std::int32_t& width, std::int32_t& height, std::int16_t smooth, gdi::COLORREF backColour)
{
    if (!picture)
        throw RuntimeError(kObjectNotSet, QStringLiteral("Object variable not set: DrawSkin was given no picture"));

    // The picture's bitmap, selected into a context of its own for this call and deselected again
    // on every way out; it belongs to the picture and is never deleted here.
    std::optional<ScopedMemoryDc> pictureContext;
    if (picture->type() == Picture::TypeBitmap) {
        pictureContext.emplace();
        if (*pictureContext) {
            pictureContext->select(picture->handle());
            gdi::BITMAP description {};
            if (gdi::GetObjectA(picture->handle(), sizeof description, &description) == 0)
                return;
        }
    }
    const gdi::HDC pictureDc = pictureContext ? pictureContext->dc() : 0;

    const int tx = services().screen().twipsPerPixelX();
    const int ty = services().screen().twipsPerPixelY();
    const auto px = [tx](std::int32_t twips) { return num::twipsToPixels(twips, tx); };
    const auto py = [ty](std::int32_t twips) { return num::twipsToPixels(twips, ty); };

    // The working bitmap is sized from the width and height as passed, before any default. The
    // bitmap guard is declared first so that the context lets go of the bitmap before it is deleted.
    ScopedBitmap workBitmap;
    ScopedMemoryDc workContext;
    workBitmap.reset(screenCompatibleBitmap(px(width), py(height)));
    workContext.select(workBitmap.get());
    const gdi::HDC work = workContext.dc();

    // A new bitmap is black; the fill from (1, 1) paints it with the context's white brush up to
    // the back colour, so it stays black for a black back colour or a bitmap one pixel wide or high.
    gdi::SetBkMode(work, gdi::TRANSPARENT);
    gdi::SetBkColor(work, backColour);
    gdi::FloodFill(work, 1, 1, backColour);

    const std::int32_t pw = num::hiMetricToTwips(picture->width());
    const std::int32_t ph = num::hiMetricToTwips(picture->height());
    const gdi::COLORREF key = GetMaskColor(pictureDc);

    if (width < 1) {
        width = 1000;
        height = 300;
    }
    if (marginX < 1) {
        marginX = 60;
        marginY = 60;
    }
    marginX = fitMargin(marginX, pw, tx);
    marginY = fitMargin(marginY, ph, ty);

    // Without a working bitmap nothing can be drawn, so the slices and the final copy are left out.
    if (!workBitmap)
        return;

    const std::int32_t w = width;
    const std::int32_t h = height;
    const std::int32_t mx = marginX;
    const std::int32_t my = marginY;
    const std::int32_t cornerW = px(mx);
    const std::int32_t cornerH = py(my);
    const std::int32_t rightX = px(sub32(w, mx));
    const std::int32_t bottomY = py(sub32(h, my));
    const std::int32_t srcRightX = px(sub32(pw, mx));
    const std::int32_t srcBottomY = py(sub32(ph, my));
    // Stretched destination extents carry five extra twips, so that a middle slice reaches the far
    // corner where rounding would otherwise leave a column or row uncovered.
    const std::int32_t middleW = px(add32(sub32(w, num::mul32(2, mx)), 5));
    const std::int32_t middleH = py(add32(sub32(h, num::mul32(2, my)), 5));
    const std::int32_t srcMiddleW = px(sub32(pw, num::mul32(2, mx)));
    const std::int32_t srcMiddleH = py(sub32(ph, num::mul32(2, my)));

    const auto slice = [&](std::int32_t xDest, std::int32_t yDest, std::int32_t wDest, std::int32_t hDest,
                           std::int32_t xSrc, std::int32_t ySrc, std::int32_t wSrc, std::int32_t hSrc) {
        detail::reportSlice({xDest, yDest, wDest, hDest, xSrc, ySrc, wSrc, hSrc, key, smooth});
        BlitPart(work, xDest, yDest, wDest, hDest, pictureDc, xSrc, ySrc, wSrc, hSrc, key, smooth);
    };
    // Corners, then edges, then the centre: where slices overlap the later one wins.
    slice(0, 0, cornerW, cornerH, 0, 0, cornerW, cornerH);
    slice(rightX, 0, cornerW, cornerH, srcRightX, 0, cornerW, cornerH);
    slice(0, bottomY, cornerW, cornerH, 0, srcBottomY, cornerW, cornerH);
    slice(rightX, bottomY, cornerW, cornerH, srcRightX, srcBottomY, cornerW, cornerH);
    slice(cornerW, 0, middleW, cornerH, cornerW, 0, srcMiddleW, cornerH);
    slice(cornerW, bottomY, middleW, cornerH, cornerW, srcBottomY, srcMiddleW, cornerH);
    slice(0, cornerH, cornerW, middleH, 0, cornerH, cornerW, srcMiddleH);
    slice(rightX, cornerH, cornerW, middleH, srcRightX, cornerH, cornerW, srcMiddleH);
    slice(cornerW, cornerH, middleW, middleH, cornerW, cornerH, srcMiddleW, srcMiddleH);

    const std::int32_t outW = px(w);
    const std::int32_t outH = py(h);
    gdi::TransparentBlt(targetDC, 0, 0, outW, outH, work, 0, 0, outW, outH, key);
}

} // namespace vt::basGeneral
