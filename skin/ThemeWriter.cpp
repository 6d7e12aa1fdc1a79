/*
 * Turns a list of pictures, each with two slice margins and BMP bytes, into the bytes of a theme
 * file that readTheme parses back into the same pictures, and writes them out. writeThemeFile runs
 * the steps in order: themeProblem refuses input the reader would misread, themeFileBytes lays out
 * the header and one record per picture, and verifyThemeBytes parses those bytes with readTheme in
 * memory and compares the result with the input. Only then is the path written, and a regular file
 * is read back once more. No state is shared beyond the format's constants.
 */
#include "skin/ThemeWriter.h"

#include "platform/LittleEndian.h"
#include "platform/Picture.h"
#include "platform/RuntimeError.h"
#include "platform/files/OutputFile.h"
#include "skin/ThemeFormat.h"
#include "skin/ThemeLoader.h"
#include "skin/ThemeReader.h"

#include <QFile>
#include <QFileInfo>

namespace vt::basGeneral {

namespace {

using namespace themeFormat;

// How the errors of a read-back name the file: the bytes have not been written anywhere yet.
const QString kReadBackName = QStringLiteral("vantrel-theme.vqs");

// Returns the first check that fails. The reader's signature needs a non-zero vertical margin
// byte, and it takes each margin from a single byte, so a margin above 255 would come back
// truncated.
QString bitmapProblem(const ThemePicture& picture)
{
    if (picture.marginY < kMinVerticalMargin || picture.marginY > kMaxMargin)
        return QStringLiteral("%1: the vertical margin %2 is outside 1 to 255").arg(picture.name).arg(picture.marginY);
    if (picture.marginX < kMinHorizontalMargin || picture.marginX > kMaxMargin)
        return QStringLiteral("%1: the horizontal margin %2 is outside 0 to 255")
            .arg(picture.name)
            .arg(picture.marginX);
    if (picture.bitmap.size() < kMinimumBitmapSize)
        return QStringLiteral("%1: a bitmap of %2 bytes is shorter than %3 bytes")
            .arg(picture.name)
            .arg(picture.bitmap.size())
            .arg(kMinimumBitmapSize);
    // The bitmap is decoded here so that an undecodable one is reported with the picture's name,
    // not as a read-back failure.
    try {
        Picture::fromBmp(picture.bitmap);
    } catch (const RuntimeError& error) {
        return QStringLiteral("%1: not a valid BMP file (%2)").arg(picture.name, error.description());
    }
    // The search starts at offset 1 to skip the bitmap's own leading "BM". The reader ends a
    // bitmap at the next "BM" it finds, so an inner one would cut the picture there.
    const qsizetype inner = picture.bitmap.indexOf("BM", 1);
    if (inner >= 0)
        return QStringLiteral("%1: the bytes \"BM\" at offset %2 would be taken for the start of the next picture")
            .arg(picture.name)
            .arg(inner);
    return {};
}

} // namespace

QString themeProblem(const std::vector<ThemePicture>& pictures)
{
    if (pictures.empty())
        return QStringLiteral("a theme needs at least one picture");
    // The reader raises "Subscript out of range" for a picture numbered above kMaxPictures.
    if (pictures.size() > kMaxPictures)
        return QStringLiteral("%1 pictures: a theme holds at most %2").arg(pictures.size()).arg(kMaxPictures);
    // Each picture is checked on its own first, then the boundary between it and the next one.
    for (std::size_t k = 0; k < pictures.size(); ++k) {
        const QString problem = bitmapProblem(pictures[k]);
        if (!problem.isEmpty())
            return problem;
        // A bitmap ending in 'B' before a vertical margin of 77 ('M') puts "BM" across the boundary.
        if (k + 1 < pictures.size() && pictures[k].bitmap.endsWith('B') && pictures[k + 1].marginY == 'M')
            return QStringLiteral("%1: its last byte 'B' and the vertical margin 77 of the next picture, %2, "
                                  "would read as \"BM\"")
                .arg(pictures[k].name, pictures[k + 1].name);
    }
    return {};
}

QByteArray themeFileBytes(const std::vector<ThemePicture>& pictures)
{
    // sizeof on the magic string literal counts its terminating zero, and the - 1 leaves that zero
    // out.
    QByteArray bytes(kMagic, sizeof kMagic - 1);
    appendLittleEndian16(bytes, kVersion);
    appendLittleEndian16(bytes, 0);
    appendLittleEndian32(bytes, static_cast<std::uint32_t>(pictures.size()));
    // The reader's offsets depend on this sum matching kHeaderSize: the magic, the version, a zero
    // 16-bit field and the 32-bit picture count.
    static_assert(sizeof kMagic - 1 + 2 + 2 + 4 == kHeaderSize);
    for (const ThemePicture& picture : pictures) {
        // The vertical margin goes first, as signatureAt expects. For marginY 12 and marginX 5 the
        // record begins 0C 00 00 00 05 00 00 00 'B' 'M'.
        appendLittleEndian32(bytes, static_cast<std::uint32_t>(picture.marginY));
        appendLittleEndian32(bytes, static_cast<std::uint32_t>(picture.marginX));
        bytes += picture.bitmap;
    }
    // The reader finds nothing in a body shorter than the minimum. The padding follows the last
    // bitmap, whose decoding ignores it.
    if (bytes.size() < kMinimumFileSize)
        bytes.append(kMinimumFileSize - bytes.size(), '\0');
    return bytes;
}

QString verifyThemeBytes(const QByteArray& bytes, const std::vector<ThemePicture>& pictures)
{
    // The bytes are parsed from memory with the default pixel budget, before anything is written
    // to disk.
    const std::unique_ptr<FileReader> reader = readerOver(bytes);
    const Theme loaded = readTheme(*reader, kReadBackName);
    // The error as LoadThemeFile would show it.
    if (loaded.error)
        return QStringLiteral("the theme does not read back: %1").arg(kLoadErrorLine + *loaded.error);
    // readTheme's list starts with the empty entry 0, so one more entry than the input is
    // expected.
    if (loaded.pictures.size() != pictures.size() + 1)
        return QStringLiteral("the theme reads back as %1 pictures instead of %2")
            .arg(loaded.pictures.size() - 1)
            .arg(pictures.size());
    // Loaded entry k belongs to input picture k - 1.
    for (std::size_t k = 1; k < loaded.pictures.size(); ++k) {
        const ThemePicture& picture = pictures[k - 1];
        const ThemeMargins& margins = loaded.margins[k];
        if (margins.y != picture.marginY || margins.x != picture.marginX)
            return QStringLiteral("%1 reads back with the margins %2,%3")
                .arg(picture.name)
                .arg(margins.y)
                .arg(margins.x);
        // Decoded images are compared, not bytes, so bytes the decoder ignores, such as the end
        // padding, make no difference.
        if (loaded.pictures[k]->image() != Picture::fromBmp(picture.bitmap)->image())
            return QStringLiteral("%1 reads back with other pixels").arg(picture.name);
    }
    return {};
}

// The checks, the build and the in-memory read-back all come before the path is touched, so a
// failure in any of them writes nothing.
QString writeThemeFile(const QString& path, const std::vector<ThemePicture>& pictures)
{
    const QString problem = themeProblem(pictures);
    if (!problem.isEmpty())
        return problem;
    const QByteArray bytes = themeFileBytes(pictures);
    const QString mismatch = verifyThemeBytes(bytes, pictures);
    if (!mismatch.isEmpty())
        return mismatch;

    // A failure of the write itself comes back as its description, like the other problems.
    try {
        writeOutputFile(path, bytes);
    } catch (const RuntimeError& error) {
        return error.description();
    }
    // A regular file is read back; standard output, a device or a FIFO cannot be.
    if (path == QLatin1String("-") || !QFileInfo(path).isFile())
        return {};
    QFile written(path);
    // The whole file is read and compared byte for byte with what was built.
    if (!written.open(QIODevice::ReadOnly) || written.readAll() != bytes)
        return QStringLiteral("%1 does not read back as written").arg(path);
    return {};
}

} // namespace vt::basGeneral
