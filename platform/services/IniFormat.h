#pragma once

#include <QByteArray>
#include <QSettings>

namespace vt {

// The settings files' own INI form, written as a person or another program expects to read it:
// a section as the program names it ("[Button Themes]", where QSettings' own INI form writes
// "[Button%20Themes]"), then "key=value" lines in UTF-8. A value keeps every character: a
// backslash, a line break, a carriage return, a tab and a double quote are written as \\, \n, \r,
// \t and \", and a leading "@" as \@. Files that QSettings' INI form wrote before are read too:
// %XX in names, quoted values and a doubled leading "@".
QSettings::SettingsMap parseIni(const QByteArray& text);
QByteArray formatIni(const QSettings::SettingsMap& settings);

// The QSettings format that reads and writes that form (registered once).
QSettings::Format iniFormat();

} // namespace vt
