/*
 * Parses BMP bytes into a BmpHeader and checks them before any pixel is decoded. readFields picks
 * the field layout by the information header's size and reads each field through a reader that
 * refuses any field lying past the end of the bytes. read then hands the result to validateBmp,
 * which checks the size against LoadBudget::kMaxSide, the bit count and the compression, and
 * checks that the declared pixel data lies within the bytes. Every refusal throws through
 * throwInvalidPicture with a message naming the fault.
 */
#include "platform/BmpHeader.h"

#include "platform/LoadBudget.h"
#include "platform/PictureErrors.h"

#include <QtEndian>

namespace vt {

namespace {

// Reads little-endian fields at byte offsets, whatever the host's byte order; a field that does not
// lie wholly within the bytes is a header cut short.
class LittleEndianReader {
public:
    explicit LittleEndianReader(const QByteArray& bytes)
        : m_bytes(bytes)
    {
    }
    std::uint16_t u16(qsizetype at) const { return qFromLittleEndian<quint16>(field(at, 2)); }
    std::uint32_t u32(qsizetype at) const { return qFromLittleEndian<quint32>(field(at, 4)); }
    std::int32_t i32(qsizetype at) const { return qFromLittleEndian<qint32>(field(at, 4)); }

private:
    const char* field(qsizetype at, qsizetype size) const
    {
        // The test is written as at > size - fieldSize rather than at + fieldSize > size, so it
        // cannot overflow; the middle test keeps that difference non-negative. With 26 bytes, a
        // u32 at 22 passes (22 <= 22) and one at 23 is refused.
        if (at < 0 || size > m_bytes.size() || at > m_bytes.size() - size)
            throwInvalidPicture(QStringLiteral("bitmap header cut short"));
        return m_bytes.constData() + at;
    }

    // A reference: the bytes must outlive the reader, which here lives only inside readFields.
    const QByteArray& m_bytes;
};

} // namespace

// A header whose size is neither the core one nor an information header is refused.
BmpHeader BmpHeader::readFields(const QByteArray& bytes)
{
    constexpr int fileHeader = BmpHeader::kFileHeaderSize;
    // The 26 bytes of file header plus core header are required up front, so the core fields read
    // at offsets 10 through 24 are always present.
    if (bytes.size() < fileHeader + BmpHeader::kCoreInfoSize || bytes[0] != 'B' || bytes[1] != 'M')
        throwInvalidPicture(QStringLiteral("not a bitmap file"));
    const LittleEndianReader in(bytes);
    BmpHeader h;
    h.pixelOffset = in.u32(10);
    h.infoSize = in.u32(14);
    // The 12-byte core header stores width and height as unsigned 16-bit values, so it never marks
    // rows top-down, and it has no compression field, leaving Rgb.
    if (h.infoSize == BmpHeader::kCoreInfoSize) {
        h.width = in.u16(18);
        h.height = in.u16(20);
        h.planes = in.u16(22);
        h.bitCount = in.u16(24);
    } else if (h.infoSize >= BmpHeader::kInfoSize && h.infoSize <= 124) {
        // An information header of 40 to 124 bytes must be wholly present, although the fields
        // read here reach only byte 50.
        if (bytes.size() < fileHeader + static_cast<qsizetype>(h.infoSize))
            throwInvalidPicture(QStringLiteral("bitmap header cut short"));
        h.width = in.i32(18);
        h.height = in.i32(22);
        h.planes = in.u16(26);
        h.bitCount = in.u16(28);
        h.compression = in.u32(30);
        h.imageSize = in.u32(34);
        h.coloursUsed = in.u32(46);
    } else {
        throwInvalidPicture(QStringLiteral("unknown bitmap header size %1").arg(h.infoSize));
    }
    return h;
}

namespace {

// Checks the fields against each other and against the bytes present.
void validateBmp(const BmpHeader& h, const QByteArray& bytes)
{
    const std::int64_t width = h.width;
    // The height is negated in 64 bits, so a stored INT32_MIN becomes 2147483648 instead of
    // overflowing; the side limit below then refuses it.
    const std::int64_t height = h.height < 0 ? -static_cast<std::int64_t>(h.height) : h.height;
    if (width <= 0 || height <= 0)
        throwInvalidPicture(QStringLiteral("bitmap of %1 x %2 pixels").arg(width).arg(height));
    if (width > LoadBudget::kMaxSide || height > LoadBudget::kMaxSide)
        throwInvalidPicture(QStringLiteral("bitmap of %1 x %2 pixels is larger than %3 x %3")
                                .arg(width)
                                .arg(height)
                                .arg(LoadBudget::kMaxSide));
    const auto present = static_cast<std::uint64_t>(bytes.size());

    std::uint64_t needed = 0;
    if (h.compression == BmpHeader::Rgb || h.compression == BmpHeader::BitFields
        || h.compression == BmpHeader::AlphaBitFields) {
        const int bits = h.bitCount;
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
            throwInvalidPicture(QStringLiteral("%1 bits per pixel").arg(bits));
        // Rows are padded to a multiple of 4 bytes: width 3 at 24 bits gives (72 + 31) / 32 * 4 =
        // 12 bytes, and width 1 at 1 bit gives 4.
        const std::uint64_t stride
            = ((static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bits) + 31) / 32) * 4;
        needed = stride * static_cast<std::uint64_t>(height);
    } else if (h.isRle()) {
        // A compressed bitmap must declare its size, and all of it must be there.
        if (h.imageSize == 0)
            throwInvalidPicture(QStringLiteral("compressed bitmap without its data size"));
        needed = h.imageSize;
    } else {
        throwInvalidPicture(QStringLiteral("unsupported compression %1").arg(h.compression));
    }
    // The offset is compared first so that present - pixelOffset cannot wrap below zero; the
    // message then reports 0 bytes present.
    if (h.pixelOffset > present || needed > present - h.pixelOffset)
        throwInvalidPicture(QStringLiteral("pixel data cut short (%1 bytes declared, %2 present)")
                                .arg(needed)
                                .arg(h.pixelOffset > present ? 0 : present - h.pixelOffset));
}

} // namespace

BmpHeader BmpHeader::read(const QByteArray& bytes)
{
    const BmpHeader header = readFields(bytes);
    validateBmp(header, bytes);
    return header;
}

} // namespace vt
