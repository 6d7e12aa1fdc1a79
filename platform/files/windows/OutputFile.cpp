#include "platform/files/OutputFile.h"

#include "platform/files/DataFileParts.h"
#include "platform/files/FileError.h"
#include "platform/files/windows/WindowsError.h"

#include <QDir>

#include <cerrno>

namespace vt {

namespace {

const QString kFailure = QStringLiteral("Cannot write");

void writeAll(HANDLE handle, const QByteArray& bytes, const QString& path)
{
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        DWORD put = 0;
        if (!WriteFile(handle, at, static_cast<DWORD>(std::min<qsizetype>(left, 1 << 30)), &put, nullptr))
            throwWindowsError(GetLastError(), kFailure, path);
        at += put;
        left -= put;
    }
}

} // namespace

void writeOutputFile(const QString& path, const QByteArray& bytes)
{
    if (path == QLatin1String("-")) {
        writeAll(GetStdHandle(STD_OUTPUT_HANDLE), bytes, QStringLiteral("standard output"));
        return;
    }
    // A folder is refused; anything else is replaced atomically. Devices (NUL, CON) and pipes are
    // not written to on Windows: their names are refused by the atomic write.
    const DWORD attributes = GetFileAttributesW(wide(QDir::toNativeSeparators(path)));
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (!meansMissing(error))
            throwWindowsError(error, kFailure, path);
    } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        throwFileError(EISDIR, kFailure, path);
    }
    writeFileAtomically(path, bytes);
}

} // namespace vt
