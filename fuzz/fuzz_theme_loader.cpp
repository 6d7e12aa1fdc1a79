// libFuzzer harness: arbitrary bytes as a theme file through LoadThemeFile.
#include "fuzz/FuzzEntries.h"
#include "fuzz/FuzzServices.h"

#include <QTemporaryDir>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const vt::fuzz::QuietServices quiet;
    static const QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("input.vqs"));
    if (!vt::fuzz::loadThemeBytes(data, size, path))
        std::abort();
    return 0;
}
