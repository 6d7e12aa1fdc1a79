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
void LoadThemeFile(const QString& path, PictureList& pictures);

} // namespace vt::basGeneral
