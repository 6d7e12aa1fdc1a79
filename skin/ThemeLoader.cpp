#include "skin/ThemeLoader.h"

#include "platform/RuntimeError.h"
#include "platform/ScopeGuard.h"
#include "platform/files/FileSystem.h"
#include "platform/services/Services.h"
#include "skin/BusyGate.h"

#include <new>
#include <optional>

namespace vt::basGeneral {

namespace {

// Loads the file behind the busy gate; returns the error that ended the read, if one did.
std::optional<QString> load(const QString& path, PictureList& pictures, std::int64_t pixelLimit)
{
    const QString caller = QStringLiteral("LoadThemeFile");
    WaitWhileBusy(2, 0, caller);
    WaitWhileBusy(2, -1, caller);
    GeneralBusy = -1;

    pictures.clear();
    pictures.push_back(Picture::empty());

    FileSystem& files = services().files();
    const QString found = files.dir(path, AttrNormal);
    if (found.isEmpty())
        return std::nullopt;
    const std::unique_ptr<FileReader> file = files.openReader(path);
    Theme theme = readTheme(*file, found, pixelLimit);
    for (std::size_t k = 1; k < theme.margins.size(); ++k) {
        MarginX[k] = theme.margins[k].x;
        MarginY[k] = theme.margins[k].y;
    }
    pictures = std::move(theme.pictures);
    return theme.error;
}

} // namespace

void LoadThemeFile(const QString& path, PictureList& pictures, std::int64_t pixelLimit)
{
    std::optional<QString> failure;
    {
        // GeneralBusy is cleared on every way out of the load, a programming error included.
        const ScopeGuard release([] { GeneralBusy = 0; });
        try {
            failure = load(path, pictures, pixelLimit);
        } catch (const RuntimeError& error) {
            failure = error.description();
        } catch (const std::bad_alloc&) {
            failure = RuntimeError::describe(RuntimeError::OutOfMemory);
        }
    }
    if (failure)
        services().messageBox().show(kLoadErrorLine + *failure, MessageBoxService::StyleOk);
}

} // namespace vt::basGeneral
