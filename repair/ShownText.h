#pragma once

#include <QString>

namespace vt::repair {

// The most characters of one name, value or message that a report shows; a longer text is cut and
// says how much was left out, so that a stick's 8 MB line cannot flood a terminal or a window.
inline constexpr qsizetype kShownTextLimit = 400;

// Text from a stick made safe to print: control characters (C0, DEL, C1) are written as escapes
// (\n, \r, \t, otherwise \xNN), and so are the direction overrides that make a name read backwards
// (\u202e and its kin), so that no name reaches a terminal as a command or forges a line of the
// report. A text longer than `limit` characters is cut, ending in "... (N more characters)".
QString escapedText(const QString& text, qsizetype limit = kShownTextLimit);

// Whether a name shows nothing a person can read: only spaces, no-break spaces, zero-width and
// other filler characters (or nothing at all).
bool isBlankName(const QString& name);

// One name as every report shows it: a name that would print as blanks has each of its characters
// written as an escape ("\\u00a0", "\\x20"), so that "move  \\Docs" cannot hide a folder's name; in
// any other name the fillers that cannot be told from a space or from nothing (no-break and
// ideographic spaces, zero-width characters) are written so, plain spaces stay. Control characters
// are left to escapedText.
QString visibleName(const QString& name);

} // namespace vt::repair
