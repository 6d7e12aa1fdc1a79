// libFuzzer harness: arbitrary bytes as a repair journal through parseJournal, with undo's plan
// checked to stay within the quarantine and the items a repair moves.
#include "fuzz/JournalFuzzEntries.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!vt::fuzz::readJournalBytes(data, size))
        std::abort();
    return 0;
}
