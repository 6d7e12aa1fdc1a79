/*
 * Owns a memory DC and puts back its original bitmap before deleting it.
 */
#include "platform/gdi/ScopedMemoryDc.h"

namespace gdi {

ScopedMemoryDc::ScopedMemoryDc()
    : m_dc(CreateCompatibleDC(0))
{
}

ScopedMemoryDc::~ScopedMemoryDc()
{
    if (!m_dc)
        return;
    if (m_previous)
        SelectObject(m_dc, m_previous);
    DeleteDC(m_dc);
}

void ScopedMemoryDc::select(HBITMAP bitmap)
{
    if (!m_dc)
        return;
    const HGDIOBJ replaced = SelectObject(m_dc, bitmap);
    // Only the first replacement is the DC's original; later ones must not overwrite it.
    if (!m_previous)
        m_previous = replaced;
}

} // namespace gdi
