#include "skin/SkinComposer.h"

#include "platform/Numbers.h"
#include "platform/RuntimeError.h"
#include "platform/gdi/ScopedBitmap.h"
#include "platform/gdi/ScopedMemoryDc.h"
#include "skin/DirectCompose.h"
#include "skin/PartBlitter.h"
#include "skin/SkinLayout.h"

#include <optional>

namespace vt::basGeneral {

namespace {

// A bitmap compatible with the screen; the screen's context is given back at once.
gdi::HBITMAP screenCompatibleBitmap(std::int32_t width, std::int32_t height)
{
    const gdi::HDC screen = gdi::GetDC(0);
    const gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(screen, width, height);
    gdi::ReleaseDC(0, screen);
    // A size that GDI takes but whose pixels cannot be had is an error, not a skin drawn on nothing.
    if (!bitmap && width > 0 && height > 0)
        throw RuntimeError(
            RuntimeError::OutOfMemory,
            QStringLiteral("Out of memory: no room for a skin of %1 x %2 pixels").arg(width).arg(height));
    return bitmap;
}

// The reference composition: slices through BlitPart into a working bitmap, then the
// keyed copy. The reference for the direct path, and the path for everything it does not take.
void drawThroughSlices(const PicturePtr& picture, gdi::HDC targetDC, std::int32_t& marginX, std::int32_t& marginY,
                       std::int32_t& width, std::int32_t& height, std::int16_t smooth, gdi::COLORREF backColour,
                       ScreenScale scale, detail::ComposerPaths paths)
{
    // The picture's bitmap, selected into a context of its own for this call and deselected again
    // on every way out; it belongs to the picture and is never deleted here.
    std::optional<gdi::ScopedMemoryDc> pictureContext;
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

    const int tx = scale.twipsX;
    const int ty = scale.twipsY;
    const auto px = [tx](std::int32_t twips) { return num::twipsToPixels(twips, tx); };
    const auto py = [ty](std::int32_t twips) { return num::twipsToPixels(twips, ty); };

    // The working bitmap is sized from the width and height as passed, before any default. The
    // bitmap guard is declared first so that the context lets go of the bitmap before it is deleted.
    gdi::ScopedBitmap workBitmap;
    gdi::ScopedMemoryDc workContext;
    workBitmap.reset(screenCompatibleBitmap(px(width), py(height)));
    workContext.select(workBitmap.get());
    const gdi::HDC work = workContext.dc();

    // A new bitmap is black; the fill from (1, 1) paints it with the context's white brush up to
    // the back colour, so it stays black for a black back colour or a bitmap one pixel wide or high.
    gdi::FloodFill(work, 1, 1, backColour);

    const std::int32_t pw = num::hiMetricToTwips(picture->width());
    const std::int32_t ph = num::hiMetricToTwips(picture->height());
    const gdi::COLORREF key = GetMaskColor(pictureDc);

    detail::resolveSkin(width, height, marginX, marginY, pw, ph, tx, ty);

    // Without a working bitmap nothing can be drawn, so the slices and the final copy are left out.
    if (!workBitmap)
        return;

    const detail::SkinLayout layout = detail::layoutSkin(width, height, marginX, marginY, pw, ph, tx, ty);
    // Corners, then edges, then the centre: where slices overlap the later one wins.
    for (const detail::SliceRect& slice : layout.slices)
        BlitPart(work, slice.dest, pictureDc, slice.src, key, smooth, paths);

    gdi::TransparentBlt(targetDC, 0, 0, layout.outW, layout.outH, work, 0, 0, layout.outW, layout.outH, key);
}

} // namespace

void DrawSkin(const PicturePtr& picture, gdi::HDC targetDC, std::int32_t& marginX, std::int32_t& marginY,
              std::int32_t& width, std::int32_t& height, std::int16_t smooth, gdi::COLORREF backColour,
              ScreenScale scale, detail::ComposerPaths paths)
{
    if (!picture)
        throw RuntimeError(RuntimeError::ObjectNotSet,
                           QStringLiteral("Object variable not set: DrawSkin was given no picture"));
    if (!paths.reference
        && detail::composeDirectly(picture, targetDC, marginX, marginY, width, height, smooth, backColour, scale,
                                   paths.kernel))
        return;
    drawThroughSlices(picture, targetDC, marginX, marginY, width, height, smooth, backColour, scale, paths);
}

} // namespace vt::basGeneral
