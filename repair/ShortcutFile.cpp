#include "repair/ShortcutFile.h"

#include <libbfio.h>
#include <liblnk.h>

#include <cstdio>
#include <cstring>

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
    // the file could not be opened.
    QString text() const
    {
        std::array<char, 2048> buffer {};
        if (!error || liblnk_error_backtrace_sprint(error, buffer.data(), buffer.size()) <= 0)
            return QStringLiteral("not a shortcut");
        QString cause = QString::fromLocal8Bit(buffer.data()).section(QLatin1Char('\n'), 0, 0).trimmed();
        if (cause.endsWith(QLatin1Char('.')))
            cause.chop(1);
        return cause.isEmpty() ? QStringLiteral("not a shortcut") : cause;
    }
};

// The shortcut's bytes as a file libbfio reads through our own calls: a read near the end gets
// only the bytes left, and one at or past the end gets none, which liblnk takes for a file that
// ends early. libbfio's own memory-range reader of this version (20170123, as Debian 12 ships it)
// copies past the end of the range instead. Nothing is opened by path and nothing written.
struct BytesFile {
    const QByteArray* bytes = nullptr;
    std::int64_t offset = 0;
    bool open = false;

    static BytesFile* of(intptr_t* handle) { return reinterpret_cast<BytesFile*>(handle); }

    static int openFile(intptr_t* handle, int access, libbfio_error_t**)
    {
        if ((access & LIBBFIO_ACCESS_FLAG_WRITE) != 0)
            return -1;
        of(handle)->open = true;
        of(handle)->offset = 0;
        return 1;
    }
    static int closeFile(intptr_t* handle, libbfio_error_t**)
    {
        of(handle)->open = false;
        return 0;
    }
    static ssize_t read(intptr_t* handle, uint8_t* buffer, size_t size, libbfio_error_t**)
    {
        BytesFile& file = *of(handle);
        if (!file.open)
            return -1;
        const std::int64_t total = file.bytes->size();
        const std::int64_t left = file.offset < total ? total - file.offset : 0;
        const size_t count = static_cast<size_t>(std::min<std::uint64_t>(size, static_cast<std::uint64_t>(left)));
        if (count > 0)
            std::memcpy(buffer, file.bytes->constData() + file.offset, count);
        file.offset += static_cast<std::int64_t>(count);
        return static_cast<ssize_t>(count);
    }
    static off64_t seek(intptr_t* handle, off64_t offset, int whence, libbfio_error_t**)
    {
        BytesFile& file = *of(handle);
        std::int64_t base = 0;
        if (whence == SEEK_CUR)
            base = file.offset;
        else if (whence == SEEK_END)
            base = file.bytes->size();
        else if (whence != SEEK_SET)
            return -1;
        std::int64_t target = 0;
        if (!file.open || __builtin_add_overflow(base, static_cast<std::int64_t>(offset), &target) || target < 0)
            return -1;
        file.offset = target;
        return static_cast<off64_t>(target);
    }
    static int exists(intptr_t*, libbfio_error_t**) { return 1; }
    static int isOpen(intptr_t* handle, libbfio_error_t**) { return of(handle)->open ? 1 : 0; }
    static int size(intptr_t* handle, size64_t* size, libbfio_error_t**)
    {
        *size = static_cast<size64_t>(of(handle)->bytes->size());
        return 1;
    }
};

// A libbfio handle over the bytes, released on every way out after the liblnk file that reads it.
struct BytesHandle {
    BytesFile file;
    libbfio_handle_t* handle = nullptr;

    explicit BytesHandle(const QByteArray& bytes) { file.bytes = &bytes; }
    BytesHandle(const BytesHandle&) = delete;
    BytesHandle& operator=(const BytesHandle&) = delete;
    ~BytesHandle()
    {
        libbfio_error_t* error = nullptr;
        libbfio_handle_free(&handle, &error);
        libbfio_error_free(&error);
    }
    bool create()
    {
        libbfio_error_t* error = nullptr;
        // Not managed: libbfio neither frees nor clones `file`, which lives here.
        const int made = libbfio_handle_initialize(&handle, reinterpret_cast<intptr_t*>(&file), nullptr, nullptr,
                                                   BytesFile::openFile, BytesFile::closeFile, BytesFile::read, nullptr,
                                                   BytesFile::seek, BytesFile::exists, BytesFile::isOpen,
                                                   BytesFile::size, LIBBFIO_FLAG_IO_HANDLE_NON_MANAGED, &error);
        libbfio_error_free(&error);
        return made == 1;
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
    BytesHandle handle(bytes);
    if (!handle.create()) {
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
