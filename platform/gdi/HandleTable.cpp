#include "platform/gdi/HandleTable.h"

namespace gdi::detail {

void Bitmap::refresh()
{
    pixels = reinterpret_cast<const std::uint32_t*>(image.constBits());
    width = image.width();
    height = image.height();
    stride = image.bytesPerLine() / 4;
    viewStale = false;
}

void Bitmap::unshare()
{
    image.bits(); // detaches from any copy that shares the pixels
    mayBeShared = false;
    refresh();
}

HandleTable& HandleTable::instance()
{
    static HandleTable table;
    return table;
}

HandleTable::HandleTable()
{
    m_slots.resize(1); // index 0 is the null handle

    auto stock = std::make_unique<Bitmap>();
    stock->image = QImage(1, 1, QImage::Format_RGB32);
    stock->image.fill(0xFF000000u);
    stock->monochrome = true;
    stock->stock = true;
    stock->refresh();
    m_stockBitmap = addBitmap(std::move(stock));

    auto white = std::make_unique<Brush>();
    white->colour = 0xFFFFFF;
    white->stock = true;
    m_whiteBrush = addBrush(std::move(white));
    auto black = std::make_unique<Brush>();
    black->colour = 0;
    black->stock = true;
    m_blackBrush = addBrush(std::move(black));
    m_live = 0; // stock objects are not counted
}

Handle HandleTable::claim(Kind k)
{
    std::uint32_t index = 0;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        if (m_slots.size() > 0xFFFF)
            return 0; // the table is full: creation fails as it does when GDI runs out
        index = static_cast<std::uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    Slot& slot = m_slots[index];
    slot.kind = k;
    ++m_live;
    return (static_cast<std::uint32_t>(slot.generation) << 16) | index;
}

Handle HandleTable::addDc(std::unique_ptr<Dc> dc)
{
    const Handle h = claim(Kind::Dc);
    if (h)
        m_slots[h & 0xFFFF].dc = std::move(dc);
    return h;
}

Handle HandleTable::addBitmap(std::unique_ptr<Bitmap> bitmap)
{
    const Handle h = claim(Kind::Bitmap);
    if (h)
        m_slots[h & 0xFFFF].bitmap = std::move(bitmap);
    return h;
}

Handle HandleTable::addBrush(std::unique_ptr<Brush> brush)
{
    const Handle h = claim(Kind::Brush);
    if (h)
        m_slots[h & 0xFFFF].brush = std::move(brush);
    return h;
}

void HandleTable::release(Handle h)
{
    if (!validAny(h))
        return;
    const std::uint32_t index = h & 0xFFFF;
    Slot& slot = m_slots[index];
    slot.dc.reset();
    slot.bitmap.reset();
    slot.brush.reset();
    slot.kind = Kind::Free;
    // A new generation makes every copy of the old handle invalid (until the 16-bit count wraps).
    slot.generation = static_cast<std::uint16_t>(slot.generation + 1);
    m_free.push_back(index);
    --m_live;
}

PixelSurface::PixelSurface(Handle dc)
{
    Dc* d = HandleTable::instance().dc(dc);
    if (!d || !d->bits)
        return;
    m_bitmap = d->bits;
    m_read = m_bitmap->readablePixels(); // reading never copies the image; the first write may
    m_width = m_bitmap->width;
    m_height = m_bitmap->height;
    m_stride = m_bitmap->stride;
}

} // namespace gdi::detail
