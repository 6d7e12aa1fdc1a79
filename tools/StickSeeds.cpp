/*
 * Builds the seed files for the autorun and shortcut harnesses as name and byte pairs.
 * autorunSeeds writes raw bytes directly, covering CRLF, LF and bare CR line endings, UTF-16LE and
 * UTF-8 with a byte order mark, Latin-1 text, control bytes inside values, a very long value and
 * malformed sections. shortcutSeeds fills repair::ShortcutFields and serialises them with
 * repair::writeShortcut, then adds two cut copies of an ordinary shortcut so the reader also meets
 * files that end early.
 */
#include "tools/StickSeeds.h"

#include "repair/ShortcutWriter.h"

#include <QStringEncoder>

namespace vt::tools {

namespace {

// The encoder is made without the WriteBom flag, so the mark FF FE is added by hand in front of
// the encoded text.
QByteArray utf16le(const QString& text)
{
    QStringEncoder encoder(QStringEncoder::Utf16LE);
    return QByteArray("\xFF\xFE", 2) + QByteArray(encoder(text));
}

// Only the local path and arguments are set; every other field keeps the default of
// ShortcutFields.
repair::ShortcutFields target(const QString& localPath, const QString& arguments = {})
{
    repair::ShortcutFields fields;
    fields.localPath = localPath;
    fields.arguments = arguments;
    return fields;
}

} // namespace

std::vector<Seed> autorunSeeds()
{
    // A worm's file padded with junk lines and binary noise around a mixed-case section, so that
    // plain text searches miss it.
    QByteArray obfuscated = ";kq8Ek3 sDkl3 ahw\r\n\r\n;\x01\x8f\xfe\x12 garbage\r\n[AuToRuN]\r\n;sdfjk\r\n";
    // Every line of this seed ends in CRLF, and the lines beginning with ';' sit between the keys
    // so that the section is broken up by noise.
    obfuscated
        += "oPeN=RunDll32.EXe .\\RECYCLER\\S-5-3-42-2819952290-8240758988-879315005-3665\\jwgkvsq.vmx,ahaezedrn\r\n";
    obfuscated += ";\r\nshElLExEcUtE=RunDll32.EXe .\\RECYCLER\\S-5-3-42-2819952290\\jwgkvsq.vmx,ahaezedrn\r\n";
    obfuscated += "UseAutoPlay=1\r\nicon=%SystemRoot%\\system32\\SHELL32.dll,4\r\naction=Open folder to view files\r\n";
    obfuscated += "shell\\open\\command=RunDll32.EXe .\\RECYCLER\\jwgkvsq.vmx,ahaezedrn\r\nshell\\open\\Default=1\r\n";

    // The value is 300 'A' characters plus ".exe", 304 in all, with LF line endings.
    QByteArray longName = "[autorun]\nopen=";
    longName += QByteArray(300, 'A') + ".exe\n";

    // The file names describe each case; the camera seed ends its lines with a bare CR, and the
    // escape seed places ESC, BEL and a 0x9B byte inside values.
    return {
        {QStringLiteral("worm_obfuscated.inf"), obfuscated},
        {QStringLiteral("worm_plain.inf"),
         "[autorun]\r\nopen=xzkjq.exe\r\nshell\\explore\\command=xzkjq.exe\r\nshell\\Auto\\command=xzkjq.exe\r\n"},
        {QStringLiteral("worm_script.inf"),
         "[AutoRun]\r\nshellexecute=wscript.exe //e:vbscript .\\System\\svchost.vbs\r\n"
         "shell\\open\\command=cmd /c start \"\" \".\\New Folder.exe\" & exit\r\n"},
        {QStringLiteral("vendor_label.inf"), "[autorun]\r\nlabel=SanDisk Cruzer\r\nicon=autorun.ico\r\n"},
        {QStringLiteral("installer_utf16.inf"),
         utf16le(QStringLiteral("[AutoRun.Amd64]\r\nopen=setup64.exe\r\nicon=setup.exe,0\r\n"
                                "[AutoRun]\r\nopen=setup.exe\r\n[Content]\r\nMusicFiles=false\r\n"))},
        {QStringLiteral("camera_utf8_bom.inf"), "\xEF\xBB\xBF[autorun]\rlabel=C\xC3\xA1mara\ricon=DCIM\\icon.ico\r"},
        {QStringLiteral("latin1_label.inf"),
         "[autorun]\nlabel=Fotos de Mar\xED"
         "a\nopen=\"Fotos de Mar\xED"
         "a.exe\"\n"},
        {QStringLiteral("escapes_in_value.inf"),
         "[autorun]\nopen=a\x1b[2Jb.exe\nlabel=\x07\x9b"
         "31m\n"},
        {QStringLiteral("long_name.inf"), longName},
        {QStringLiteral("unterminated_section.inf"), "[autorun\nopen=x.exe\n=novalue\nkey\n[]\nopen=\n"},
    };
}

std::vector<Seed> shortcutSeeds()
{
    // Sets the icon location, icon index and show command on top of the target, so the writer
    // emits those optional fields as well.
    repair::ShortcutFields hiddenFolder = target(QStringLiteral("C:\\Windows\\System32\\cmd.exe"),
                                                 QStringLiteral("/c start x.vbs&start explorer Photos&exit"));
    hiddenFolder.iconLocation = QStringLiteral("%SystemRoot%\\system32\\SHELL32.dll");
    hiddenFolder.iconIndex = 4;
    hiddenFolder.showCommand = 7;
    // No local path is set, only a relative path and a working directory, so the reader meets a
    // link without an absolute target.
    repair::ShortcutFields relative;
    relative.relativePath = QStringLiteral(".\\Music\\play.exe");
    relative.workingDirectory = QStringLiteral(".\\Music");
    repair::ShortcutFields described = target(QStringLiteral("C:\\Program Files\\Editor\\editor.exe"));
    described.description = QStringLiteral("Editor de texto \u00e1\u00e9\u00ed");
    // Written once and used three times: whole, cut to its first 76 bytes, and cut to half its
    // length, so a 200-byte file gives a 100-byte seed.
    const QByteArray ordinary = repair::writeShortcut(target(QStringLiteral("C:\\Program Files\\Editor\\editor.exe")));
    // The escape seed places ESC, BEL and a newline inside the arguments, and the long-target seed
    // builds a path of more than 300 characters.
    return {
        {QStringLiteral("shortcut_virus_cmd.lnk"), repair::writeShortcut(hiddenFolder)},
        {QStringLiteral("wscript_on_drive.lnk"),
         repair::writeShortcut(target(QStringLiteral("C:\\Windows\\System32\\wscript.exe"),
                                      QStringLiteral("/e:VBScript.Encode ..\\WindowsServices\\helper.vbe")))},
        {QStringLiteral("rundll32_dll.lnk"),
         repair::writeShortcut(target(QStringLiteral("C:\\Windows\\System32\\rundll32.exe"),
                                      QStringLiteral("~$WQL.dll,_ldr@16 desktop.ini RET TLB")))},
        {QStringLiteral("ordinary_program.lnk"), ordinary},
        {QStringLiteral("relative_only.lnk"), repair::writeShortcut(relative)},
        {QStringLiteral("described.lnk"), repair::writeShortcut(described)},
        {QStringLiteral("escape_in_arguments.lnk"),
         repair::writeShortcut(target(QStringLiteral("C:\\Windows\\System32\\cmd.exe"),
                                      QStringLiteral("/c \x1b]0;owned\x07 start a.exe\nOK")))},
        {QStringLiteral("long_target.lnk"),
         repair::writeShortcut(
             target(QStringLiteral("E:\\") + QString(300, QLatin1Char('B')) + QStringLiteral(".exe")))},
        {QStringLiteral("header_only.lnk"), ordinary.left(76)},
        {QStringLiteral("cut_short.lnk"), ordinary.left(ordinary.size() / 2)},
    };
}

} // namespace vt::tools
