#include "repair/ShortcutFile.h"

#include <libbfio.h>
#include <liblnk.h>

#include <array>
#include <cstdint>
#include <vector>

namespace vt::repair {

namespace {

// Releases liblnk's and libbfio's objects on every way out.
struct LnkError {
    liblnk_error_t* error = nullptr;
    ~LnkError() { liblnk_error_free(&error); }
    QString text() const
    {
        std::array<char, 512> buffer {};
        if (error && liblnk_error_sprint(error, buffer.data(), buffer.size()) > 0)
            return QString::fromLocal8Bit(buffer.data()).trimmed();
        return QStringLiteral("not a shortcut");
    }
};
struct BfioHandle {
    libbfio_handle_t* handle = nullptr;
    ~BfioHandle()
    {
        libbfio_error_t* error = nullptr;
        libbfio_handle_free(&handle, &error);
        libbfio_error_free(&error);
    }
};
struct LnkFile {
    liblnk_file_t* file = nullptr;
    bool open = false;
    ~LnkFile()
    {
        liblnk_error_t* error = nullptr;
        if (open)
            liblnk_file_close(file, &error);
        liblnk_file_free(&file, &error);
        liblnk_error_free(&error);
    }
};

using SizeGetter = int (*)(liblnk_file_t*, size_t*, liblnk_error_t**);
using TextGetter = int (*)(liblnk_file_t*, uint8_t*, size_t, liblnk_error_t**);

// One text field; empty when the shortcut has none (liblnk answers 0) or it cannot be read.
QString field(liblnk_file_t* file, SizeGetter sizeOf, TextGetter textOf)
{
    liblnk_error_t* error = nullptr;
    size_t size = 0;
    if (sizeOf(file, &size, &error) != 1 || size == 0 || size > (1u << 20)) {
        liblnk_error_free(&error);
        return {};
    }
    std::vector<uint8_t> text(size);
    if (textOf(file, text.data(), size, &error) != 1) {
        liblnk_error_free(&error);
        return {};
    }
    return QString::fromUtf8(reinterpret_cast<const char*>(text.data()), static_cast<qsizetype>(qstrnlen(reinterpret_cast<const char*>(text.data()), size)));
}

} // namespace

QString ShortcutInfo::program() const
{
    if (!localPath.isEmpty())
        return localPath;
    if (!environmentPath.isEmpty())
        return environmentPath;
    return relativePath;
}

std::optional<ShortcutInfo> readShortcut(const QByteArray& bytes, QString* error)
{
    // libbfio reads from the memory range without copying it and may not change it; it takes a
    // pointer to non-const bytes, so it gets a copy of its own.
    QByteArray copy = bytes;
    copy.detach();
    BfioHandle handle;
    libbfio_error_t* bfioError = nullptr;
    if (libbfio_memory_range_initialize(&handle.handle, &bfioError) != 1
        || libbfio_memory_range_set(handle.handle, reinterpret_cast<uint8_t*>(copy.data()), static_cast<size_t>(copy.size()), &bfioError) != 1) {
        libbfio_error_free(&bfioError);
        if (error)
            *error = QStringLiteral("cannot be handed to the shortcut reader");
        return std::nullopt;
    }
    LnkFile file;
    LnkError lnkError;
    if (liblnk_file_initialize(&file.file, &lnkError.error) != 1
        || liblnk_file_open_file_io_handle(file.file, handle.handle, LIBLNK_OPEN_READ, &lnkError.error) != 1) {
        if (error)
            *error = lnkError.text();
        return std::nullopt;
    }
    file.open = true;
    ShortcutInfo info;
    info.localPath = field(file.file, liblnk_file_get_utf8_local_path_size, liblnk_file_get_utf8_local_path);
    info.relativePath = field(file.file, liblnk_file_get_utf8_relative_path_size, liblnk_file_get_utf8_relative_path);
    info.arguments = field(file.file, liblnk_file_get_utf8_command_line_arguments_size, liblnk_file_get_utf8_command_line_arguments);
    info.workingDirectory = field(file.file, liblnk_file_get_utf8_working_directory_size, liblnk_file_get_utf8_working_directory);
    info.environmentPath = field(file.file, liblnk_file_get_utf8_environment_variables_location_size,
                                 liblnk_file_get_utf8_environment_variables_location);
    info.iconLocation = field(file.file, liblnk_file_get_utf8_icon_location_size, liblnk_file_get_utf8_icon_location);
    info.description = field(file.file, liblnk_file_get_utf8_description_size, liblnk_file_get_utf8_description);
    return info;
}

} // namespace vt::repair
