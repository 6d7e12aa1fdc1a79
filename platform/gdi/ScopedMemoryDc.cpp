#include "skin/ScopedMemoryDc.h"

namespace vt {

ScopedMemoryDc::ScopedMemoryDc()
    : m_dc(gdi::CreateCompatibleDC(0))
{
}

ScopedMemoryDc::~ScopedMemoryDc()
{
    if (!m_dc)
        return;
    if (m_previous)
        gdi::SelectObject(m_dc, m_previous);
    gdi::DeleteDC(m_dc);
}

void ScopedMemoryDc::select(gdi::HBITMAP bitmap)
{
    if (!m_dc)
        return;
    const gdi::HGDIOBJ replaced = gdi::SelectObject(m_dc, bitmap);
    if (!m_previous)
        m_previous = replaced;
}

} // namespace vt
