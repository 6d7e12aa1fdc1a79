#include "skin/BusyGate.h"

#include "support/ServiceDoubles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

namespace vt::basGeneral {
namespace {

class WaitWhileBusyTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        GeneralBusy = 0;
        SubBusy = 0;
    }
    test::ScopedServices services;
};

struct WaitCase {
    const char* name;
    std::int16_t generalBusy;
    std::int16_t subBusy;
    std::int32_t seconds;
    std::int16_t which;
    std::uint32_t start; // the tick count at the call
    std::uint32_t step;  // milliseconds that pass on every reading of the clock
    int expectedPumps;
};

std::ostream& operator<<(std::ostream& out, const WaitCase& c)
{
    return out << c.name;
}

class WaitWhileBusyCases : public WaitWhileBusyTest, public ::testing::WithParamInterface<WaitCase> { };

// The clock is read once at the start and once per pass, after the pump: with a step of 7 ms the
// pass that first sees 2000 ms or more is pass 286 (7 x 286 = 2002).
const WaitCase kWaitCases[] = {
    {"ClearFlagPumpsOnceAndReturns", 0, 0, 2, 0, 1000, 7, 1},
    {"FlagNeverClearedEndsAtFirstPassAfterTwoSeconds", 0, -1, 2, 0, 1000, 7, 286},
    {"ExactlyTwoSecondsEndsTheWait", 0, -1, 2, 0, 1000, 500, 4},
    {"FlagHoldingOneCountsAsClear", 0, 1, 2, 0, 1000, 7, 1},
    {"WhichOneSelectsGeneralBusy", -1, 0, 2, 1, 1000, 500, 4},
    {"WhichMinusOneSelectsGeneralBusy", -1, 0, 2, -1, 1000, 500, 4},
    {"WhichZeroIgnoresGeneralBusy", -1, 0, 2, 0, 1000, 500, 1},
    {"WhichOneIgnoresSubBusy", 0, -1, 2, 1, 1000, 500, 1},
    {"ZeroSecondsPumpsOnce", 0, -1, 0, 0, 1000, 7, 1},
    {"NegativeSecondsPumpsOnce", 0, -1, -3, 0, 1000, 7, 1},
    {"StartJustBelowTwoToThe31", 0, -1, 2, 0, 0x7FFFFFFFu - 100u, 7, 286},
    {"StartJustBelowTwoToThe32", 0, -1, 2, 0, 0xFFFFFFFFu - 100u, 7, 286},
};

TEST_P(WaitWhileBusyCases, PumpsUntilTheFlagIsClearOrTheTimeIsUp)
{
    const WaitCase& c = GetParam();
    GeneralBusy = c.generalBusy;
    SubBusy = c.subBusy;
    services.clock.now = c.start;
    services.clock.step = c.step;

    WaitWhileBusy(c.seconds, c.which, QStringLiteral("Test"));

    EXPECT_EQ(services.pump.pumps, c.expectedPumps);
    EXPECT_EQ(GeneralBusy, c.generalBusy) << "the wait changes no flag";
    EXPECT_EQ(SubBusy, c.subBusy) << "the wait changes no flag";
}

INSTANTIATE_TEST_SUITE_P(Cases, WaitWhileBusyCases, ::testing::ValuesIn(kWaitCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(WaitWhileBusyTest, FlagClearedByAPumpedHandlerEndsTheWaitInThatPass)
{
    SubBusy = -1;
    services.clock.step = 1;
    services.pump.queued.emplace_back([] {});
    services.pump.queued.emplace_back([] {});
    services.pump.queued.emplace_back([] { SubBusy = 0; });

    WaitWhileBusy(2, 0, QStringLiteral("Draw"));

    EXPECT_EQ(services.pump.pumps, 3);
}

TEST_F(WaitWhileBusyTest, FlagSetAgainByAHandlerKeepsTheWaitGoing)
{
    // The flag is read afresh on every pass: a handler that takes the flag holds the caller back.
    GeneralBusy = 0;
    services.clock.step = 500;
    services.pump.queued.emplace_back([] { GeneralBusy = -1; });

    WaitWhileBusy(2, -1, QStringLiteral("LoadThemeFile"));

    EXPECT_EQ(services.pump.pumps, 4);
    GeneralBusy = 0;
}

} // namespace
} // namespace vt::basGeneral
