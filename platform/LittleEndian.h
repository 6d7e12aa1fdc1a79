#pragma once

#include <QByteArray>

#include <cstdint>

// Appends fields of binary files we write (bitmaps, shortcuts), least significant byte first
// whatever the host's byte order.
namespace vt {

void appendLittleEndian16(QByteArray& bytes, std::uint16_t value);
void appendLittleEndian32(QByteArray& bytes, std::uint32_t value);

} // namespace vt
