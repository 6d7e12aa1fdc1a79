// libFuzzer harness: arbitrary bytes through the autorun.inf parser and the command-line splitter.
#include "fuzz/RepairFuzzEntries.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!vt::fuzz::parseAutorunBytes(data, size))
        std::abort();
    return 0;
}
