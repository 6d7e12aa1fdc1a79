#include "repair/SystemEntries.h"

#include <array>

namespace vt::repair {

namespace {

struct SystemName {
    const char* name;
    bool prefix; // the name starts with `name` rather than being it
    SystemOwner owner;
};

// One line each on why the entry is the system's and not the user's.
constexpr std::array kSystemNames {
    // Restore points, the indexer's volume id and the like; made hidden and system by Windows.
    SystemName {"System Volume Information", false, SystemOwner::Windows},
    // The recycle bins of Vista and later, of NT up to XP, and of 95/98/Me.
    SystemName {"$RECYCLE.BIN", false, SystemOwner::Windows},
    SystemName {"RECYCLER", false, SystemOwner::Windows},
    SystemName {"RECYCLED", false, SystemOwner::Windows},
    // A folder's view settings and custom icon, hidden and system in every folder that has one.
    SystemName {"desktop.ini", false, SystemOwner::Windows},
    // The picture cache Explorer up to XP writes, hidden and system, into every folder of pictures.
    SystemName {"Thumbs.db", false, SystemOwner::Windows},
    // Windows' paging, hibernation and swap files, hidden and system at the root of a disk that
    // carries a Windows (Windows To Go, an external disk once used as the system's).
    SystemName {"pagefile.sys", false, SystemOwner::Windows},
    SystemName {"hiberfil.sys", false, SystemOwner::Windows},
    SystemName {"swapfile.sys", false, SystemOwner::Windows},
    // SYSLINUX's loader and its core module; the installer makes them read-only, hidden and system.
    SystemName {"ldlinux.sys", false, SystemOwner::Boot},
    SystemName {"ldlinux.c32", false, SystemOwner::Boot},
    // DOS and Windows 9x start-up files on a boot disk, read-only, hidden and system.
    SystemName {"IO.SYS", false, SystemOwner::Boot},
    SystemName {"MSDOS.SYS", false, SystemOwner::Boot},
    // The Windows boot manager and its second stage on installer and recovery sticks.
    SystemName {"bootmgr", false, SystemOwner::Boot},
    SystemName {"BOOTNXT", false, SystemOwner::Boot},
    // macOS: the Trash of removable volumes, the file system events log and the Spotlight index.
    SystemName {".Trashes", false, SystemOwner::Mac},
    SystemName {".fseventsd", false, SystemOwner::Mac},
    SystemName {".Spotlight-V100", false, SystemOwner::Mac},
    // macOS: a folder's window settings, and the AppleDouble files that carry a file's resource
    // fork and extended attributes on volumes that cannot keep them.
    SystemName {".DS_Store", false, SystemOwner::Mac},
    SystemName {"._", true, SystemOwner::Mac},
};

} // namespace

SystemOwner systemOwnerOf(const QString& name)
{
    for (const SystemName& known : kSystemNames) {
        const QLatin1StringView text(known.name);
        const bool matches = known.prefix ? name.size() > text.size() && name.startsWith(text, Qt::CaseInsensitive)
                                          : name.compare(text, Qt::CaseInsensitive) == 0;
        if (matches)
            return known.owner;
    }
    return SystemOwner::None;
}

bool isRecycleBinName(const QString& name)
{
    for (const char* bin : {"RECYCLER", "RECYCLED", "$RECYCLE.BIN"})
        if (name.compare(QLatin1String(bin), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isDotName(const QString& name)
{
    return name.startsWith(QLatin1Char('.')) && name != QLatin1String(".") && name != QLatin1String("..");
}

QString systemEntryReason(SystemOwner owner)
{
    switch (owner) {
    case SystemOwner::Boot:
        return QStringLiteral("a boot loader's own file; keeps its attributes");
    case SystemOwner::Mac:
        return QStringLiteral("macOS's own entry; keeps its attributes");
    case SystemOwner::Windows:
    case SystemOwner::None:
        break;
    }
    return QStringLiteral("Windows' own entry; keeps its attributes");
}

} // namespace vt::repair
