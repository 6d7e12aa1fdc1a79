/*
 * Turns what the user typed into a repair root, and checks that it still names the same volume
 * before a held repair touches it. isRootArgument accepts a drive-letter root or an absolute path.
 * openRepairRoot maps a drive letter to its shown root and to its folder from the drive table, or
 * uses any other text as both, and then opens the repair::VolumeRoot. openHeldRoot refreshes the
 * drive table and compares the result with a DriveEntry captured earlier by volumeOfRoot. If the
 * letter was remounted in between, it throws a RuntimeError with both an English and a Spanish
 * message instead of returning the root.
 */
#include "app/RepairRoot.h"

#include "platform/RuntimeError.h"
#include "platform/drives/DrivePath.h"
#include "platform/drives/DriveTable.h"
#include "platform/services/DriveType.h"
#include "platform/services/Services.h"

namespace vt {

// On Windows, a full path is a letter, a colon and a slash of either kind ("C:\x" or "C:/x"), or a
// UNC path starting with two backslashes. Text of two characters or fewer is accepted only through
// driveLetterOfRoot.
bool isRootArgument(const QString& text)
{
#ifdef _WIN32
    // Or a folder by its full path: "C:\sticks\e", "\\server\share\e".
    const bool fullPath = (text.size() > 2 && text[0].isLetter() && text[1] == QLatin1Char(':')
                           && (text[2] == QLatin1Char('\\') || text[2] == QLatin1Char('/')))
        || text.startsWith(QLatin1String("\\\\"));
#else
    const bool fullPath = text.startsWith(QLatin1Char('/'));
#endif
    return driveLetterOfRoot(text).has_value() || fullPath;
}

RepairRoot openRepairRoot(const QString& text)
{
    RepairRoot root;
    if (const auto letter = driveLetterOfRoot(text)) {
        root.shown = driveRoot(*letter);
        // A letter with no root directory is refused here, before the drive table is asked for its
        // folder.
        if (GetDriveTypeA(root.shown) == DriveNoRootDir)
            throw RuntimeError(RuntimeError::PathNotFound, QStringLiteral("Drive %1 is not in use").arg(root.shown))
                .inSpanish(QStringLiteral("La unidad %1 no está en uso").arg(root.shown));
        root.folder = services().drives().folderOf(*letter);
    } else {
        root.shown = text;
        root.folder = text;
    }
    root.volume = repair::VolumeRoot::open(root.folder, root.shown, services().attributes());
    return root;
}

DriveEntry volumeOfRoot(const QString& root)
{
    const auto letter = driveLetterOfRoot(root);
    return letter ? services().drives().entryOf(*letter) : DriveEntry {};
}

RepairRoot openHeldRoot(const QString& text, const DriveEntry& volume)
{
    // An empty folder, as volumeOfRoot gives for a root that is not a drive letter, skips the
    // volume comparison, so only the mount check below can apply.
    if (!volume.folder.isEmpty()) {
        services().drives().refresh();
        const DriveEntry now = volumeOfRoot(text);
        if (!now.sameVolume(volume))
            throw RuntimeError(RuntimeError::PathNotFound,
                               QStringLiteral("Drive %1 no longer names the volume at %2; nothing was changed")
                                   .arg(text, volume.folder))
                .inSpanish(QStringLiteral("La unidad %1 ya no es el volumen de %2; no se cambió nada")
                               .arg(text, volume.folder));
    }
    RepairRoot root = openRepairRoot(text);
    // The folder opened must be that volume's own mount, not one mounted over it meanwhile.
    const QString mountPoint = root.volume ? root.volume->mountPoint() : QString();
    // The check is skipped when either the held device or the opened mount point is empty, so only
    // a known mount point that differs makes it fail.
    if (!volume.device.isEmpty() && !mountPoint.isEmpty() && mountPoint != volume.folder)
        throw RuntimeError(
            RuntimeError::PathNotFound,
            QStringLiteral("Drive %1 no longer names the volume at %2; nothing was changed").arg(text, volume.folder))
            .inSpanish(
                QStringLiteral("La unidad %1 ya no es el volumen de %2; no se cambió nada").arg(text, volume.folder));
    return root;
}

} // namespace vt
