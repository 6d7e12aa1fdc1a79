#include "skin/BusyGate.h"

#include "platform/services/Services.h"

namespace vt::basGeneral {

void WaitWhileBusy(std::int32_t seconds, std::int16_t which, const QString& /*caller*/, EventPump& pump, Clock& clock)
{
    const std::uint32_t start = clock.ticks();
    // The bound is an elapsed time taken modulo 2^32, so the wait ends on time even where the tick
    // count passes 2^31 or wraps. A negative bound waits no longer than one pass.
    const std::uint64_t limit = seconds > 0 ? static_cast<std::uint64_t>(seconds) * 1000u : 0u;
    const std::int16_t& flag = which != 0 ? GeneralBusy : SubBusy;
    for (;;) {
        pump.pump();
        const std::uint32_t elapsed = clock.ticks() - start;
        if (elapsed >= limit)
            return;
        if (flag != -1)
            return;
    }
}

void WaitWhileBusy(std::int32_t seconds, std::int16_t which, const QString& caller)
{
    WaitWhileBusy(seconds, which, caller, services().pump(), services().clock());
}

} // namespace vt::basGeneral
