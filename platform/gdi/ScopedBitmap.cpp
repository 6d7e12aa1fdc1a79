#include "skin/ScopedBitmap.h"

namespace vt {

ScopedBitmap::~ScopedBitmap()
{
    if (m_bitmap)
        gdi::DeleteObject(m_bitmap);
}

void ScopedBitmap::reset(gdi::HBITMAP bitmap)
{
    if (m_bitmap && m_bitmap != bitmap)
        gdi::DeleteObject(m_bitmap);
    m_bitmap = bitmap;
}

} // namespace vt
