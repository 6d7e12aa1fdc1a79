// libFuzzer harness: arbitrary bytes through the shortcut reader (liblnk, reading them from memory).
#include "fuzz/RepairFuzzEntries.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!vt::fuzz::readShortcutBytes(data, size))
        std::abort();
    return 0;
}
