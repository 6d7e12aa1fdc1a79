// libFuzzer harness: arbitrary bytes as a form file through FormFile::parse.
#include "fuzz/FormFuzzEntries.h"
#include "fuzz/FuzzServices.h"

#include <QGuiApplication>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Fonts in a form need a GUI application; the offscreen platform needs no display.
    static int argc = 1;
    static char name[] = "fuzz_form_reader";
    static char* argv[] = {name, nullptr};
    static const bool platform = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    static const vt::fuzz::QuietServices quiet;
    (void)platform;
    if (!vt::fuzz::readFormBytes(data, size))
        std::abort();
    return 0;
}
