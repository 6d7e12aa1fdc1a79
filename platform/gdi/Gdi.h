#pragma once

#include "platform/gdi/HandleTable.h"

#include <cstddef>
#include <cstdint>

// A software stand-in for the Windows drawing functions the system calls by name. Device contexts
// and bitmaps live in one handle table; bitmaps hold their pixels in a QImage (RGB32). Colours that
// cross this interface are COLORREF values 0x00BBGGRR. Single-threaded, like the GUI it serves.
namespace gdi {

using HANDLE = std::uint32_t; // 0 means none
using HDC = HANDLE;
using HBITMAP = HANDLE;
using HBRUSH = HANDLE;
using HGDIOBJ = HANDLE;
using HWND = HANDLE;
using COLORREF = std::uint32_t;
using BOOL = int;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;
constexpr int WHITE_BRUSH = 0;
constexpr int BLACK_BRUSH = 4;

constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c)
{
    return static_cast<int>(c & 0xFF);
}
constexpr int GetGValue(COLORREF c)
{
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int GetBValue(COLORREF c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}

// The 24-byte bitmap description that GetObjectA fills (bmBits is 0: the pixels are not exposed).
struct BITMAP {
    std::int32_t bmType;
    std::int32_t bmWidth;
    std::int32_t bmHeight;
    std::int32_t bmWidthBytes;
    std::uint16_t bmPlanes;
    std::uint16_t bmBitsPixel;
    std::uint32_t bmBits;
};
static_assert(sizeof(BITMAP) == 24);

HDC CreateCompatibleDC(HDC reference);
HBITMAP CreateCompatibleBitmap(HDC reference, int width, int height);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
int GetObjectA(HGDIOBJ object, int size, void* buffer);
BOOL DeleteObject(HGDIOBJ object);
BOOL DeleteDC(HDC dc);
HDC GetDC(HWND window); // 0: the whole screen
int ReleaseDC(HWND window, HDC dc);
HGDIOBJ GetStockObject(int which);
HBRUSH CreateSolidBrush(COLORREF colour);

inline COLORREF GetPixel(HDC dc, int x, int y);
inline COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);
BOOL TransparentBlt(HDC dest, int xDest, int yDest, int wDest, int hDest, HDC src, int xSrc, int ySrc, int wSrc,
                    int hSrc, COLORREF transparent);
BOOL FloodFill(HDC dc, int x, int y, COLORREF border);

// Device contexts, bitmaps and brushes created and not yet deleted (stock objects and released
// screen DCs do not count). Tests compare it before and after a routine.
std::size_t liveObjectCount();

// Bridges to Qt for the layers that keep their drawing in a gdi bitmap. Not Windows functions.
// A returned image pointer is valid until the next gdi call; take a copy to keep the pixels.
HBITMAP CreateBitmapFromImage(const QImage& image); // a new bitmap holding a copy of the image
// The same for an image that owns its pixels (not one made over a caller's buffer): the bitmap takes
// them over without a copy where nothing else shares them.
HBITMAP CreateBitmapFromImage(QImage&& image);
const QImage* bitmapImage(HBITMAP bitmap);     // the pixels of a bitmap, or nullptr
QImage* bitmapImageForWriting(HBITMAP bitmap); // the same, for painting onto it
HBITMAP selectedBitmap(HDC dc);                // the bitmap selected into a DC, or 0

// The hot pair, inline: one table look-up, no allocation, no locking.
inline COLORREF GetPixel(HDC dc, int x, int y)
{
    const detail::Dc* d = detail::HandleTable::instance().dc(dc);
    detail::Bitmap* b = d ? d->bits : nullptr;
    if (!b)
        return CLR_INVALID;
    const std::uint32_t* pixels = b->readablePixels(); // a read never copies the image
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(b->width)
        || static_cast<unsigned>(y) >= static_cast<unsigned>(b->height))
        return CLR_INVALID;
    return detail::fromRgb32(pixels[y * b->stride + x]);
}

// Returns the colour written, or CLR_INVALID when the point is outside the bitmap.
inline COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour)
{
    detail::Dc* d = detail::HandleTable::instance().dc(dc);
    detail::Bitmap* b = d ? d->bits : nullptr;
    if (!b || b->stock || static_cast<unsigned>(x) >= static_cast<unsigned>(b->width)
        || static_cast<unsigned>(y) >= static_cast<unsigned>(b->height))
        return CLR_INVALID;
    const std::uint32_t stored = b->storable(colour);
    b->writablePixels()[y * b->stride + x] = stored;
    return detail::fromRgb32(stored);
}

} // namespace gdi
