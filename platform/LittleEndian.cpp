/*
 * Appends 16- and 32-bit values to a byte array, least significant byte first, through
 * qToLittleEndian into a local buffer.
 */
#include "platform/LittleEndian.h"

#include <QtEndian>

namespace vt {

void appendLittleEndian16(QByteArray& bytes, std::uint16_t value)
{
    char field[2];
    qToLittleEndian(value, field);
    bytes.append(field, 2);
}

void appendLittleEndian32(QByteArray& bytes, std::uint32_t value)
{
    char field[4];
    qToLittleEndian(value, field);
    bytes.append(field, 4);
}

} // namespace vt
