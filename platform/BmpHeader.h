#pragma once

#include <QByteArray>

#include <cstdint>

namespace vt {

// The headers of BMP bytes (the 14-byte file header and the information header that follows it),
// each field read once, little-endian, from within the bytes present. `read` also checks them
// against the data actually there, before any pixel is decoded.
struct BmpHeader {
    static constexpr int kFileHeaderSize = 14;
    static constexpr std::uint32_t kCoreInfoSize = 12; // the OS/2 core header
    static constexpr std::uint32_t kInfoSize = 40;     // the Windows information header

    enum Compression : std::uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, AlphaBitFields = 6 };

    std::uint32_t pixelOffset = 0; // where the pixel data starts, from the start of the file
    std::uint32_t infoSize = 0;    // the size of the information header
    std::int32_t width = 0;
    std::int32_t height = 0; // as stored: negative for rows stored top-down
    int planes = 0;          // 1 in every sound bitmap
    int bitCount = 0;
    std::uint32_t compression = Rgb;
    std::uint32_t imageSize = 0;   // the size of the pixel data; 0 allowed for uncompressed pixels
    std::uint32_t coloursUsed = 0; // palette entries; 0 for all that the bit count allows

    bool isRle() const { return compression == Rle8 || compression == Rle4; }
    bool topDown() const { return height < 0; }
    int pixelWidth() const { return width; }
    int pixelHeight() const { return height < 0 ? -height : height; }

    // Reads and checks the headers: throws RuntimeError(InvalidPicture) naming the fault (bytes that
    // are no bitmap, a header or pixel data cut short, a size outside 1 .. Picture::kMaxDimension,
    // an unknown bit count or compression).
    static BmpHeader read(const QByteArray& bytes);
    // The fields alone, not checked against each other or against the pixel data present: throws
    // RuntimeError(InvalidPicture) only for bytes that are no bitmap or whose headers are cut short.
    static BmpHeader readFields(const QByteArray& bytes);
};

} // namespace vt
