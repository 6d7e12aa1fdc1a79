/*
 * Builds a theme file from pictures and their margins. It first checks each picture against what
 * the loader can read back. It then lays out a header and one record per picture, loads those
 * bytes from a temporary copy through LoadThemeFile, and compares margins and pixels. Only then is
 * the output written, and a regular file is read again and compared byte for byte. Each step
 * returns an error text, empty when it passed, and writeThemeFile stops at the first one.
 */
#include "app/cli/ThemeWriter.h"

#include "platform/Picture.h"
#include "platform/RuntimeError.h"
#include "platform/files/OutputFile.h"
#include "platform/services/ScopedService.h"
#include "skin/ThemeLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QtEndian>

#include <memory>

namespace vt::cli {

namespace {

// themeFileBytes pads shorter output with zero bytes up to this size.
constexpr int kMinimumFileSize = 100;
// A bitmap this short would let the next record's "BM" fall within the 50 bytes after the record's
// start, where the loader does not look for the next record.
constexpr int kMinimumBitmapSize = 34;

// Keeps the messages shown to it instead of showing them.
class CapturedMessages final : public MessageBoxService {
public:
    // Keeps the text and uses the style only to pick the answer: No for a yes/no box, Ok
    // otherwise.
    int show(const QString& text, int style, const QString&) override
    {
        texts.append(text);
        return asksYesNo(style) ? No : Ok;
    }
    QStringList texts;
};

QString bitmapProblem(const ThemePicture& picture)
{
    // The vertical margin must be 1 to 255 and the horizontal margin 0 to 255. These are checked
    // before the bitmap, so a margin error is reported first.
    if (picture.marginY < 1 || picture.marginY > 255)
        return QStringLiteral("%1: the vertical margin %2 is outside 1 to 255").arg(picture.name).arg(picture.marginY);
    if (picture.marginX < 0 || picture.marginX > 255)
        return QStringLiteral("%1: the horizontal margin %2 is outside 0 to 255")
            .arg(picture.name)
            .arg(picture.marginX);
    if (picture.bitmap.size() < kMinimumBitmapSize)
        return QStringLiteral("%1: a bitmap of %2 bytes is shorter than %3 bytes")
            .arg(picture.name)
            .arg(picture.bitmap.size())
            .arg(kMinimumBitmapSize);
    try {
        // Decoding here turns an unreadable BMP into an error carrying the decoder's reason,
        // before any file is built.
        Picture::fromBmp(picture.bitmap);
    } catch (const RuntimeError& error) {
        return QStringLiteral("%1: not a valid BMP file (%2)").arg(picture.name, error.description());
    }
    // The search starts at offset 1 because the bitmap's own leading "BM" marks its start.
    const qsizetype inner = picture.bitmap.indexOf("BM", 1);
    if (inner >= 0)
        return QStringLiteral("%1: the bytes \"BM\" at offset %2 would be taken for the start of the next picture")
            .arg(picture.name)
            .arg(inner);
    return {};
}

void appendNumber(QByteArray& bytes, std::uint32_t value)
{
    char field[4];
    qToLittleEndian(value, field);
    bytes.append(field, 4);
}

} // namespace

// Checks the count first, then each picture in order, and returns the first problem found.
QString themeProblem(const std::vector<ThemePicture>& pictures)
{
    if (pictures.empty())
        return QStringLiteral("a theme needs at least one picture");
    if (pictures.size() > kMaxThemePictures)
        return QStringLiteral("%1 pictures: a theme holds at most %2").arg(pictures.size()).arg(kMaxThemePictures);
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
    // Header: four magic bytes, the format version as a little-endian 16-bit number, two zero
    // bytes, then the picture count as a little-endian 32-bit number. Each record follows:
    // vertical margin, then horizontal margin, each 32-bit little-endian, then the bitmap bytes
    // unchanged.
    QByteArray bytes("VQS1", 4);
    char version[2];
    qToLittleEndian(static_cast<std::uint16_t>(kThemeFormatVersion), version);
    bytes.append(version, 2);
    bytes.append(2, '\0');
    appendNumber(bytes, static_cast<std::uint32_t>(pictures.size()));
    for (const ThemePicture& picture : pictures) {
        appendNumber(bytes, static_cast<std::uint32_t>(picture.marginY));
        appendNumber(bytes, static_cast<std::uint32_t>(picture.marginX));
        bytes += picture.bitmap;
    }
    // Example: one 40-byte bitmap gives 12 header bytes, plus 8 margin bytes, plus 40, so 60
    // bytes; 40 zero bytes are then appended to reach 100.
    if (bytes.size() < kMinimumFileSize)
        bytes.append(kMinimumFileSize - bytes.size(), '\0');
    return bytes;
}

QString verifyThemeBytes(const QByteArray& bytes, const std::vector<ThemePicture>& pictures)
{
    // The bytes go through a real file because LoadThemeFile reads from a path. QTemporaryFile
    // replaces the XXXXXX and removes the file when copy goes out of scope.
    QTemporaryFile copy(QDir::temp().filePath(QStringLiteral("vantrel-theme-XXXXXX.vqs")));
    if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush())
        return QStringLiteral("cannot write a temporary copy to check the theme: %1").arg(copy.errorString());

