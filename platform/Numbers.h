#pragma once

#include "platform/RuntimeError.h"

#include <cmath>
#include <cstdint>
#include <limits>

// The number conversions the system names: rounding halves to even, 16- and 32-bit conversion with
// an overflow error, Int (floor), and the picture and screen units (HiMetric, twips, pixels).
namespace vt::num {

// Nearest whole number, halves to the even neighbour: R(0.5) = 0, R(1.5) = 2, R(-0.5) = 0.
inline double roundHalfEven(double v)
{
    return std::nearbyint(v); // the default floating-point rounding mode is to nearest-even
}

[[noreturn]] inline void throwOverflow()
{
    throw RuntimeError(RuntimeError::Overflow);
}

// Rounds halves to even and converts to a signed 16-bit integer; outside the range is an overflow.
inline std::int16_t toInt16(double v)
{
    const double r = roundHalfEven(v);
    if (!(r >= -32768.0 && r <= 32767.0))
        throwOverflow();
    return static_cast<std::int16_t>(r);
}

// Rounds halves to even and converts to a signed 32-bit integer; outside the range is an overflow.
inline std::int32_t toInt32(double v)
{
    const double r = roundHalfEven(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throwOverflow();
    return static_cast<std::int32_t>(r);
}

// Int: the largest whole number not above v, as a 32-bit integer.
inline std::int32_t floorInt(double v)
{
    return toInt32(std::floor(v));
}

// A 32-bit product that raises the overflow error instead of wrapping.
inline std::int32_t mul32(std::int32_t a, std::int32_t b)
{
    std::int32_t r = 0;
    if (__builtin_mul_overflow(a, b, &r))
        throwOverflow();
    return r;
}

// Picture extent in HiMetric (1/100 mm) from pixels at 96 dpi: R(px * 2540 / 96).
inline std::int32_t pixelsToHiMetric(std::int32_t px)
{
    return toInt32(static_cast<double>(px) * 2540.0 / 96.0);
}

// Twips from HiMetric: Int(HiMetric * 567 / 1000) with the product in 32 bits.
inline std::int32_t hiMetricToTwips(std::int32_t hiMetric)
{
    return floorInt(static_cast<double>(mul32(hiMetric, 567)) / 1000.0);
}

constexpr int kTwipsPerPixel = 15;

// Pixels from twips at a given twips-per-pixel, rounded halves to even.
inline std::int32_t twipsToPixels(double twips, int twipsPerPixel = kTwipsPerPixel)
{
    return toInt32(twips / twipsPerPixel);
}

inline std::int32_t pixelsToTwips(std::int32_t px, int twipsPerPixel = kTwipsPerPixel)
{
    return mul32(px, twipsPerPixel);
}

// True and False of the runtime's 16-bit booleans.
constexpr std::int16_t kTrue = -1;
constexpr std::int16_t kFalse = 0;

} // namespace vt::num
