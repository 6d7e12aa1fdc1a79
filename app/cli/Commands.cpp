/*
 * Holds the table of subcommands as constexpr arrays. Each CliCommand entry ties a word to its run
 * function, synopsis, --help summary and options. The theme entry is a group whose verbs are kept
 * in kThemeVerbs. commands() hands this table to the dispatcher in CommandLine.cpp, and helpText
 * builds the overall --help from the same entries through usageLines. The watch command and its
 * option list are compiled in only when VANTREL_WATCH is set.
 */
#include "app/Version.h"
#include "app/cli/CliCommand.h"
#include "app/cli/CommandLine.h"
#include "app/cli/DrivesCommand.h"
#include "app/cli/ThemeCommand.h"
#include "app/cli/UnlockCommand.h"
#include "app/cli/InspectCommand.h"
#include "app/cli/QuarantineCommand.h"
#include "app/cli/RepairCommand.h"
#include "app/cli/UndoCommand.h"
#if VANTREL_WATCH
#include "app/cli/WatchCommand.h"
#endif

#include <QString>

namespace vt::cli {

// Declared here for the table below; the definition is in DesignCommand.cpp.
int runDesign(const QStringList& arguments, QTextStream& out, QTextStream& err); // app/cli/DesignCommand.cpp

// The command table. Add a subcommand here: its entry, and its run function declared beside it.
namespace {

// The verbs of "theme". info and pack declare no options, so they receive their positional words
// with "--" and --help taken out. render declares options and so gets its words as typed, to read
// with parseArguments.
constexpr CliCommand kThemeVerbs[] {
    {.name = "info",
     .usage = "FILE",
     .summary = "list the pictures of a theme file, one line each: index, width, height, MarginX, MarginY,\n"
                "      separated by tabs; exit 1 load error (reason on stderr), 3 no picture in the file",
     .run = &runThemeInfo},
    {.name = "render",
     .usage = "FILE --picture N --size W,H [--smooth] [--back COLOR] [--target COLOR] -o OUT.png\n"
              "FILE [--back COLOR] [--target COLOR] -o SHEET.png",
     .summary = "render one picture of a theme file at a size, or a contact sheet of its styles, to PNG;\n"
                "      W and H are in twips (15 to a pixel); COLOR is a 0x00BBGGRR value in decimal, &H... or\n"
                "      0x...; exit 1 load or write error (reason on stderr), 3 no picture in the file",
     .run = &runThemeRender,
     .options = kThemeRenderOptions},
    {.name = "pack",
     .usage = "OUT.vqs Y,X:picture.bmp ...",
     .summary = "pack bitmaps into a theme file; Y and X are a picture's vertical and horizontal slice\n"
                "      margins in pixels, three pictures make a style (normal, hover, pressed); exit 1 when\n"
                "      a picture cannot be read or packed (reason on stderr, the file is left as it was)",
     .run = &runThemePack,
     .optionsEndAtFirstArgument = true},
};

// Shared by inspect, repair and, when VANTREL_WATCH is set, watch, so all of them list the same
// name and text.
constexpr CliOption kSignatureOption {
    .name = "clamav-db",
    .valueName = "DIR",
    .description = "scan with the ClamAV signature database in DIR (default: $VANTREL_CLAMAV_DB, else the\n"
                   "      system's, /var/lib/clamav)"};

// A non-empty options list also means the dispatcher passes inspect its words as typed, --json and
// --clamav-db included.
constexpr CliOption kInspectOptions[] {
    {.name = "json", .description = "write the report as JSON (schema vantrel-inspect/1)"},
    kSignatureOption,
};

constexpr CliOption kRepairOptions[] {
    {.name = "dry-run", .description = "print the steps and change nothing"},
    {.name = "all", .description = "also take suspicious programs and shortcuts and a harmless autorun.inf"},
    kSignatureOption,
};

// --yes and --set-aside are separate flags; neither takes a value.
constexpr CliOption kUndoOptions[] {
    {.name = "yes", .description = "take the journal's steps back without showing them and asking first"},
    {.name = "set-aside",
     .description = "keep a journal that cannot be replayed under another name, so the drive "
                    "can be repaired again"},
};

// This --yes is described only for the empty verb; runQuarantine rejects it with the other verbs.
constexpr CliOption kQuarantineOptions[] {
    {.name = "yes", .description = "empty: delete the quarantine for good (undo then cannot take its repairs back)"},
};

#if VANTREL_WATCH
// Plain flags only; none takes a value.
constexpr CliOption kWatchOptions[] {
    {.name = "notify-clean", .description = "also raise a notification for a stick where nothing was found"},
    {.name = "english", .description = "notify and report in English (Spanish otherwise, as the window opens)"},
    {.name = "enable", .description = "start the watch with every session from now on, and not before"},
    {.name = "disable", .description = "no longer start the watch with the session; a running one ends"},
    {.name = "autostart", .description = "as the session starts it: end when --disable turns the watch off"},
};
#endif

// The order here is the order --help lists the commands. Entries with no usage, such as drives,
// get the single synopsis line "vantrel drives". An entry with no run function but with verbs,
// such as theme, is a group.
constexpr CliCommand kCommands[] {
    {.name = "drives",
     .summary = "list the drive roots the main window lists: root, type code (0 unknown, 2 removable,\n"
                "      3 fixed, 4 network, 5 CD-ROM, 6 RAM disk), folder and volume (file system and the mount\n"
                "      options that matter: ro, sys_immutable, hide_hid_files, nohidden), separated by tabs",
     .run = &runDrives},
    {.name = "unlock",
     .usage = "<root>",
     .summary = "remove autorun.inf from the root of one drive (E:\\, E: or e) as the unlock button does;\n"
                "      exit 0 removed, 3 nothing to remove, 1 failure (reason on stderr), 2 usage error",
     .run = &runUnlock},
    {.name = "inspect",
     .usage = "<root> [--json] [--clamav-db DIR]",
     .summary = "report what autorun.inf, planted shortcuts and hidden items on a drive would do, with a\n"
                "      verdict each (malicious, suspicious, harmless) and what it came from (chain, content,\n"
                "      signature, attributes, name); payloads are scanned with ClamAV's engine where a\n"
                "      signature database is present; changes nothing; exit 0 clean, 4 findings, 1 failure,\n"
                "      2 usage error",
     .run = &runInspect,
     .options = kInspectOptions},
    {.name = "repair",
     .usage = "<root> [--dry-run] [--all] [--clamav-db DIR]",
     .summary = "quarantine what inspect found malicious into VANTREL.QUARANTINE on the drive, make the\n"
                "      user's hidden items visible, with a journal for undo; --dry-run shows the plan only,\n"
                "      --all also takes harmless autorun.inf; then it says what it did, what it left and why,\n"
                "      and what to do next; exit 0 done, 3 nothing to do, 1 failure, 2 usage",
     .run = &runRepair,
     .options = kRepairOptions},
    {.name = "undo",
     .usage = "<root> [<stamp>] [--yes] [--set-aside]",
     .summary = "take a repair back from its journal (the newest without a stamp), a cut-off one too,\n"
                "      after showing its steps and asking; exit 0 undone, 3 nothing to undo or not agreed,\n"
                "      1 failure, 2 usage error",
     .run = &runUndo,
     .options = kUndoOptions},
    {.name = "quarantine",
     .usage = "<root> [list | restore <item> | empty --yes]",
     .summary = "list what the repairs put into VANTREL.QUARANTINE (where each item came from and why), put\n"
                "      one item back where it was (journaled: vantrel undo takes it back), or delete it all;\n"
                "      exit 0 done, 3 the quarantine is empty, 1 failure, 2 usage error",
     .run = &runQuarantine,
     .options = kQuarantineOptions},
    {.name = "theme",
     .summary = "list a theme's pictures (index, width, height, MarginX, MarginY), render one picture or a\n"
                "      contact sheet of its styles to PNG, or pack bitmaps into a theme file; exit 1 load or\n"
                "      write error (reason on stderr), 2 usage error, 3 no picture in the file",
     .verbs = kThemeVerbs},
    {.name = "design",
     .usage = "FORMFILE",
     .summary = "open a form file in the design-time host: select and size its buttons, give them a\n"
                "      style from a folder of theme files, add buttons, save",
     .run = &runDesign,
     .showsWindows = [](const QStringList& arguments) { return arguments.size() == 1; }},
#if VANTREL_WATCH
    {.name = "watch",
     .usage = "[--notify-clean] [--english] [--clamav-db DIR]\n--enable [--notify-clean] [--english] | --disable",
     .summary = "inspect every removable volume as it is mounted (udisks2, or the mount table without it) and\n"
                "      raise a desktop notification when it holds anything malicious or suspicious, whose\n"
                "      Inspect action opens the report; never repairs on its own; ClamAV signatures are loaded\n"
                "      once (--clamav-db, else VANTREL_CLAMAV_DB, else the system's) and again when freshclam\n"
                "      updates them; --enable starts it with each session from now on (a user autostart\n"
                "      entry), --disable stops that; exit 0 done, 1 failure, 2 usage error",
     .run = &runWatch,
     .options = kWatchOptions,
     .showsWindows = &watchShowsWindows},
#endif
};

} // namespace

// kCommands has static storage, so the returned span stays valid for the whole run.
std::span<const CliCommand> commands()
{
    return kCommands;
}

QString helpText()
{
    QString text
        = QStringLiteral("Vantrel repairs drives on which a virus planted autorun.inf in the root folder.\n\n"
                         "Usage:\n"
                         "  vantrel                      open the main window\n"
                         "  vantrel --screenshot FILE    render the main window to a PNG file, without a display\n"
                         "  vantrel --help               show this text (vantrel <command> --help: one command)\n"
                         "  vantrel --version            show the version\n");
    // Each command adds its synopsis lines and then its summary, indented six blanks. The
    // summary's continuation lines already carry six blanks, so they line up under the first line.
    for (const CliCommand& command : commands())
        text += usageLines(QLatin1String(command.name), command)
            + QStringLiteral("      %1\n").arg(QLatin1String(command.summary));
    // Closes with the note on how drive letters map to Linux folders, which applies to every
    // command taking a <root>.
    text += QStringLiteral(
        "\nDrive letters map to folders on Linux: / is C:, /mnt/<letter> keeps its letter, other mounted\n"
        "volumes take the next free letters. VANTREL_DRIVES=\"E=/some/folder:2;F=/other:3\" replaces the table.\n");
    return text;
}

QString versionText()
{
    // Produces the line "vantrel <number>"; readCommandLine adds the newline.
    return QStringLiteral("vantrel ") + versionNumber();
}

} // namespace vt::cli
