#include "platform/RleBitmap.h"

#include "platform/RuntimeError.h"

#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cstdint>

namespace vt {

namespace {

[[noreturn]] void invalid(const QString& why)
{
    throw RuntimeError(RuntimeError::InvalidPicture, QStringLiteral("Invalid picture: %1").arg(why));
}

std::uint32_t u32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }
std::uint16_t u16(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }

// Writes pixels row by row from the bottom, as the runs come, dropping those outside the image.
class RunWriter {
public:
    explicit RunWriter(QImage& image) : m_image(image), m_row(image.height() - 1) {}
    void put(std::uint8_t index)
    {
        if (m_row >= 0 && m_x < m_image.width())
            m_image.scanLine(m_row)[m_x++] = index;
    }
    void endOfLine() { m_x = 0, --m_row; }
    void delta(int right, int up) { m_x = std::min(m_x + right, m_image.width()), m_row -= up; }
    bool finished() const { return m_row < 0; }

private:
    QImage& m_image;
    int m_row;
    int m_x = 0;
};

} // namespace

bool isRleBitmap(const QByteArray& bytes)
{
    if (bytes.size() < 54 || u32(bytes, 14) < 40)
        return false;
    const std::uint32_t compression = u32(bytes, 30);
    return compression == 1 || compression == 2;
}

QImage decodeRleBitmap(const QByteArray& bytes)
{
    const std::uint32_t infoSize = u32(bytes, 14);
    const auto width = static_cast<std::int32_t>(u32(bytes, 18));
    const auto height = static_cast<std::int32_t>(u32(bytes, 22));
    const int bitCount = u16(bytes, 28);
    const bool rle4 = u32(bytes, 30) == 2;
    if (height < 0)
        invalid(QStringLiteral("a compressed bitmap cannot be stored top-down"));
    if (bitCount != (rle4 ? 4 : 8))
        invalid(QStringLiteral("compressed bitmap of %1 bits per pixel").arg(bitCount));

    // The palette follows the header; it may not reach into the pixel data.
    const qsizetype paletteAt = 14 + static_cast<qsizetype>(infoSize);
    const qsizetype pixelsAt = u32(bytes, 10);
    const std::uint32_t used = u32(bytes, 46);
    const qsizetype colours = used == 0 ? (1 << bitCount) : std::min<qsizetype>(used, 1 << bitCount);
    if (paletteAt + 4 * colours > std::min(pixelsAt, bytes.size()))
        invalid(QStringLiteral("palette cut short"));
    QList<QRgb> table(256, qRgb(0, 0, 0));
    for (qsizetype i = 0; i < colours; ++i) {
        const auto* entry = reinterpret_cast<const std::uint8_t*>(bytes.constData() + paletteAt + 4 * i);
        table[i] = qRgb(entry[2], entry[1], entry[0]);
    }

    // A few bytes of runs can declare a bitmap of any size: hold it to the allocation limit that
    // QImageReader applies to every other bitmap, counted for the 32-bit image it becomes.
    const qint64 budget = static_cast<qint64>(QImageReader::allocationLimit()) * 1024 * 1024;
    if (budget > 0 && static_cast<qint64>(width) * height * 4 > budget)
        invalid(QStringLiteral("a compressed bitmap of %1 x %2 pixels is larger than the picture loader allows")
                    .arg(width).arg(height));

    QImage image(width, height, QImage::Format_Indexed8);
    if (image.isNull())
        throw RuntimeError(RuntimeError::OutOfMemory, QStringLiteral("Out of memory: no room for a bitmap of %1 x %2 pixels")
                                                          .arg(width).arg(height));
    image.setColorTable(table);
    image.fill(0u);

    // The runs, within the declared data size (validateBmp made sure it is all present).
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData() + pixelsAt);
    const qsizetype size = u32(bytes, 34);
    qsizetype at = 0;
    const auto next = [&]() -> int { return at < size ? data[at++] : -1; };
    RunWriter out(image);
    while (!out.finished()) {
        const int count = next();
        const int value = next();
        if (count < 0 || value < 0)
            break;                                  // the data ends without its end marker
        if (count > 0) {                            // a run of one index, or of two alternating
            for (int i = 0; i < count && !out.finished(); ++i)
                out.put(static_cast<std::uint8_t>(rle4 ? (i % 2 ? value & 0x0F : value >> 4) : value));
        } else if (value == 0) {
            out.endOfLine();
        } else if (value == 1) {
            break;                                  // end of bitmap
        } else if (value == 2) {
            const int right = next();
            const int up = next();
            if (right < 0 || up < 0)
                break;
            out.delta(right, up);
        } else {                                    // `value` literal pixels, padded to 16 bits
            const int literalBytes = rle4 ? (value + 1) / 2 : value;
            for (int i = 0; i < value && !out.finished(); ++i) {
                const int b = rle4 ? (at + i / 2 < size ? data[at + i / 2] : 0) : (at + i < size ? data[at + i] : 0);
                out.put(static_cast<std::uint8_t>(rle4 ? (i % 2 ? b & 0x0F : b >> 4) : b));
            }
            at += literalBytes + (literalBytes % 2);
        }
    }
    return image;
}

} // namespace vt
