#include "platform/gdi/Gdi.h"

#include "platform/services/Services.h"

#include <QImage>

#include <algorithm>
#include <utility>
#include <vector>

namespace gdi {

using detail::HandleTable;

namespace {

// Larger bitmaps are refused as GDI refuses what it cannot allocate (here: 256 Mi pixels).
constexpr long long kMaxBitmapPixels = 1LL << 28;

HandleTable& table() { return HandleTable::instance(); }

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
    image.fill(0xFF000000u);   // a new bitmap is black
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
    dc->brush = table().stockBrush(WHITE_BRUSH);
    return table().addDc(std::move(dc));
}

HBITMAP CreateCompatibleBitmap(HDC reference, int width, int height)
{
    const detail::Dc* dc = table().dc(reference);
    if (!dc || width < 0 || height < 0 || static_cast<long long>(width) * height > kMaxBitmapPixels)
        return 0;
    if (width == 0 || height == 0)
        return newBitmap(1, 1, true);   // documented: a 1 x 1 monochrome bitmap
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
            return 0;   // a bitmap can be selected into one DC at a time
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
            return FALSE;   // still selected into a DC: GDI refuses to delete it
        table().release(object);
        return TRUE;
    }
    case detail::Kind::Brush: {
        const detail::Brush* brush = table().brush(object);
        if (brush->stock)
            return TRUE;
        if (brush->selections > 0)
            return FALSE;   // still selected into a DC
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
        return 0;   // only the screen's DC is offered; windows draw through their own surfaces
    auto dc = std::make_unique<detail::Dc>();
    dc->screen = true;
    dc->brush = table().stockBrush(WHITE_BRUSH);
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
    return which == WHITE_BRUSH || which == BLACK_BRUSH ? table().stockBrush(which) : 0;
}

HBRUSH CreateSolidBrush(COLORREF colour)
{
    auto brush = std::make_unique<detail::Brush>();
    brush->colour = colour & 0xFFFFFF;
    return table().addBrush(std::move(brush));
}

BOOL TransparentBlt(HDC dest, int xDest, int yDest, int wDest, int hDest, HDC src, int xSrc, int ySrc,
                    int wSrc, int hSrc, COLORREF transparent)
{
    if (wDest <= 0 || hDest <= 0 || wSrc <= 0 || hSrc <= 0)
        return FALSE;
    detail::PixelSurface from(src);
    detail::PixelSurface to(dest);
    if (!from || !to)
        return FALSE;
    // The source rectangle must lie within the source bitmap.
    if (xSrc < 0 || ySrc < 0 || static_cast<long long>(xSrc) + wSrc > from.width()
        || static_cast<long long>(ySrc) + hSrc > from.height())
        return FALSE;

    // Copy the source rectangle first, so that a blit within one bitmap reads unchanged pixels.
    std::vector<COLORREF> source(static_cast<std::size_t>(wSrc) * static_cast<std::size_t>(hSrc));
    for (int y = 0; y < hSrc; ++y)
        for (int x = 0; x < wSrc; ++x)
            source[static_cast<std::size_t>(y) * wSrc + x] = from.get(xSrc + x, ySrc + y);

    // Only the part of the destination rectangle that lies on the bitmap is visited, so a huge
    // destination extent costs no more than the bitmap it lands on.
    const int dx0 = static_cast<int>(std::clamp<long long>(-static_cast<long long>(xDest), 0, wDest));
    const int dx1 = static_cast<int>(std::clamp<long long>(static_cast<long long>(to.width()) - xDest, 0, wDest));
    const int dy0 = static_cast<int>(std::clamp<long long>(-static_cast<long long>(yDest), 0, hDest));
    const int dy1 = static_cast<int>(std::clamp<long long>(static_cast<long long>(to.height()) - yDest, 0, hDest));
    if (dx0 >= dx1 || dy0 >= dy1)
        return TRUE;

    // Nearest neighbour: destination d of a span takes source floor((2d + 1) * wSrc / (2 * wDest)).
    std::vector<int> columns(static_cast<std::size_t>(dx1 - dx0));
    for (int d = dx0; d < dx1; ++d)
        columns[static_cast<std::size_t>(d - dx0)] = static_cast<int>((2LL * d + 1) * wSrc / (2LL * wDest));
    for (int dy = dy0; dy < dy1; ++dy) {
        const int y = yDest + dy;
        const int sy = static_cast<int>((2LL * dy + 1) * hSrc / (2LL * hDest));
        const COLORREF* row = &source[static_cast<std::size_t>(sy) * wSrc];
        for (int dx = dx0; dx < dx1; ++dx) {
            const COLORREF c = row[columns[static_cast<std::size_t>(dx - dx0)]];
            if (c != transparent)
                to.set(xDest + dx, y, c);
        }
    }
    return TRUE;
}

int SetBkMode(HDC dcHandle, int mode)
{
    detail::Dc* dc = table().dc(dcHandle);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    return std::exchange(dc->bkMode, mode);
}

COLORREF SetBkColor(HDC dcHandle, COLORREF colour)
{
    detail::Dc* dc = table().dc(dcHandle);
    if (!dc)
        return CLR_INVALID;
    return std::exchange(dc->bkColour, colour);
}

BOOL FloodFill(HDC dcHandle, int x, int y, COLORREF border)
{
    detail::Dc* dc = table().dc(dcHandle);
    if (!dc)
        return FALSE;
    detail::PixelSurface surface(dcHandle);
    if (!surface || surface.get(x, y) == CLR_INVALID || surface.get(x, y) == border)
        return FALSE;
    const detail::Brush* brush = table().brush(dc->brush);
    const COLORREF fill = brush ? brush->colour : 0xFFFFFF;

    // 4-connected, iterative: a stack of seeds and a record of visited pixels, so that a fill
    // colour equal to the region's own colour still ends.
    const int w = surface.width();
    const int h = surface.height();
    // A pixel is marked when it is pushed, so the stack never holds more entries than the bitmap
    // has pixels.
    std::vector<unsigned char> visited(static_cast<std::size_t>(w) * h, 0);
    std::vector<std::pair<int, int>> stack;
    const auto push = [&](int px, int py) {
        unsigned char& seen = visited[static_cast<std::size_t>(py) * w + px];
        if (seen || surface.get(px, py) == border)
            return;
        seen = 1;
        stack.emplace_back(px, py);
    };
    push(x, y);
    while (!stack.empty()) {
        const auto [px, py] = stack.back();
        stack.pop_back();
        surface.set(px, py, fill);
        if (px > 0) push(px - 1, py);
        if (px + 1 < w) push(px + 1, py);
        if (py > 0) push(px, py - 1);
        if (py + 1 < h) push(px, py + 1);
    }
    return TRUE;
}

std::uint32_t timeGetTime()
{
    return vt::services().clock().ticks();
}

std::size_t liveObjectCount()
{
    return table().live();
}

HBITMAP CreateBitmapFromImage(const QImage& image)
{
    if (image.isNull() || static_cast<long long>(image.width()) * image.height() > kMaxBitmapPixels)
        return 0;
    QImage copy = image.convertToFormat(QImage::Format_RGB32);
    copy.detach();
    return addBitmap(std::move(copy), false);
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
    return &bitmap->image;
}

HBITMAP selectedBitmap(HDC dcHandle)
{
    const detail::Dc* dc = table().dc(dcHandle);
    return dc ? dc->bitmap : 0;
}

} // namespace gdi
