/*
 * Implements `vantrel drives` with the same listing code the main window uses: DriveUnlock::Load
 * fills a CollectedList, which only keeps the appended lines. Each collected root is printed with
 * its type code, the native folder of its letter, and its volume description. The one-argument
 * runDrives wraps stdout and stderr and forwards to the three-argument form.
 */
#include "app/cli/DrivesCommand.h"

#include "app/DriveList.h"
#include "app/DriveUnlock.h"
#include "app/cli/CliCommand.h"
#include "platform/RuntimeError.h"
#include "platform/drives/DriveTable.h"
#include "platform/files/FileSystem.h"
#include "platform/services/DriveType.h"
#include "platform/services/Services.h"

namespace vt::cli {

namespace {
// Collects the entries the list building appends.
class CollectedList final : public DriveList {
public:
    // The other DriveList calls are no-ops: the command has no colours to show and no selection.
    void setTextColour(std::uint32_t) override { }
    void clear() override { entries.clear(); }
    void append(const QString& entry) override { entries.append(entry); }
    QString selectedText() const override { return {}; }
    QStringList entries;
};
// The volume a root lives on, or "unknown" when it cannot be opened (gone, no medium).
QString volumeOf(const QString& root)
{
    try {
        // A RuntimeError from opening the folder becomes describeVolume of empty facts, printed as
        // "unknown", so one unreachable drive does not stop the listing.
        return describeVolume(services().files().openFolder(root)->volume());
    } catch (const RuntimeError&) {
        return describeVolume({});
    }
}

} // namespace

int runDrives(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    if (!arguments.isEmpty()) {
        err << "vantrel drives: takes no arguments\n";
        return kExitUsage;
    }
    CollectedList list;
    DriveUnlock unlock(list);
    unlock.Load();
    for (const QString& root : list.entries)
        out << root << '\t' << GetDriveTypeA(root) << '\t' << services().drives().folderOf(root[0]) << '\t'
            << volumeOf(root) << '\n';
    return kExitOk;
}

int runDrives(const QStringList& arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runDrives(arguments, out, err);
}

} // namespace vt::cli
