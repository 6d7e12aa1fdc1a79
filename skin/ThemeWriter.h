#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// Writes theme files (*.vqs, skin/ThemeFormat.h) that readTheme reads back record by record: our
// header, then one record per picture. A file that would come out shorter than the format's minimum
// is padded with zero bytes at its end, which the last bitmap ignores.
namespace vt::basGeneral {

struct ThemePicture {
    QString name;         // how messages name the picture (its file name)
    std::int64_t marginY; // vertical slice margin in pixels, 1 to 255
    std::int64_t marginX; // horizontal slice margin in pixels, 0 to 255
    QByteArray bitmap;    // the BMP file's bytes
};

// The first reason the reader would not read these pictures back as written, naming the picture,
// or empty text when there is none: a margin out of range, a bitmap that is no valid BMP or is
// shorter than 34 bytes, a "BM" inside a bitmap or across a record boundary, too many pictures.
QString themeProblem(const std::vector<ThemePicture>& pictures);

// The file's bytes; the pictures must have passed themeProblem.
QByteArray themeFileBytes(const std::vector<ThemePicture>& pictures);

// Reads the bytes back as a theme file and compares every picture's pixels and margins with the
// inputs. Returns the first difference, or empty text.
QString verifyThemeBytes(const QByteArray& bytes, const std::vector<ThemePicture>& pictures);

// Checks, builds and verifies the theme, then writes it to `path` with writeOutputFile: a regular
// file is replaced atomically, so on any failure it is left as it was; "-" is standard output; a
// device or FIFO is written to, never replaced. Returns the error, or empty text on success.
QString writeThemeFile(const QString& path, const std::vector<ThemePicture>& pictures);

} // namespace vt::basGeneral
