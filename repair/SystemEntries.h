#pragma once

#include <QString>

namespace vt::repair {

// Who keeps one of the entries that Windows, boot tools and other systems make hidden or system
// for their own use on a stick. These entries keep their attributes: showing them changes a clean
// stick and gives the user nothing of theirs.
enum class SystemOwner {
    None,    // not one of them
    Windows, // Windows' own entries
    Boot,    // a boot loader's or DOS's start-up files
    Mac,     // macOS's metadata
};

// Whose own entry a name is, by the name alone (compared as Windows compares names).
SystemOwner systemOwnerOf(const QString& name);

// Whether the name is one of Windows' recycle bins (RECYCLER, RECYCLED, $RECYCLE.BIN).
bool isRecycleBinName(const QString& name);

// Whether a hidden-only entry is hidden by its name's convention rather than by the attribute a
// worm sets: Unix and macOS hide names that start with "." and macOS sets hidden on them on FAT.
bool isDotName(const QString& name);

// The harmless finding's reason for an entry of that owner: "Windows' own entry; keeps its
// attributes" and the like.
QString systemEntryReason(SystemOwner owner);

} // namespace vt::repair
