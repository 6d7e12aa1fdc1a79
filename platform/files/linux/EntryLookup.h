#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

#include <optional>
#include <vector>

namespace vt {

// An entry of an open folder: its name as stored and what lstat says about it.
struct FoundEntry {
    QByteArray name;
    struct stat status { };
};

// The names of an open folder without "." and "..", in name order (case ignored first, then the
// stored bytes, so the order is stable). Returns false with errno set when the folder cannot be read.
bool listEntryNames(int folderFd, std::vector<QByteArray>& names);

// The entry a name stands for in an open folder, as Windows finds it: the exact name when it
// exists, otherwise the first entry in name order that equals it without regard to case. Links
// are not followed. Returns nothing when there is none; throws a RuntimeError naming `shownPath`
// when the folder cannot be read.
std::optional<FoundEntry> findEntry(int folderFd, const QString& name, const QString& shownPath);

} // namespace vt
