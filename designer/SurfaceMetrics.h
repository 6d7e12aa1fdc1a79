#pragma once

#include "platform/Numbers.h"
#include "platform/controls/FormFile.h"

#include <cstdint>

// The design surface's sizes and steps, in twips.
namespace vt::surface {

constexpr std::int32_t kMinimumWidth = 7515; // a small window's client area
constexpr std::int32_t kMinimumHeight = 4725;
constexpr std::int32_t kBorder = 600; // room kept right of and below the farthest control
constexpr std::int32_t kNewButtonStep = 240;
constexpr std::int32_t kSmallestSide = num::kTwipsPerPixel;
constexpr std::int32_t kArrowStep = num::kTwipsPerPixel;
constexpr std::int32_t kShiftArrowStep = 8 * num::kTwipsPerPixel;
// The largest extent of the surface: controls as far out and as large as a form file allows.
constexpr std::int64_t kLargestSurface = 2LL * FormFile::kMaxTwips + kBorder;

inline int pixels(std::int32_t twips)
{
    return num::twipsToPixels(static_cast<double>(twips));
}

} // namespace vt::surface
