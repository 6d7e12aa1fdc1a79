#pragma once

#include <QtGlobal>

#include <cstddef>
#include <cstdint>

// The layout of a theme file (*.vqs), which ThemeReader reads and ThemeWriter writes.
//
// A 12-byte header, then one record per picture: the vertical and the horizontal slice margin as
// 32-bit little-endian numbers, then a BMP file. The reader never looks at the header; ours holds
// the magic "VQS1", a 16-bit format version, 16 zero bits and the 32-bit picture count. Records are
// found by their signature (a non-zero byte, three zero bytes, any byte, three zero bytes, "BM"),
// and a bitmap ends where the next "BM" is found, so a bitmap must not hold the pair "BM" beyond its
// start. All numbers are little-endian.
namespace vt::basGeneral::themeFormat {

inline constexpr char kMagic[] = "VQS1";
inline constexpr std::uint16_t kVersion = 1;
// The header that the records follow.
inline constexpr qsizetype kHeaderSize = 12;
// A shorter file is read as a theme without pictures; the writer pads a shorter one with zero bytes
// at its end, which the last bitmap ignores.
inline constexpr qsizetype kMinimumFileSize = 100;
// The pictures one theme holds at the most: they are numbered 1 to 1000.
inline constexpr std::size_t kMaxPictures = 1000;

// The two margins before each bitmap, 4 bytes each.
inline constexpr qsizetype kMarginsSize = 8;
// The margins and the bitmap's "BM".
inline constexpr qsizetype kSignatureSize = kMarginsSize + 2;
inline constexpr int kMinVerticalMargin = 1;
inline constexpr int kMinHorizontalMargin = 0;
inline constexpr int kMaxMargin = 255;

// The next record is only looked for this far past the start of the current one, so that a "BM" in
// the first bytes of a bitmap's header is not taken for the next bitmap.
inline constexpr qsizetype kNextRecordDistance = 50;
// A shorter bitmap would let the next record's "BM" fall where the next record is not looked for.
inline constexpr qsizetype kMinimumBitmapSize = kNextRecordDistance - 2 * kMarginsSize;
static_assert(kMinimumBitmapSize == 34);

} // namespace vt::basGeneral::themeFormat
