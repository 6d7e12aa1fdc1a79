#pragma once

#include "platform/drives/DriveTable.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace vt {

// The letters given to mounted volumes, kept in a small per-user file so that every run names a
// volume by the letter the last one gave it. One line per letter: the letter, the device
// ("major:minor") and the mount point, separated by tabs, the mount point percent-encoded so that
// no tab or line break of a path can split a line. Lines that cannot be read are skipped: the file
// only remembers, and a damaged one costs nothing but the letters it held.
std::vector<DriveEntry> parseKeptLetters(const QByteArray& text);
QByteArray formatKeptLetters(const std::vector<DriveEntry>& entries);

// This user's folder for the program's state that lasts no longer than the session:
// $XDG_RUNTIME_DIR/vantrel, or without that variable /run/user/<uid>/vantrel where the user has
// that folder; else empty text.
QString runtimeStateFolder();

// The file of kept letters of this user: $XDG_RUNTIME_DIR/vantrel/drive-letters, or without that
// variable /run/user/<uid>/vantrel/drive-letters where the user has that folder; else empty text.
QString keptLettersPath();

// Reads the letters kept in `path`, has `assign` work out the new ones from them and writes those
// back, all under an exclusive lock of the file so that two runs never interleave. Returns what
// `assign` returned. When the file cannot be used (no path, no folder, no rights) `assign` is
// given nothing kept and its answer is returned as it is.
std::vector<DriveEntry> updateKeptLetters(
    const QString& path, const std::function<std::vector<DriveEntry>(std::vector<DriveEntry>)>& assign);

} // namespace vt
