#include "skin/BusyGate.h"

#include "platform/gdi/Gdi.h"
#include "platform/services/Services.h"

namespace vt::basGeneral {

void WaitWhileBusy(std::int32_t seconds, std::int16_t which, const QString& /*caller*/)
{
    const std::uint32_t start = gdi::timeGetTime();
    // The bound is an elapsed time taken modulo 2^32, so the wait ends on time even where the tick
    // count passes 2^31 or wraps. A negative bound waits no longer than one pass.
    const std::uint64_t limit = seconds > 0 ? static_cast<std::uint64_t>(seconds) * 1000u : 0u;
    const std::int16_t& flag = which != 0 ? GeneralBusy : SubBusy;
    for (;;) {
        services().pump().pump();
        const std::uint32_t elapsed = gdi::timeGetTime() - start;
        if (elapsed >= limit)
            return;
        if (flag != -1)
            return;
    }
}

} // namespace vt::basGeneral
