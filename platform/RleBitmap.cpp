#include "platform/RleBitmap.h"

#include "platform/PictureErrors.h"

#include <QImageReader>

#include <algorithm>
#include <cstdint>

namespace vt {

namespace {

// Writes pixels row by row from the bottom, as the runs come, dropping those outside the image.
class RunWriter {
public:
    explicit RunWriter(QImage& image)
        : m_image(image)
        , m_row(image.height() - 1)
    {
    }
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

QImage decodeRleBitmap(const QByteArray& bytes, const BmpHeader& header)
{
    const std::int32_t width = header.width;
    const std::int32_t height = header.height;
    const int bitCount = header.bitCount;
    const bool rle4 = header.compression == BmpHeader::Rle4;
    if (header.topDown())
        throwInvalidPicture(QStringLiteral("a compressed bitmap cannot be stored top-down"));
    if (bitCount != (rle4 ? 4 : 8))
        throwInvalidPicture(QStringLiteral("compressed bitmap of %1 bits per pixel").arg(bitCount));

    // The palette follows the header; it may not reach into the pixel data.
    const qsizetype paletteAt = BmpHeader::kFileHeaderSize + static_cast<qsizetype>(header.infoSize);
    const qsizetype pixelsAt = header.pixelOffset;
    const std::uint32_t used = header.coloursUsed;
    const qsizetype colours = used == 0 ? (1 << bitCount) : std::min<qsizetype>(used, 1 << bitCount);
    if (paletteAt + 4 * colours > std::min(pixelsAt, bytes.size()))
        throwInvalidPicture(QStringLiteral("palette cut short"));
    QList<QRgb> table(256, qRgb(0, 0, 0));
    for (qsizetype i = 0; i < colours; ++i) {
        const auto* entry = reinterpret_cast<const std::uint8_t*>(bytes.constData() + paletteAt + 4 * i);
        table[i] = qRgb(entry[2], entry[1], entry[0]);
    }

    // A few bytes of runs can declare a bitmap of any size: hold it to the allocation limit that
    // QImageReader applies to every other bitmap, counted for the 32-bit image it becomes.
    const qint64 budget = static_cast<qint64>(QImageReader::allocationLimit()) * 1024 * 1024;
    if (budget > 0 && static_cast<qint64>(width) * height * 4 > budget)
        throwInvalidPicture(
            QStringLiteral("a compressed bitmap of %1 x %2 pixels is larger than the picture loader allows")
                .arg(width)
                .arg(height));

    QImage image(width, height, QImage::Format_Indexed8);
    if (image.isNull())
        throwNoRoomForBitmap(width, height);
    image.setColorTable(table);
    image.fill(0u);

    // The runs, within the declared data size (BmpHeader::read made sure it is all present).
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData() + pixelsAt);
    const qsizetype size = header.imageSize;
    qsizetype at = 0;
    const auto next = [&]() -> int { return at < size ? data[at++] : -1; };
    RunWriter out(image);
    while (!out.finished()) {
        const int count = next();
        const int value = next();
        if (count < 0 || value < 0)
            break;       // the data ends without its end marker
        if (count > 0) { // a run of one index, or of two alternating
            for (int i = 0; i < count && !out.finished(); ++i)
                out.put(static_cast<std::uint8_t>(rle4 ? (i % 2 ? value & 0x0F : value >> 4) : value));
        } else if (value == 0) {
            out.endOfLine();
        } else if (value == 1) {
            break; // end of bitmap
        } else if (value == 2) {
            const int right = next();
            const int up = next();
            if (right < 0 || up < 0)
                break;
            out.delta(right, up);
        } else { // `value` literal pixels, padded to 16 bits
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
