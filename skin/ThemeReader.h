#pragma once

#include "platform/LoadBudget.h"
#include "platform/Picture.h"
#include "platform/files/FileReader.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace vt::basGeneral {

// A theme's pictures: entry 0 is always empty, entries 1 to count hold the bitmaps in file order.
using PictureList = std::vector<PicturePtr>;

// The slice margins of one picture, in pixels.
struct ThemeMargins {
    std::int32_t x = 0; // horizontal: the width of the left and of the right slice
    std::int32_t y = 0; // vertical: the height of the top and of the bottom slice
};

// What a read of a theme file gave: the pictures and their margins, and the error that ended the
// read, if one did. After an error the pictures and margins read before it stay; the picture whose
// record failed may be an empty entry, and a record past the last picture number has an empty
// entry and no margins.
struct Theme {
    PictureList pictures {Picture::empty()};
    // margins[k] belongs to pictures[k]; entry 0 is unused.
    std::vector<ThemeMargins> margins {ThemeMargins {}};
    // The description of the error that ended the read; none when the whole file was read.
    std::optional<QString> error;
};

// Reads a theme file (skin/ThemeFormat.h) record by record. A file shorter than the format's
// minimum gives no pictures and no error. `name` is how error descriptions name the file.
//
// Records are found by scanning for their signature, and a bitmap ends where the next "BM" is
// found. Each bitmap is decoded straight from the file's bytes, which are read in pieces as the scan
// goes, so a large theme is never held in memory whole; a file larger than kMaxDataFileSize is
// refused. All pictures share one budget of `pixelLimit` decoded pixels.
Theme readTheme(FileReader& file, const QString& name, std::int64_t pixelLimit = LoadBudget::kPixelLimit);

} // namespace vt::basGeneral
