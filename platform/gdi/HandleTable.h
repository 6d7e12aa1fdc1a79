#pragma once

#include "platform/gdi/Rect.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <vector>

// The objects behind gdi handles and the flat table that resolves them. Internal to the gdi layer
// and to routines that resolve a DC once per call for a hot loop (PixelSurface below).
namespace gdi::detail {

using Handle = std::uint32_t;
using Colour = std::uint32_t;

enum class Kind : std::uint8_t { Free, Dc, Bitmap, Brush };

// Larger bitmaps are refused as GDI refuses what it cannot allocate (here: 256 Mi pixels).
constexpr long long kMaxBitmapPixels = 1LL << 28;

// RGB32 pixels (0xffRRGGBB) to and from COLORREF (0x00BBGGRR).
// The raw value a colour is compared with, ignoring the alpha byte; a value with any of the top
// bits set (a system colour, CLR_INVALID) matches no pixel.
inline std::uint32_t matchKey(std::uint32_t c)
{
    return c > 0xFFFFFFu ? 0xFFFFFFFFu : (((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu));
}
inline bool matches(std::uint32_t raw, std::uint32_t key)
{
    return (raw & 0xFFFFFFu) == key;
}
inline Colour fromRgb32(std::uint32_t p)
{
    return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}
inline std::uint32_t toRgb32(Colour c)
{
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

struct Bitmap {
    QImage image;            // Format_RGB32, never shared while pixels are written
    bool monochrome = false; // pixels are kept black or white
    bool stock = false;
    Handle selectedInto = 0; // the DC that holds it, 0 when none (stock bitmaps: always 0)
    // Cached view of the pixels for the inline GetPixel; refreshed whenever the image may move.
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0; // in pixels

    // Set when the image has been handed out (bitmapImage) and so may share its pixels with a copy:
    // the next write detaches it first. Reads never do: they see the shared pixels, which are ours
    // until something writes.
    bool mayBeShared = false;
    // Set when the image has been handed out for painting, which may have moved its pixels: the
    // view is re-read before the next access.
    bool viewStale = false;

    void refresh(); // re-reads the view after the image changed
    void unshare(); // detaches the image and refreshes the view
    const std::uint32_t* readablePixels()
    {
        if (viewStale)
            refresh();
        return pixels;
    }
    std::uint32_t* writablePixels()
    {
        if (mayBeShared)
            unshare();
        else if (viewStale)
            refresh();
        return const_cast<std::uint32_t*>(pixels);
    }
    // The RGB32 value this bitmap stores for a colour: monochrome bitmaps keep the nearer of black
    // and white.
    std::uint32_t storable(Colour c) const
    {
        if (!monochrome)
            return toRgb32(c);
        const int sum = static_cast<int>((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF));
        return sum >= 384 ? 0xFFFFFFFFu : 0xFF000000u;
    }
};

struct Brush {
    Colour colour = 0xFFFFFF;
    bool stock = false;
    int selections = 0; // DCs that hold it; a selected brush cannot be deleted
};

struct Dc {
    bool screen = false; // from GetDC: no bitmap can be selected into it
    Handle bitmap = 0;
    Bitmap* bits = nullptr; // the object of `bitmap`, resolved at selection
    Handle brush = 0;
};

struct Slot {
    std::uint16_t generation = 0;
    Kind kind = Kind::Free;
    std::unique_ptr<Dc> dc;
    std::unique_ptr<Bitmap> bitmap;
    std::unique_ptr<Brush> brush;
};

class HandleTable {
public:
    static HandleTable& instance();

    Dc* dc(Handle h) { return valid(h, Kind::Dc) ? m_slots[h & 0xFFFF].dc.get() : nullptr; }
    Bitmap* bitmap(Handle h) { return valid(h, Kind::Bitmap) ? m_slots[h & 0xFFFF].bitmap.get() : nullptr; }
    Brush* brush(Handle h) { return valid(h, Kind::Brush) ? m_slots[h & 0xFFFF].brush.get() : nullptr; }
    Kind kind(Handle h) const { return validAny(h) ? m_slots[h & 0xFFFF].kind : Kind::Free; }

    Handle addDc(std::unique_ptr<Dc> dc);
    Handle addBitmap(std::unique_ptr<Bitmap> bitmap);
    Handle addBrush(std::unique_ptr<Brush> brush);
    void release(Handle h);

    std::size_t live() const { return m_live; }
    // Whether `count` more objects can be added before the table is full.
    bool hasRoomFor(std::size_t count) const { return m_free.size() + (0x10000 - m_slots.size()) >= count; }
    Handle stockBitmap() const { return m_stockBitmap; }
    Handle whiteBrush() const { return m_whiteBrush; }
    Handle blackBrush() const { return m_blackBrush; }

private:
    HandleTable();
    bool validAny(Handle h) const
    {
        const std::uint32_t index = h & 0xFFFF;
        return index != 0 && index < m_slots.size() && m_slots[index].kind != Kind::Free
            && m_slots[index].generation == (h >> 16);
    }
    bool valid(Handle h, Kind k) const { return validAny(h) && m_slots[h & 0xFFFF].kind == k; }
    Handle claim(Kind k);

    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
    std::size_t m_live = 0;
    Handle m_stockBitmap = 0;
    Handle m_whiteBrush = 0;
    Handle m_blackBrush = 0;
};

// A DC's selected bitmap resolved once, for loops that read and write many pixels with the exact
// semantics of GetPixel and SetPixel (reads outside give CLR_INVALID, writes outside do nothing).
class PixelSurface {
public:
    explicit PixelSurface(Handle dc);
    explicit operator bool() const { return m_bitmap != nullptr; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    Rect bounds() const { return {0, 0, m_width, m_height}; }

    Colour get(int x, int y) const
    {
        if (static_cast<unsigned>(x) >= static_cast<unsigned>(m_width)
            || static_cast<unsigned>(y) >= static_cast<unsigned>(m_height))
            return 0xFFFFFFFFu;
        return fromRgb32(m_read[y * m_stride + x]);
    }
    void set(int x, int y, Colour c)
    {
        if (static_cast<unsigned>(x) >= static_cast<unsigned>(m_width)
            || static_cast<unsigned>(y) >= static_cast<unsigned>(m_height) || m_bitmap->stock)
            return;
        if (!m_write)
            m_write = m_bitmap->writablePixels(), m_read = m_write;
        m_write[y * m_stride + x] = m_bitmap->storable(c);
    }

    // Whole rows of raw RGB32 pixels for loops that have done their own bounds checks. Writing
    // needs a bitmap that is not the stock one (writable()).
    const std::uint32_t* row(int y) const { return m_read + y * m_stride; }
    bool writable() const { return m_bitmap && !m_bitmap->stock; }
    std::uint32_t* writableRow(int y)
    {
        if (!m_write)
            m_write = m_bitmap->writablePixels(), m_read = m_write;
        return m_write + y * m_stride;
    }
    std::uint32_t storable(Colour c) const { return m_bitmap->storable(c); }
    bool monochrome() const { return m_bitmap->monochrome; }
    bool sameBitmap(const PixelSurface& other) const { return m_bitmap == other.m_bitmap; }

private:
    Bitmap* m_bitmap = nullptr;
    const std::uint32_t* m_read = nullptr;
    std::uint32_t* m_write = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::ptrdiff_t m_stride = 0;
};

} // namespace gdi::detail
