#pragma once

#include <QByteArray>
#include <QImage>

// BMP bytes for theme pictures, as platform/BmpWriter.h writes them (24 bits per pixel, rows
// bottom-up, a 54-byte header), made safe for a theme file. Theme files
// find the end of a bitmap by the next "BM", so the pixels are nudged until the pair appears only
// at the start: wherever a byte 0x42 ('B') is followed by 0x4D ('M'), the 'B' byte becomes 0x43,
// a change of one level in one channel that no eye can see. Key colours hold neither byte, so the
// transparent parts stay exact.
namespace vt::tools {

QByteArray themeBitmapBytes(const QImage& image);

} // namespace vt::tools
