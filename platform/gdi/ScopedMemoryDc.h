#pragma once

#include "platform/gdi/Gdi.h"

namespace gdi {

// A memory device context for the guard's lifetime. A bitmap selected through the guard is
// deselected again (the context's previous bitmap goes back) before the context is deleted, so the
// bitmap survives the guard and can be deleted or kept by its owner.
class ScopedMemoryDc {
public:
    ScopedMemoryDc(); // CreateCompatibleDC(0): compatible with the screen
    ~ScopedMemoryDc();
    ScopedMemoryDc(const ScopedMemoryDc&) = delete;
    ScopedMemoryDc& operator=(const ScopedMemoryDc&) = delete;

    // Selects `bitmap` into the context; the bitmap it replaced is remembered the first time.
    void select(HBITMAP bitmap);

    HDC dc() const { return m_dc; }
    explicit operator bool() const { return m_dc != 0; }

private:
    HDC m_dc = 0;
    HGDIOBJ m_previous = 0;
};

} // namespace gdi
