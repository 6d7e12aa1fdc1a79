/*
 * Tests the numeric conversions. Rounding sends halves to the even neighbour, and any result
 * outside its 16-bit or 32-bit range raises RuntimeError::Overflow. The tests also cover the
 * HiMetric and twips picture units, the 15 twips per pixel screen scale, how skipOnError filters
 * exceptions, and what a RuntimeError carries.
 */
#include "platform/Numbers.h"
#include "platform/RuntimeError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace vt;

namespace {

// Runs a conversion that must fail and returns the error number it raised (0 if none).
template <typename F>
int errorOf(F&& f)
{
    try {
        f();
    } catch (const RuntimeError& e) {
        // Every raised error must also carry a description.
        EXPECT_FALSE(e.description().isEmpty());
        return e.code();
    }
    // A non-RuntimeError exception is not caught here and reaches the test.
    return 0;
}

} // namespace

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    struct Case {
        double in, out;
    };
    // Only exact halves count as ties, so 0.49999 and 0.50001 round normally, and -2.6 goes to -3.
    for (const Case c : {Case {0.5, 0}, Case {1.5, 2}, Case {2.5, 2}, Case {3.5, 4}, Case {-0.5, 0}, Case {-1.5, -2},
                         Case {-2.5, -2}, Case {127.5, 128}, Case {0.49999, 0}, Case {0.50001, 1}, Case {-2.6, -3}})
        EXPECT_EQ(num::roundHalfEven(c.in), c.out) << c.in;
}

TEST(Rounding, ToInt16RaisesOverflowOutsideItsRange)
{
    struct Case {
        double in;
        int out;
    };
    for (const Case c :
         {Case {32767.4, 32767}, Case {-32768.5, -32768}, Case {-32768.4, -32768}, Case {1.5, 2}, Case {-0.5, 0}})
        EXPECT_EQ(num::toInt16(c.in), c.out) << c.in;
    // 32767.5 rounds to the even 32768, which is out of range, while -32768.5 rounds to -32768,
    // which fits. NaN and infinity also give Overflow.
    for (const double bad : {32767.5, 32768.0, -32768.6, -40000.0, 1e300, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()})
        EXPECT_EQ(errorOf([&] { num::toInt16(bad); }), RuntimeError::Overflow) << bad;
}

TEST(Rounding, ToInt32AndFloorKeepToThirtyTwoBits)
{
    EXPECT_EQ(num::toInt32(2147483647.4), 2147483647);
    // -2147483648.5 rounds half to even, giving exactly the 32-bit minimum.
    EXPECT_EQ(num::toInt32(-2147483648.5), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(errorOf([] { num::toInt32(2147483647.5); }), RuntimeError::Overflow);
    struct Case {
        double in;
        int out;
    };
    // floorInt rounds toward minus infinity, so -0.5 gives -1.
    for (const Case c : {Case {2.9, 2}, Case {-0.5, -1}, Case {-2.0, -2}, Case {0.0, 0}})
        EXPECT_EQ(num::floorInt(c.in), c.out) << c.in;
    EXPECT_EQ(errorOf([] { num::floorInt(2147483648.0); }), RuntimeError::Overflow);
    // 65536 * 32768 = 2^31, one past the maximum, but -2^31 is the minimum and fits.
    EXPECT_EQ(errorOf([] { num::mul32(65536, 32768); }), RuntimeError::Overflow);
    EXPECT_EQ(num::mul32(-65536, 32768), std::numeric_limits<std::int32_t>::min());
}

TEST(PictureUnits, PixelsToHiMetricToTwips)
{
    // HiMetric = R(px * 2540 / 96); twips = Int(HiMetric * 567 / 1000).
    struct Case {
        int px, hiMetric, twips;
    };
    // For 153 px, 153 * 2540 / 96 = 4048.125 rounds to 4048 HiMetric, and 4048 * 567 / 1000 =
    // 2295.216 gives 2295 twips.
    for (const Case c :
         {Case {153, 4048, 2295}, Case {128, 3387, 1920}, Case {129, 3413, 1935}, Case {1, 26, 14}, Case {0, 0, 0}}) {
        EXPECT_EQ(num::pixelsToHiMetric(c.px), c.hiMetric) << c.px;
        EXPECT_EQ(num::hiMetricToTwips(c.hiMetric), c.twips) << c.px;
    }
    // Int floors: a negative extent goes down.
    EXPECT_EQ(num::hiMetricToTwips(-26), -15);
}

TEST(PictureUnits, TwipsProductOverflowsPastThirtyTwoBits)
{
    // 3787449 * 567 = 2147483583 fits; 3787450 * 567 = 2147484150 does not.
    EXPECT_EQ(num::hiMetricToTwips(3787449), 2147483);
    EXPECT_EQ(errorOf([] { num::hiMetricToTwips(3787450); }), RuntimeError::Overflow);
    EXPECT_EQ(errorOf([] { num::hiMetricToTwips(std::numeric_limits<std::int32_t>::max()); }), RuntimeError::Overflow);
    // -3787451 * 567 = -2147484717 is below the 32-bit minimum.
    EXPECT_EQ(errorOf([] { num::hiMetricToTwips(-3787451); }), RuntimeError::Overflow);
}

TEST(ScreenUnits, TwipsAndPixelsAtFifteenTwipsPerPixel)
{
    struct Case {
        double twips;
        int px;
    };
    // 22.5 / 15 = 1.5 -> 2; 37.5 / 15 = 2.5 -> 2 (halves to even).
    for (const Case c : {Case {3000, 200}, Case {22.5, 2}, Case {37.5, 2}, Case {7, 0}, Case {8, 1}})
        EXPECT_EQ(num::twipsToPixels(c.twips), c.px) << c.twips;
    // The second argument is the twips per pixel: 30 / 10 = 3.
    EXPECT_EQ(num::twipsToPixels(30, 10), 3);
    EXPECT_EQ(num::pixelsToTwips(200), 3000);
    // 200000000 * 15 = 3e9 does not fit in 32 bits.
    EXPECT_EQ(errorOf([] { num::pixelsToTwips(200000000); }), RuntimeError::Overflow);
}

TEST(SkipOnError, SwallowsOnlyTheRuntimesOwnError)
{
    int ran = 0;
    // The result is true when the body finishes and false when a RuntimeError ends it early.
    EXPECT_TRUE(skipOnError([&] { ++ran; }));
    EXPECT_FALSE(skipOnError([&] {
        ++ran;
        num::toInt16(1e6);
        ++ran; // not reached
    }));
    EXPECT_EQ(ran, 2);
    // Any exception other than RuntimeError passes through.
    EXPECT_THROW(skipOnError([] { throw std::logic_error("a bug of ours"); }), std::logic_error);
    EXPECT_THROW(skipOnError([] { throw std::bad_alloc(); }), std::bad_alloc);
}

TEST(RuntimeErrorValue, CarriesItsNumberAndDescription)
{
    const RuntimeError e(RuntimeError::InvalidPicture, QStringLiteral("Invalid picture: ñ"));
    EXPECT_EQ(e.code(), 481);
    EXPECT_EQ(e.description(), QStringLiteral("Invalid picture: ñ"));
    // what() carries the same text as description().
    EXPECT_STREQ(e.what(), "Invalid picture: ñ");
}
