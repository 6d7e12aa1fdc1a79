#include "repair/ShortcutFile.h"

#include "platform/UniqueFd.h"

#include <liblnk.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace vt::repair {

namespace {

// Releases liblnk's objects on every way out.
struct LnkError {
    liblnk_error_t* error = nullptr;
    ~LnkError() { liblnk_error_free(&error); }
    // The reader's own words for the first thing that went wrong: the first line of its trace
    // ("liblnk_file_header_read_data: unsupported header size: 77"). The last line only says that
    // the in-memory file that carries the bytes could not be opened, and names it.
    QString text() const
    {
        std::array<char, 2048> buffer {};
        if (!error || liblnk_error_backtrace_sprint(error, buffer.data(), buffer.size()) <= 0)
            return QStringLiteral("not a shortcut");
        QString cause = QString::fromLocal8Bit(buffer.data()).section(QLatin1Char('\n'), 0, 0).trimmed();
        if (cause.endsWith(QLatin1Char('.')))
            cause.chop(1);
        return cause.isEmpty() || cause.contains(QLatin1String("/proc/")) ? QStringLiteral("not a shortcut") : cause;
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

std::uint32_t littleEndian(const QByteArray& bytes, qsizetype at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

// A shell link begins with its header's size (76) and the shell link class identifier; a file
// that ends within those 76 bytes or begins otherwise is said to be so in our own words.
QString headerDamage(const QByteArray& bytes)
{
    static constexpr char kBeginning[] = "\x4C\0\0\0\x01\x14\x02\0\0\0\0\0\xC0\0\0\0\0\0\0\x46";
    const QByteArrayView beginning(kBeginning, sizeof kBeginning - 1);
    const qsizetype known = std::min(bytes.size(), beginning.size());
    if (QByteArrayView(bytes).first(known) != beginning.first(known))
        return QString::fromLatin1(kNotAShortcutHeader);
    if (bytes.size() < kShortcutHeaderSize)
        return QString::fromLatin1(kCutInTheHeader);
    return {};
}

// liblnk allocates each part of a shortcut at the size the file declares before it reads the part,
// so a few hundred bytes declaring a link information of 4 GB make it ask for 4 GB. The parts are
// walked here first, after the published shell-link layout, and a part declared larger than the
// bytes left is refused with its name. A file that ends early is left to liblnk, which says so.
QString oversizedPart(const QByteArray& bytes)
{
    constexpr qsizetype kHeaderSize = kShortcutHeaderSize;
    constexpr std::uint32_t kHasIdList = 0x1, kHasLinkInfo = 0x2, kIsUnicode = 0x80;
    if (bytes.size() < kHeaderSize)
        return {};
    const std::uint32_t flags = littleEndian(bytes, 20, 4);
    qsizetype at = kHeaderSize;
    const auto left = [&] { return static_cast<quint64>(bytes.size() - at); };
    if (flags & kHasIdList) {
        if (left() < 2)
            return {};
        const quint64 size = littleEndian(bytes, at, 2);
        if (size > left() - 2)
            return QStringLiteral("its item list claims %1 bytes, more than the file holds").arg(size);
        at += 2 + static_cast<qsizetype>(size);
    }
    if (flags & kHasLinkInfo) {
        if (left() < 4)
            return {};
        const quint64 size = littleEndian(bytes, at, 4);
        if (size > left())
            return QStringLiteral("its link information claims %1 bytes, more than the file holds").arg(size);
        at += std::max<qsizetype>(static_cast<qsizetype>(size), 4);
    }
    // Name, relative path, working folder, arguments and icon location: a count of characters each.
    for (const std::uint32_t flag : {0x4u, 0x8u, 0x10u, 0x20u, 0x40u}) {
        if (!(flags & flag))
            continue;
        if (left() < 2)
            return {};
        const quint64 size = quint64(littleEndian(bytes, at, 2)) * ((flags & kIsUnicode) ? 2 : 1);
        if (size > left() - 2)
            return QStringLiteral("one of its texts claims %1 bytes, more than the file holds").arg(size);
        at += 2 + static_cast<qsizetype>(size);
    }
    // Extra data blocks, each with its size first, until a size below 4 ends them.
    while (left() >= 4) {
        const quint64 size = littleEndian(bytes, at, 4);
        if (size < 4)
            break;
        if (size > left())
            return QStringLiteral("an extra data block claims %1 bytes, more than the file holds").arg(size);
        at += static_cast<qsizetype>(size);
    }
    return {};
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
    if (const QString damage = headerDamage(bytes); !damage.isEmpty()) {
        if (error)
            *error = damage;
        return std::nullopt;
    }
    if (const QString oversized = oversizedPart(bytes); !oversized.isEmpty()) {
        if (error)
            *error = oversized;
        return std::nullopt;
    }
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
