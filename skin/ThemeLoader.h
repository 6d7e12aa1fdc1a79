#pragma once

#include "skin/ThemeFormat.h"
#include "skin/ThemeReader.h"

#include <QString>

#include <array>
#include <cstdint>

namespace vt::basGeneral {

// The slice margins of picture k, in pixels (indices 0 to 1000; index 0 is never written, and
// entries above the last load's count keep their earlier values).
inline std::array<std::int32_t, themeFormat::kMaxPictures + 1> MarginX {};
inline std::array<std::int32_t, themeFormat::kMaxPictures + 1> MarginY {};

// The line a load error's message box starts with, before the error's description.
inline const QString kLoadErrorLine = QStringLiteral("Error Loading this Theme File! \r\n");

// Reads a theme file (*.vqs) with readTheme into `pictures` and the margin arrays, behind the busy
// gate; a load error is reported in a message box and the pictures read before it stay. A path that
// names no normal file (missing, a folder, hidden or system) leaves only the empty entry 0, without a
// message. The load writes no temporary file, so it leaves the current folder untouched and works
// where that folder is read-only. The pictures share one budget of `pixelLimit` decoded pixels.
void LoadThemeFile(const QString& path, PictureList& pictures, std::int64_t pixelLimit = LoadBudget::kPixelLimit);

} // namespace vt::basGeneral
