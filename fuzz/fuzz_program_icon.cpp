// libFuzzer harness: arbitrary bytes read as a Windows program's icon, and the folder look judged.
#include "fuzz/RepairFuzzEntries.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!vt::fuzz::readProgramIconBytes(data, size))
        std::abort();
    return 0;
}
