#pragma once

// The entry functions of the fuzz harnesses, shared with the test that replays the seed corpora
// and any crash reproducers in the normal suite. Each takes arbitrary bytes, runs them through one
// reader and returns whether the reader's promises held; a crash or sanitizer report is a finding
// as well. The caller installs the runtime services (a silent message box, an event pump).
#include "platform/Picture.h"
#include "platform/RuntimeError.h"
#include "platform/gdi/Gdi.h"
#include "skin/BusyGate.h"
#include "skin/ThemeLoader.h"
#include "skin/ThemeReader.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vt::fuzz {

// Writes the bytes to `path` and loads them as a theme file. The load must clear GeneralBusy, keep
// entry 0 empty, stop by entry 1001, and give back every bitmap with its pictures; and it must be
// readTheme over the same bytes in memory: the same pictures, with its margins in the arrays.
inline bool loadThemeBytes(const std::uint8_t* data, std::size_t size, const QString& path)
{
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    const std::size_t objectsBefore = gdi::liveObjectCount();
    bool kept = true;
    {
        basGeneral::PictureList pictures;
        basGeneral::LoadThemeFile(path, pictures);
        kept = basGeneral::GeneralBusy == 0 && !pictures.empty() && pictures.size() <= 1002 && pictures[0]
            && pictures[0]->handle() == 0;
        for (const PicturePtr& picture : pictures)
            kept = kept && picture
                && (picture->handle() == 0 || (picture->pixelWidth() > 0 && picture->pixelHeight() > 0));

        const std::unique_ptr<FileReader> memory
            = readerOver(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
        const basGeneral::Theme theme = basGeneral::readTheme(*memory, QFileInfo(path).fileName());
        kept = kept && theme.pictures.size() == pictures.size() && theme.margins.size() <= pictures.size();
        for (std::size_t k = 1; kept && k < pictures.size(); ++k)
            kept = theme.pictures[k]->image() == pictures[k]->image();
        for (std::size_t k = 1; kept && k < theme.margins.size(); ++k)
            kept = theme.margins[k].x == basGeneral::MarginX[k] && theme.margins[k].y == basGeneral::MarginY[k];
    }
    return kept && gdi::liveObjectCount() == objectsBefore;
}

// The pixels a decoding gives, or the description of the error it raises.
struct DecodeOutcome {
    QImage image;
    QString error;
    bool operator==(const DecodeOutcome&) const = default;
};

inline DecodeOutcome decodeOutcome(const QByteArray& bytes)
{
    try {
        return {Picture::fromBmp(bytes)->image(), QString()};
    } catch (const RuntimeError& error) {
        return {QImage(), error.description()};
    }
}

// Decodes the bytes as a BMP file. Refusal is a RuntimeError; a decoded picture stays within the
// size cap and survives a round trip through our own BMP writer; where the headers tell how many
// bytes the decoding reads, those bytes alone decode the same; no bitmap outlives the picture.
inline bool decodeBmpBytes(const std::uint8_t* data, std::size_t size)
{
    const std::size_t objectsBefore = gdi::liveObjectCount();
    bool kept = true;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const PicturePtr picture = Picture::fromBmp(bytes);
        const int w = picture->pixelWidth();
        const int h = picture->pixelHeight();
        kept = picture->handle() != 0 && w > 0 && h > 0 && w <= Picture::kMaxDimension && h <= Picture::kMaxDimension;
        if (kept)
            kept = Picture::fromBmp(picture->toBmp())->image() == picture->image();
    } catch (const RuntimeError&) {
    }
    const qsizetype decoded = Picture::decodedLength(bytes);
    if (decoded > 0 && decoded <= bytes.size())
        kept = kept && decodeOutcome(bytes.left(decoded)) == decodeOutcome(bytes);
    return kept && gdi::liveObjectCount() == objectsBefore;
}

} // namespace vt::fuzz
