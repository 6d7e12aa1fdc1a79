#pragma once

#include "platform/Picture.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace vt::basGeneral {

// A theme's pictures: entry 0 is always empty, entries 1 to count hold the bitmaps in file order.
using PictureList = std::vector<PicturePtr>;

// The slice margins of picture k, in pixels (indices 0 to 1000; index 0 is never written, and
// entries above the last load's count keep their earlier values).
inline std::array<std::int32_t, 1001> MarginX {};
inline std::array<std::int32_t, 1001> MarginY {};

// Reads a theme file (*.vqs) into `pictures` and the margin arrays; a load error is reported in a
// message box and the pictures read before it stay.
//
// A theme file is a 12-byte header that is never read, then records: the vertical and the
// horizontal margin as 32-bit little-endian numbers (1..255 and 0..255), then a BMP file. Records
// are found by scanning for that signature, and a bitmap ends where the next "BM" is found, so a
// bitmap must not hold the pair "BM" beyond its start. Each bitmap is decoded straight from the
// file's bytes: the load writes no temporary file, so it leaves the current folder untouched and
// works where that folder is read-only. The file is read in pieces as the scan goes, so a large
// theme is never held in memory whole, and a read that fails part of the way keeps the pictures
// before it.
void LoadThemeFile(const QString& path, PictureList& pictures);

} // namespace vt::basGeneral
