#pragma once

#include "platform/drives/DriveTable.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace vt {

// Reads the text of VANTREL_DRIVES: entries separated by ';', each "<letter>=<folder>:<type>",
// for example "E=/media/stick:2;F=/srv/share:4". The type code (0 to 6) follows the last colon and
// may be left out together with that colon, which means 3 (fixed). A relative folder is taken from
// the current directory. Blank entries are ignored. An entry that cannot be read (no letter, no
// folder, a type outside 0 to 6, two entries joined by ',') is left out and described in `problems`; a letter given
// twice keeps its last entry. An entry of type 1 says the letter is not in use and is left out.
std::vector<DriveEntry> parseDriveOverrides(const QString& text, QStringList* problems = nullptr);

} // namespace vt
