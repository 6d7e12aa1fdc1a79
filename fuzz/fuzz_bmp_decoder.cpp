// libFuzzer harness: arbitrary bytes through the picture decoder, Picture::fromBmp.
#include "fuzz/FuzzEntries.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!vt::fuzz::decodeBmpBytes(data, size))
        std::abort();
    return 0;
}
