// libFuzzer harness: arbitrary bytes as a form file loaded into the design surface, then a resize
// of each button.
#include "fuzz/DesignFuzzEntries.h"
#include "fuzz/FuzzServices.h"

#include <QApplication>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_design_host";
    static char* argv[] = {name, nullptr};
    static const bool platform = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    static const vt::fuzz::QuietServices quiet;
    (void)platform;
    if (!vt::fuzz::designFormBytes(data, size))
        std::abort();
    return 0;
}
