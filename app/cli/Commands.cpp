#include "app/cli/CliCommand.h"
#include "app/cli/DrivesCommand.h"
#include "app/cli/InspectCommand.h"
#include "app/cli/RepairCommand.h"
#include "app/cli/ThemeCommand.h"
#include "app/cli/UndoCommand.h"
#include "app/cli/UnlockCommand.h"

#include <QString>

#include <array>

namespace vt::cli {

int runDesign(const QStringList& arguments);   // app/cli/DesignCommand.cpp

// Add a subcommand here: its entry and the run function declared beside it.
namespace {
const std::array kCommands {
    CliCommand{"drives", "",
               "list the drive roots the main window lists: root, type code (0 unknown, 2 removable,\n"
               "      3 fixed, 4 network, 5 CD-ROM, 6 RAM disk) and folder, separated by tabs",
               static_cast<int (*)(const QStringList&)>(&runDrives), false},
    CliCommand{"unlock", "<root>",
               "remove autorun.inf from the root of one drive (E:\\, E: or e) as the unlock button does;\n"
               "      exit 0 removed, 3 nothing to remove, 1 failure (reason on stderr), 2 usage error",
               static_cast<int (*)(const QStringList&)>(&runUnlock), false},
    CliCommand{"inspect", "<root> [--json]",
               "report what autorun.inf, planted shortcuts and hidden items on a drive would do, with a\n"
               "      verdict each (malicious, suspicious, harmless); changes nothing; exit 0 clean, 4 findings,\n"
               "      1 failure, 2 usage error",
               static_cast<int (*)(const QStringList&)>(&runInspect), false},
    CliCommand{"repair", "<root> [--dry-run] [--all]",
               "quarantine what inspect found malicious into VANTREL.QUARANTINE on the drive, make the\n"
               "      user's hidden items visible, with a journal for undo; --dry-run shows the plan only,\n"
               "      --all also takes harmless autorun.inf; exit 0 done, 3 nothing to do, 1 failure, 2 usage",
               static_cast<int (*)(const QStringList&)>(&runRepair), false},
    CliCommand{"undo", "<root> [<stamp>]",
               "take a repair back from its journal (the newest without a stamp), a cut-off one too;\n"
               "      exit 0 undone, 3 nothing to undo, 1 failure, 2 usage error",
               static_cast<int (*)(const QStringList&)>(&runUndo), false},
    CliCommand{"theme", kThemeUsage,
               "list a theme's pictures (index, width, height, MarginX, MarginY), render one picture or a\n"
               "      contact sheet of its styles to PNG, or pack bitmaps into a theme file; exit 1 load or\n"
               "      write error (reason on stderr), 2 usage error, 3 no picture in the file",
               static_cast<int (*)(const QStringList&)>(&runTheme), false},
    CliCommand{"design", "FORMFILE",
               "open a form file in the design-time host: select and size its buttons, give them a\n"
               "      style from a folder of theme files, add buttons, save",
               &runDesign, true},
};
} // namespace

std::span<const CliCommand> commands()
{
    return kCommands;
}

QString helpText()
{
    QString text = QStringLiteral(
        "Vantrel repairs drives on which a virus planted autorun.inf in the root folder.\n\n"
        "Usage:\n"
        "  vantrel                      open the main window\n"
        "  vantrel --screenshot FILE    render the main window to a PNG file, without a display\n"
        "  vantrel --help               show this text\n");
    for (const CliCommand& command : commands())
        text += QStringLiteral("  vantrel %1\n      %2\n")
                    .arg(QStringLiteral("%1 %2").arg(QLatin1String(command.name), QLatin1String(command.usage)).trimmed(),
                         QLatin1String(command.summary));
    text += QStringLiteral(
        "\nDrive letters map to folders on Linux: / is C:, /mnt/<letter> keeps its letter, other mounted\n"
        "volumes take the next free letters. VANTREL_DRIVES=\"E=/some/folder:2;F=/other:3\" replaces the table.\n");
    return text;
}

} // namespace vt::cli
