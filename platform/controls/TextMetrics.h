#pragma once

#include <QFont>
#include <QString>

#include <cstdint>

// How the runtime measures text: Qt's font metrics at 96 dots per inch (the resolution the drawing
// surfaces paint at), in whole pixels, given in twips (pixels times 15).
namespace vt {

// The advance of the widest line.
std::int32_t textWidthTwips(const QString& text, const QFont& font);
// The line height times the number of lines (an empty text is one line high).
std::int32_t textHeightTwips(const QString& text, const QFont& font);
} // namespace vt
