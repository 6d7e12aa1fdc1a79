#include "repair/ShortcutFile.h"

#include "platform/files/UniqueFd.h"

#include <liblnk.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

#include <array>
#include <cstdint>
#include <vector>

namespace vt::repair {

namespace {

// Releases liblnk's objects on every way out.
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
    return QString::fromUtf8(reinterpret_cast<const char*>(text.data()),
                             static_cast<qsizetype>(qstrnlen(reinterpret_cast<const char*>(text.data()), size)));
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
    // liblnk reads through libbfio. Its memory-range reader (libbfio 20170123, as Debian 12 ships
    // it) copies past the end of the range when a file is shorter than a read asks for, so the
    // bytes go into an anonymous in-memory file instead, which liblnk opens by its /proc name and
    // reads with plain read calls. Nothing on the drive is opened by path.
    UniqueFd memory(::memfd_create("vantrel-shortcut", MFD_CLOEXEC));
    qsizetype written = 0;
    while (memory && written < bytes.size()) {
        const ssize_t put
            = ::write(memory.get(), bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            memory.reset();
        else
            written += put;
    }
    if (!memory) {
        if (error)
            *error = QStringLiteral("cannot be handed to the shortcut reader");
        return std::nullopt;
    }
    const QByteArray name = "/proc/self/fd/" + QByteArray::number(memory.get());
    LnkFile file;
    LnkError lnkError;
    if (liblnk_file_initialize(&file.file, &lnkError.error) != 1
        || liblnk_file_open(file.file, name.constData(), LIBLNK_OPEN_READ, &lnkError.error) != 1) {
        if (error)
            *error = lnkError.text();
        return std::nullopt;
    }
    file.open = true;
    ShortcutInfo info;
    info.localPath = field(file.file, liblnk_file_get_utf8_local_path_size, liblnk_file_get_utf8_local_path);
    info.relativePath = field(file.file, liblnk_file_get_utf8_relative_path_size, liblnk_file_get_utf8_relative_path);
    info.arguments = field(file.file, liblnk_file_get_utf8_command_line_arguments_size,
                           liblnk_file_get_utf8_command_line_arguments);
    info.workingDirectory
        = field(file.file, liblnk_file_get_utf8_working_directory_size, liblnk_file_get_utf8_working_directory);
    info.environmentPath = field(file.file, liblnk_file_get_utf8_environment_variables_location_size,
                                 liblnk_file_get_utf8_environment_variables_location);
    info.iconLocation = field(file.file, liblnk_file_get_utf8_icon_location_size, liblnk_file_get_utf8_icon_location);
    info.description = field(file.file, liblnk_file_get_utf8_description_size, liblnk_file_get_utf8_description);
    return info;
}

} // namespace vt::repair