    basGeneral::PictureList loaded;
    QStringList messages;
    {
        // Any message the loader shows while the capture is in scope is kept rather than shown.
        // The block ends the capture before the checks below.
        const ScopedService<CapturedMessages> capture;
        basGeneral::LoadThemeFile(copy.fileName(), loaded);
        messages = capture->texts;
    }
    if (!messages.isEmpty())
        return QStringLiteral("the theme does not read back: %1").arg(messages.join(QLatin1Char(' ')));
    // loaded holds a slot 0 ahead of the pictures, hence one more entry than were given.
    if (loaded.size() != pictures.size() + 1)
        return QStringLiteral("the theme reads back as %1 pictures instead of %2")
            .arg(loaded.size() - 1)
            .arg(pictures.size());
    for (std::size_t k = 1; k < loaded.size(); ++k) {
        const ThemePicture& picture = pictures[k - 1];
        // The margins are read from the loader's MarginY and MarginX arrays, indexed like loaded.
        if (basGeneral::MarginY[k] != picture.marginY || basGeneral::MarginX[k] != picture.marginX)
            return QStringLiteral("%1 reads back with the margins %2,%3")
                .arg(picture.name)
                .arg(basGeneral::MarginY[k])
                .arg(basGeneral::MarginX[k]);
        // Compares decoded images rather than bitmap bytes.
        if (loaded[k]->image() != Picture::fromBmp(picture.bitmap)->image())
            return QStringLiteral("%1 reads back with other pixels").arg(picture.name);
    }
    return {};
}

QString writeThemeFile(const QString& path, const std::vector<ThemePicture>& pictures)
{
    const QString problem = themeProblem(pictures);
    if (!problem.isEmpty())
        return problem;
    const QByteArray bytes = themeFileBytes(pictures);
    const QString mismatch = verifyThemeBytes(bytes, pictures);
    if (!mismatch.isEmpty())
        return mismatch;

    try {
        writeOutputFile(path, bytes);
    } catch (const RuntimeError& error) {
        return error.description();
    }
    // A regular file is read back; standard output, a device or a FIFO cannot be.
    if (path == QLatin1String("-") || !QFileInfo(path).isFile())
        return {};
    // Compares the whole file with the bytes meant for it. A difference is returned as an error,
    // and the file is not removed here.
    QFile written(path);
    if (!written.open(QIODevice::ReadOnly) || written.readAll() != bytes)
        return QStringLiteral("%1 does not read back as written").arg(path);
    return {};
}

} // namespace vt::cli
