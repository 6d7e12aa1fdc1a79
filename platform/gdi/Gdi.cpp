#include "platform/gdi/Gdi.h"

#include <QImage>

#include <algorithm>
#include <utility>
#include <vector>

namespace gdi {

using detail::HandleTable;

namespace {

using detail::kMaxBitmapPixels;

HandleTable& table()
{
    return HandleTable::instance();
}

HBITMAP addBitmap(QImage image, bool monochrome)
{
    auto bitmap = std::make_unique<detail::Bitmap>();
    bitmap->image = std::move(image);
    bitmap->monochrome = monochrome;
    bitmap->refresh();
    return table().addBitmap(std::move(bitmap));
}

// Keeps count of the DCs that hold a brush, so that DeleteObject can refuse a selected one.
void countSelection(HBRUSH handle, int delta)
{
    if (detail::Brush* brush = table().brush(handle))
        brush->selections += delta;
}

HBITMAP newBitmap(int width, int height, bool monochrome)
{
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return 0;
    image.fill(0xFF000000u); // a new bitmap is black
    return addBitmap(std::move(image), monochrome);
}

} // namespace

HDC CreateCompatibleDC(HDC reference)
{
    if (reference != 0 && !table().dc(reference))
        return 0;
    auto dc = std::make_unique<detail::Dc>();
    dc->bitmap = table().stockBitmap();
    dc->bits = table().bitmap(dc->bitmap);
    dc->brush = table().whiteBrush();
    return table().addDc(std::move(dc));
}

HBITMAP CreateCompatibleBitmap(HDC reference, int width, int height)
{
    const detail::Dc* dc = table().dc(reference);
    if (!dc || width < 0 || height < 0 || static_cast<long long>(width) * height > kMaxBitmapPixels)
        return 0;
    if (width == 0 || height == 0)
        return newBitmap(1, 1, true); // documented: a 1 x 1 monochrome bitmap
    // Compatible with the screen, or with the format of the bitmap the memory DC holds.
    const bool monochrome = !dc->screen && dc->bits && dc->bits->monochrome;
    return newBitmap(width, height, monochrome);
}

HGDIOBJ SelectObject(HDC dcHandle, HGDIOBJ object)
{
    detail::Dc* dc = table().dc(dcHandle);
    if (!dc)
        return 0;
    switch (table().kind(object)) {
    case detail::Kind::Bitmap: {
        detail::Bitmap* bitmap = table().bitmap(object);
        if (dc->screen)
            return 0;
        if (object == dc->bitmap)
            return object;
        if (!bitmap->stock && bitmap->selectedInto != 0)
            return 0; // a bitmap can be selected into one DC at a time
        const HGDIOBJ previous = dc->bitmap;
        if (detail::Bitmap* old = table().bitmap(previous); old && !old->stock)
            old->selectedInto = 0;
        dc->bitmap = object;
        dc->bits = bitmap;
        if (!bitmap->stock)
            bitmap->selectedInto = dcHandle;
        return previous;
    }
    case detail::Kind::Brush: {
        const HGDIOBJ previous = dc->brush;
        countSelection(previous, -1);
        countSelection(object, +1);
        dc->brush = object;
        return previous;
    }
    default:
        return 0;
    }
}

int GetObjectA(HGDIOBJ object, int size, void* buffer)
{
    const detail::Bitmap* bitmap = table().bitmap(object);
    if (!bitmap)
        return 0;
    if (!buffer)
        return static_cast<int>(sizeof(BITMAP));
    if (size < static_cast<int>(sizeof(BITMAP)))
        return 0;
    BITMAP description {};
    description.bmType = 0;
    description.bmWidth = bitmap->width;
    description.bmHeight = bitmap->height;
    description.bmPlanes = 1;
    description.bmBitsPixel = bitmap->monochrome ? 1 : 32;
    description.bmWidthBytes = ((bitmap->width * description.bmBitsPixel + 15) / 16) * 2;
    description.bmBits = 0;
    std::copy_n(reinterpret_cast<const unsigned char*>(&description), sizeof description,
                static_cast<unsigned char*>(buffer));
    return static_cast<int>(sizeof(BITMAP));
}

BOOL DeleteObject(HGDIOBJ object)
{
    switch (table().kind(object)) {
    case detail::Kind::Bitmap: {
        const detail::Bitmap* bitmap = table().bitmap(object);
        if (bitmap->stock)
            return TRUE;
        if (bitmap->selectedInto != 0)
            return FALSE; // still selected into a DC: GDI refuses to delete it
        table().release(object);
        return TRUE;
    }
    case detail::Kind::Brush: {
        const detail::Brush* brush = table().brush(object);
        if (brush->stock)
            return TRUE;
        if (brush->selections > 0)
            return FALSE; // still selected into a DC
        table().release(object);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

BOOL DeleteDC(HDC dcHandle)
{
    detail::Dc* dc = table().dc(dcHandle);
    if (!dc || dc->screen)
        return FALSE;
    if (dc->bits && !dc->bits->stock)
        dc->bits->selectedInto = 0;
    countSelection(dc->brush, -1);
    table().release(dcHandle);
    return TRUE;
}

HDC GetDC(HWND window)
{
    if (window != 0)
        return 0; // only the screen's DC is offered; windows draw through their own surfaces
    auto dc = std::make_unique<detail::Dc>();
    dc->screen = true;
    dc->brush = table().whiteBrush();
    return table().addDc(std::move(dc));
}

int ReleaseDC(HWND /*window*/, HDC dcHandle)
{
    const detail::Dc* dc = table().dc(dcHandle);
    if (!dc || !dc->screen)
        return 0;
    countSelection(dc->brush, -1);
    table().release(dcHandle);
    return 1;
}

HGDIOBJ GetStockObject(int which)
{
    switch (which) {
    case WHITE_BRUSH:
        return table().whiteBrush();
    case BLACK_BRUSH:
        return table().blackBrush();
    default:
        return 0;
    }
}

HBRUSH CreateSolidBrush(COLORREF colour)
{
    auto brush = std::make_unique<detail::Brush>();
    brush->colour = colour & 0xFFFFFF;
    return table().addBrush(std::move(brush));
}

BOOL TransparentBlt(HDC dest, int xDest, int yDest, int wDest, int hDest, HDC src, int xSrc, int ySrc, int wSrc,
                    int hSrc, COLORREF transparent)
{
    if (wDest <= 0 || hDest <= 0 || wSrc <= 0 || hSrc <= 0)
        return FALSE;
    detail::PixelSurface from(src);
    detail::PixelSurface to(dest);
    if (!from || !to)
        return FALSE;
    // The source rectangle must lie within the source bitmap.
    const Rect source {xSrc, ySrc, wSrc, hSrc};
    if (!from.bounds().contains(source))
        return FALSE;

    if (!to.writable())
        return TRUE;

    // Only the part of the destination rectangle that lies on the bitmap is visited, so a huge
    // destination extent costs no more than the bitmap it lands on. dx0..dx1 and dy0..dy1 are that
    // part's columns and rows counted from the destination rectangle's corner.
    const Rect visible = Rect {xDest, yDest, wDest, hDest}.intersected(to.bounds());
    if (visible.isEmpty())
        return TRUE;
    const int dx0 = static_cast<int>(static_cast<long long>(visible.x) - xDest);
    const int dx1 = dx0 + visible.width;
    const int dy0 = static_cast<int>(static_cast<long long>(visible.y) - yDest);
    const int dy1 = dy0 + visible.height;

    // A blit within one bitmap reads from a copy of the source rectangle, so that it sees the
    // pixels as they were before the copy began; between two bitmaps the source is read in place.
    std::vector<std::uint32_t> copy;
    const std::uint32_t* sourceOrigin = from.row(ySrc) + xSrc;
    std::ptrdiff_t sourceStride = from.row(1) - from.row(0);
    if (from.sameBitmap(to)) {
        copy.resize(static_cast<std::size_t>(wSrc) * static_cast<std::size_t>(hSrc));
        for (int y = 0; y < hSrc; ++y)
            std::copy_n(from.row(ySrc + y) + xSrc, wSrc, copy.data() + static_cast<std::size_t>(y) * wSrc);
        sourceOrigin = copy.data();
        sourceStride = wSrc;
    }

    // Nearest neighbour: destination d of a span takes source floor((2d + 1) * wSrc / (2 * wDest)).
    std::vector<int> columns(static_cast<std::size_t>(dx1 - dx0));
    for (int d = dx0; d < dx1; ++d)
        columns[static_cast<std::size_t>(d - dx0)] = static_cast<int>((2LL * d + 1) * wSrc / (2LL * wDest));
    const std::uint32_t key = detail::matchKey(transparent);
    const bool monochrome = to.monochrome();
    for (int dy = dy0; dy < dy1; ++dy) {
        const int sy = static_cast<int>((2LL * dy + 1) * hSrc / (2LL * hDest));
        const std::uint32_t* sourceRow = sourceOrigin + sy * sourceStride;
        std::uint32_t* out = to.writableRow(yDest + dy) + xDest;
        for (int dx = dx0; dx < dx1; ++dx) {
            const std::uint32_t raw = sourceRow[columns[static_cast<std::size_t>(dx - dx0)]];
            if (!detail::matches(raw, key))
                out[dx] = monochrome ? to.storable(detail::fromRgb32(raw)) : (raw | 0xFF000000u);
        }
    }
    return TRUE;
}

BOOL FloodFill(HDC dcHandle, int x, int y, COLORREF border)
{
    detail::Dc* dc = table().dc(dcHandle);
    if (!dc)
        return FALSE;
    detail::PixelSurface surface(dcHandle);
    if (!surface || !surface.writable() || surface.get(x, y) == CLR_INVALID || surface.get(x, y) == border)
        return FALSE;
    const detail::Brush* brush = table().brush(dc->brush);
    const std::uint32_t fill = surface.storable(brush ? brush->colour : 0xFFFFFF);
    const std::uint32_t borderKey = detail::matchKey(border);

    const int w = surface.width();
    const int h = surface.height();
    const auto pixel = [&](int px, int py) -> std::uint32_t& { return surface.writableRow(py)[px]; };

    // A pixel that already has the fill colour could not be told from a filled one, so a record of
    // filled pixels is kept only when the bitmap holds such a pixel; otherwise the fill colour
    // itself marks what is done.
    bool fillColourPresent = false;
    for (int py = 0; py < h && !fillColourPresent; ++py) {
        const std::uint32_t* row = surface.row(py);
        fillColourPresent = std::find(row, row + w, fill) != row + w;
    }
    std::vector<unsigned char> filled(fillColourPresent ? static_cast<std::size_t>(w) * h : 0, 0);
    const auto fillable = [&](int px, int py) {
        const std::uint32_t p = pixel(px, py);
        if (detail::matches(p, borderKey))
            return false;
        return fillColourPresent ? filled[static_cast<std::size_t>(py) * w + px] == 0 : p != fill;
    };

    // 4-connected scanline fill, iterative: each seed is widened to the whole run of its row, and
    // one seed is pushed for every run of fillable pixels above and below it.
    std::vector<std::pair<int, int>> seeds;
    seeds.emplace_back(x, y);
    while (!seeds.empty()) {
        const auto [sx, sy] = seeds.back();
        seeds.pop_back();
        if (!fillable(sx, sy))
            continue;
        int left = sx;
        while (left > 0 && fillable(left - 1, sy))
            --left;
        int right = sx;
        while (right + 1 < w && fillable(right + 1, sy))
            ++right;
        for (int px = left; px <= right; ++px) {
            pixel(px, sy) = fill;
            if (fillColourPresent)
                filled[static_cast<std::size_t>(sy) * w + px] = 1;
        }
        for (const int ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            bool inRun = false;
            for (int px = left; px <= right; ++px) {
                const bool open = fillable(px, ny);
                if (open && !inRun)
                    seeds.emplace_back(px, ny);
                inRun = open;
            }
        }
    }
    return TRUE;
}

std::size_t liveObjectCount()
{
    return table().live();
}

HBITMAP CreateBitmapFromImage(const QImage& image)
{
    return CreateBitmapFromImage(QImage(image)); // shares the pixels, so the bitmap copies them
}

HBITMAP CreateBitmapFromImage(QImage&& image)
{
    if (image.isNull() || static_cast<long long>(image.width()) * image.height() > kMaxBitmapPixels)
        return 0;
    const QSize size = image.size();
    QImage owned = std::move(image).convertToFormat(QImage::Format_RGB32);
    owned.detach(); // copies only pixels that something else still shares
    // A conversion or copy without memory gives a null image: no bitmap, as GDI answers.
    if (owned.isNull() || owned.size() != size || owned.constBits() == nullptr)
        return 0;
    return addBitmap(std::move(owned), false);
}

const QImage* bitmapImage(HBITMAP handle)
{
    detail::Bitmap* bitmap = table().bitmap(handle);
    if (!bitmap)
        return nullptr;
    bitmap->mayBeShared = true;
    return &bitmap->image;
}

QImage* bitmapImageForWriting(HBITMAP handle)
{
    detail::Bitmap* bitmap = table().bitmap(handle);
    if (!bitmap || bitmap->stock)
        return nullptr;
    // The caller paints onto the image; the cached view is re-read before the next pixel access.
    bitmap->mayBeShared = true;
    bitmap->viewStale = true;
    return &bitmap->image;
}

HBITMAP selectedBitmap(HDC dcHandle)
{
    const detail::Dc* dc = table().dc(dcHandle);
    return dc ? dc->bitmap : 0;
}

} // namespace gdi
