/*
 * Deletes the held bitmap when the guard ends or a different bitmap replaces it.
 */
#include "platform/gdi/ScopedBitmap.h"

namespace gdi {

ScopedBitmap::~ScopedBitmap()
{
    if (m_bitmap)
        DeleteObject(m_bitmap);
}

void ScopedBitmap::reset(HBITMAP bitmap)
{
    if (m_bitmap && m_bitmap != bitmap)
        DeleteObject(m_bitmap);
    m_bitmap = bitmap;
}

} // namespace gdi
