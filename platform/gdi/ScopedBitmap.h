#pragma once

#include "platform/gdi/Gdi.h"

namespace gdi {

// A bitmap made for one routine and deleted when the guard goes. Declare it before the
// ScopedMemoryDc that selects it, so that the context lets go of it first.
class ScopedBitmap {
public:
    ScopedBitmap() = default;
    explicit ScopedBitmap(HBITMAP bitmap)
        : m_bitmap(bitmap)
    {
    }
    ~ScopedBitmap();
    ScopedBitmap(const ScopedBitmap&) = delete;
    ScopedBitmap& operator=(const ScopedBitmap&) = delete;

    // Takes over `bitmap`, deleting the one held before.
    void reset(HBITMAP bitmap);

    HBITMAP get() const { return m_bitmap; }
    explicit operator bool() const { return m_bitmap != 0; }

private:
    HBITMAP m_bitmap = 0;
};

} // namespace gdi
