#include "repair/DriveInspector.h"
#include "repair/ShortcutWriter.h"
#include "repair/VolumeRoot.h"

#include "support/FakeEntryAttributes.h"
#include "support/InfectedDrive.h"

#include <QDir>
#include <QTemporaryDir>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace vt::repair {
namespace {

using test::infected::A;
using test::infected::H;
using test::infected::S;

// The first bytes of a Windows program or DLL: MZ, the PE header's offset, "PE\0\0".
QByteArray windowsProgram()
{
    // Starts from 0x200 zero bytes, enough room for every offset written below. The value stored
    // at 0x3C is 0x80, which is where the PE signature is placed, so a reader that follows that
    // offset finds the signature.
    QByteArray bytes(0x200, '\0');
    bytes.replace(0, 2, "MZ");
    bytes[0x3C] = char(0x80);
    bytes.replace(0x4E, 39, "This program cannot be run in DOS mode.");
    bytes.replace(0x80, 4, QByteArray("PE\0\0", 4));
    return bytes;
}

// The content of an encoded script, kept exactly as it stands. Thesis.doc and Invoice.pdf carry it
// under document names.
const QByteArray kEncodedScript("#@~^XAIAAA==@#@&9+sPw/W~x,Z.+mYn6(L+1OcJUm.raYbUoR6ks+dXkYn:W(L+1YE#@&^#~@");
const QByteArray kVbScript("on error resume next\r\nset sh = createobject(\"wscript.shell\")\r\n"
                           "for each d in createobject(\"scripting.filesystemobject\").drives\r\nnext\r\n");
// JScript text of the same kind. The wlan file carries it with no extension at all.
const QByteArray kJScript("var fso = new ActiveXObject(\"Scripting.FileSystemObject\");\r\n"
                          "var sh = new ActiveXObject(\"WScript.Shell\");\r\n");

// Returns the bytes of a shortcut that runs program with arguments. The icon and show fields are
// the same for every shortcut here, so families differ only in the target and its arguments.
QByteArray shortcut(const QString& program, const QString& arguments)
{
    ShortcutFields fields;
    fields.localPath = program;
    fields.arguments = arguments;
    fields.iconLocation = QStringLiteral("%SystemRoot%\\System32\\shell32.dll");
    fields.iconIndex = 8;
    fields.showCommand = 7;
    return writeShortcut(fields);
}

// A stick as one family of worms leaves it: what it holds and the attributes they set.
struct Stick {
    // Printed with each failing check, so the stick that failed is named.
    const char* family;
    // Writes the stick's files into the folder and sets their attributes on the fake. The
    // inspection reads the attributes from that fake.
    std::function<void(const QDir&, test::FakeEntryAttributes&)> make;
    // Compared as a whole, so an unexpected extra finding fails the test just as a missing one
    // does.
    std::map<QString, QString> expected; // path -> "kind verdict action"
};

class PayloadsByContent : public ::testing::Test {
protected:
    // Builds one line per finding, keyed by its shown path; a later finding with the same path
    // overwrites an earlier one. " (all)" is appended only when actionNeedsAll is set.
    static std::map<QString, QString> summary(const InspectionReport& report)
    {
        std::map<QString, QString> lines;
        for (const Finding& f : report.findings)
            lines[f.shown] = QStringLiteral("%1 %2 %3%4")
                                 .arg(kindName(f.kind), verdictName(f.verdict), actionName(f.action),
                                      f.actionNeedsAll ? QStringLiteral(" (all)") : QString());
        return lines;
    }
    // Returns the first finding whose shown path matches, or null. The pointer points into
    // report.findings, so it is valid only while that report lives.
    static const Finding* findingFor(const InspectionReport& report, const QString& shown)
    {
        for (const Finding& f : report.findings)
            if (f.shown == shown)
                return &f;
        return nullptr;
    }
    InspectionReport inspect(const Stick& stick)
    {
        // Replacing the members deletes the previous stick's folder, so every call starts from an
        // empty directory with no attributes set. The new folder stays on disk until the next call
        // or the end of the fixture.
        m_dir = std::make_unique<QTemporaryDir>();
        m_attributes = std::make_unique<test::FakeEntryAttributes>();
        stick.make(QDir(m_dir->path()), *m_attributes);
        // The fake is handed to VolumeRoot::open, so the hidden and system bits that make set are
        // the ones the inspection sees.
        const auto root = VolumeRoot::open(m_dir->path(), QStringLiteral("E:\\"), *m_attributes);
        return DriveInspector(*root).inspect();
    }
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::FakeEntryAttributes> m_attributes;
};

using test::infected::put;

// A folder whose name is a single blank character. Reports write it escaped, as kBlankShown.
const QString kBlank = QString(QChar(0x00A0));
const QString kBlankShown = QStringLiteral("\\u00a0"); // reports write the blank out
const QString kSid = test::infected::kSid;

TEST_F(PayloadsByContent, FindsEachFamilysPayloadAndLeavesTheUsersItemsToBeShown)
{
    // Full paths that the shortcuts run; the scripts and folders they name are given relative to
    // the stick.
    const QString rundll32 = QStringLiteral("C:\\Windows\\system32\\rundll32.exe");
    const QString cmd = QStringLiteral("C:\\Windows\\system32\\cmd.exe");
    const std::vector<Stick> sticks {
        {"a DLL under an .ini name, started by rundll32, the user's files in a blank folder",
         [&](const QDir& d, test::FakeEntryAttributes& a) {
             // The .ini file holds a Windows program, and the shortcut calls rundll32 on it with
             // an entry name. The blank folder holding the user's draft is reported so its content
             // can be moved back; draft.txt gets no finding of its own.
             put(d.filePath(QStringLiteral("~$WQPHBFG.ini")), windowsProgram());
             put(d.filePath(kBlank + QStringLiteral("/draft.txt")), "chapter one\r\n");
             put(d.filePath(QStringLiteral("Kingston (8GB).lnk")),
                 shortcut(rundll32, QStringLiteral("~$WQPHBFG.ini,_Wsaeg")));
             a.set(d.filePath(QStringLiteral("~$WQPHBFG.ini")), H | S | A);
             a.set(d.filePath(kBlank), H | S);
         },
         {{"~$WQPHBFG.ini", "program malicious quarantine"},
          {"Kingston (8GB).lnk", "shortcut malicious quarantine"},
          {kBlankShown, "blank-folder suspicious move-content-back"}}},
        {"an encoded VBScript under a .doc name, run by wscript /e:VBScript.Encode",
         [&](const QDir& d, test::FakeEntryAttributes& a) {
             put(d.filePath(QStringLiteral("Thesis.doc")), kEncodedScript);
             put(d.filePath(QStringLiteral("Project/plan.txt")), "milestones\r\n");
             // The shortcut starts the .doc through wscript as encoded VBScript and then opens the
             // hidden Project folder. That links the script and the folder to the shortcut, and
             // plan.txt draws nothing.
             put(d.filePath(QStringLiteral("Project.lnk")),
                 shortcut(cmd,
                          QStringLiteral("/c start wscript /e:VBScript.Encode Thesis.doc & start explorer "
                                         "Project & exit")));
             a.set(d.filePath(QStringLiteral("Thesis.doc")), H | S | A);
             a.set(d.filePath(QStringLiteral("Project")), H | S);
         },
         {{"Thesis.doc", "program malicious quarantine"},
          {"Project.lnk", "shortcut malicious quarantine"},
          {"Project", "hidden-entry suspicious unhide"}}},
        {"a command file fed to cmd by input redirection",
         [&](const QDir& d, test::FakeEntryAttributes& a) {
             // Batch text stored under a .cfg name. The shortcut feeds it to cmd through '<', so
             // it is expected to count as a program even though its name is not a script's.
             put(d.filePath(QStringLiteral("~tmp.cfg")), "@echo off\r\nstart \"\" \"%~dp0_\\svc.exe\"\r\n");
             put(d.filePath(QStringLiteral("Music/song.mp3")), QByteArray("ID3\x03\0", 5));
             put(d.filePath(QStringLiteral("Music.lnk")), shortcut(cmd, QStringLiteral("/c cmd < ~tmp.cfg")));
             a.set(d.filePath(QStringLiteral("~tmp.cfg")), H | S | A);
             a.set(d.filePath(QStringLiteral("Music")), H | S);
         },
         {{"~tmp.cfg", "program malicious quarantine"},
          {"Music.lnk", "shortcut malicious quarantine"},
          {"Music", "hidden-entry suspicious unhide"}}},
        {"scripts left behind after the user deleted the shortcuts",
         [&](const QDir& d, test::FakeEntryAttributes& a) {
             // No shortcut is left here, so the scripts are found by their content alone. wlan
             // carries hidden and archive but not system, and is still expected to be malicious.
             put(d.filePath(QStringLiteral("sysdriver.vbs")), kVbScript);
             put(d.filePath(QStringLiteral("wlan")), kJScript);
             put(d.filePath(QStringLiteral("Photos/beach.jpg")), QByteArray("\xFF\xD8\xFF\xE0", 4));
             a.set(d.filePath(QStringLiteral("sysdriver.vbs")), H | S | A);
             a.set(d.filePath(QStringLiteral("wlan")), H | A);
             a.set(d.filePath(QStringLiteral("Photos")), H | S);
         },
         {{"sysdriver.vbs", "program malicious quarantine"},
          {"wlan", "program malicious quarantine"},
          {"Photos", "hidden-entry suspicious unhide"}}},
        {"a program dressed as the folder it hid",
         [&](const QDir& d, test::FakeEntryAttributes& a) {
             put(d.filePath(QStringLiteral("Docs/cv.odt")), QByteArray("PK\x03\x04", 4));
             // An .exe beside a hidden folder of the same name poses as that folder. Setup.exe has
             // the same form, but its Setup folder is not hidden, and the expected map lists
             // nothing for it.
             put(d.filePath(QStringLiteral("Docs.exe")), windowsProgram());
             // An installer's folder beside its own visible setup program is no disguise.
             put(d.filePath(QStringLiteral("Setup/data.cab")), "MSCF");
             put(d.filePath(QStringLiteral("Setup.exe")), windowsProgram());
             a.set(d.filePath(QStringLiteral("Docs")), H | S);
             a.set(d.filePath(QStringLiteral("Docs.exe")), A);
         },
         {{"Docs.exe", "program malicious quarantine"}, {"Docs", "hidden-entry suspicious unhide"}}},
        {"a payload in a fake recycle bin that nothing names any more",
         [&](const QDir& d, test::FakeEntryAttributes& a) {
             // RECYCLER holds a program and is expected to be suspicious. $RECYCLE.BIN holds only
             // the two .docx files and is harmless. The SID folders and the .docx files draw no
             // findings of their own.
             put(d.filePath(QStringLiteral("RECYCLER/") + kSid + QStringLiteral("/jwgkvsq.exe")), windowsProgram());
             put(d.filePath(QStringLiteral("$RECYCLE.BIN/") + kSid + QStringLiteral("/$RK2J4QD.docx")),
                 QByteArray("PK\x03\x04", 4));
             put(d.filePath(QStringLiteral("$RECYCLE.BIN/") + kSid + QStringLiteral("/$IK2J4QD.docx")),
                 QByteArray("\x02\0\0\0", 4));
             a.set(d.filePath(QStringLiteral("RECYCLER")), H | S);
             a.set(d.filePath(QStringLiteral("RECYCLER/") + kSid), H | S);
             a.set(d.filePath(QStringLiteral("RECYCLER/") + kSid + QStringLiteral("/jwgkvsq.exe")), H | S | A);
             a.set(d.filePath(QStringLiteral("$RECYCLE.BIN")), H | S);
         },
         {{QStringLiteral("RECYCLER\\") + kSid + QStringLiteral("\\jwgkvsq.exe"), "program malicious quarantine"},
          {"RECYCLER", "windows-entry suspicious none"},
          {"$RECYCLE.BIN", "windows-entry harmless none"}}},
        {"a DLL left in a recycle bin's folder of a made-up user, once its autorun.inf is gone",
         [&](const QDir& d, test::FakeEntryAttributes& a) {
             // The program sits in a SID folder that is not kSid and carries a .vmx name. Dc1.txt
             // in the kSid folder draws no finding, and nothing names the payload because there is
             // no autorun.inf.
             const QString made = QStringLiteral("RECYCLER/S-5-3-42-2819952290-8240758988-879315005-3665");
             put(d.filePath(made + QStringLiteral("/jwgkvsq.vmx")), windowsProgram());
             put(d.filePath(QStringLiteral("RECYCLER/") + kSid + QStringLiteral("/Dc1.txt")), "deleted");
             a.set(d.filePath(QStringLiteral("RECYCLER")), H | S);
             a.set(d.filePath(made), H | S);
             a.set(d.filePath(made + QStringLiteral("/jwgkvsq.vmx")), 1 | H | S | A);
         },
         {{"RECYCLER\\S-5-3-42-2819952290-8240758988-879315005-3665\\jwgkvsq.vmx", "program malicious quarantine"},
          {"RECYCLER", "windows-entry suspicious none"}}},
        {"a payload deeper in a recycle bin's hiding place",
         [&](const QDir& d, test::FakeEntryAttributes& a) {
             // A program two folders below the SID folder is still found, and that alone makes the
             // bin suspicious.
             put(d.filePath(QStringLiteral("$RECYCLE.BIN/") + kSid + QStringLiteral("/x/y/svchost.exe")),
                 windowsProgram());
             a.set(d.filePath(QStringLiteral("$RECYCLE.BIN")), H | S);
         },
         {{QStringLiteral("$RECYCLE.BIN\\") + kSid + QStringLiteral("\\x\\y\\svchost.exe"),
           "program malicious quarantine"},
          {"$RECYCLE.BIN", "windows-entry suspicious none"}}},
        {"programs and scripts under document names, in plain sight",
         [&](const QDir& d, test::FakeEntryAttributes& a) {
             // All of these are visible. The program named .pdf, the .scr with a double extension
             // and the VBScript named .txt are expected to be suspicious with actionNeedsAll set.
             // beach.jpg and tool.exe draw no finding.
             put(d.filePath(QStringLiteral("Invoice.pdf")), windowsProgram());
             put(d.filePath(QStringLiteral("holiday.jpg.scr")), windowsProgram());
             put(d.filePath(QStringLiteral("Letter.txt")), kVbScript);
             put(d.filePath(QStringLiteral("beach.jpg")), QByteArray("\xFF\xD8\xFF\xE0", 4));
             put(d.filePath(QStringLiteral("tool.exe")), windowsProgram());
             a.set(d.filePath(QStringLiteral("Invoice.pdf")), A);
         },
         {{"Invoice.pdf", "program suspicious quarantine (all)"},
          {"holiday.jpg.scr", "program suspicious quarantine (all)"},
          {"Letter.txt", "program suspicious quarantine (all)"}}},
    };
    // Each stick is inspected in its own fresh folder. EXPECT rather than ASSERT lets every family
    // be checked in one run, and each one must report problems.
    for (const Stick& stick : sticks) {
        const InspectionReport report = inspect(stick);
        EXPECT_EQ(summary(report), stick.expected) << stick.family;
        EXPECT_TRUE(report.hasProblems()) << stick.family;
    }
}

TEST_F(PayloadsByContent, ARecycleBinsEmptiedHidingPlacesHoldNothing)
{
    // What a repair leaves of a worm's folders in the recycle bins: empty folders, and no finding.
    const Stick emptied {"",
                         [](const QDir& d, test::FakeEntryAttributes& a) {
                             // Folders left empty, even two levels deep, draw no finding, and the
                             // bin is only harmless. The visible notes.txt draws none either, so
                             // the report has no problems.
                             QDir(d).mkpath(QStringLiteral("RECYCLER/S-5-3-42-2819952290-8240758988-879315005-3665"));
                             QDir(d).mkpath(QStringLiteral("RECYCLER/") + kSid + QStringLiteral("/x/y"));
                             a.set(d.filePath(QStringLiteral("RECYCLER")), H | S);
                             put(d.filePath(QStringLiteral("notes.txt")), "milk");
                         },
                         {}};
    const InspectionReport report = inspect(emptied);
    EXPECT_EQ(summary(report), (std::map<QString, QString> {{"RECYCLER", "windows-entry harmless none"}}));
    EXPECT_FALSE(report.hasProblems());
}

TEST_F(PayloadsByContent, APayloadsReasonNamesWhatItIs)
{
    const Stick recycle {"",
                         [](const QDir& d, test::FakeEntryAttributes& a) {
                             put(d.filePath(QStringLiteral("RECYCLER/") + kSid + QStringLiteral("/jwgkvsq.exe")),
                                 windowsProgram());
                             put(d.filePath(QStringLiteral("Docs.exe")), windowsProgram());
                             put(d.filePath(QStringLiteral("Docs/a.txt")), "a");
                             put(d.filePath(QStringLiteral("sysdriver.vbs")), kVbScript);
                             put(d.filePath(QStringLiteral("Invoice.pdf")), kEncodedScript);
                             // Docs carries hidden alone, and that is enough for Docs.exe to be
                             // described as named after a hidden folder.
                             a.set(d.filePath(QStringLiteral("Docs")), H);
                             a.set(d.filePath(QStringLiteral("sysdriver.vbs")), H | S);
                             // Project.lnk's arguments name Thesis.doc, so its reason begins with
                             // the shortcut that starts it. Invoice.pdf has the same content but
                             // no shortcut and no attributes, so it gets the document-name reason
                             // instead.
                             put(d.filePath(QStringLiteral("Thesis.doc")), kEncodedScript);
                             put(d.filePath(QStringLiteral("Project.lnk")),
                                 shortcut(QStringLiteral("C:\\Windows\\system32\\cmd.exe"),
                                          QStringLiteral("/c start wscript /e:VBScript.Encode Thesis.doc")));
                             a.set(d.filePath(QStringLiteral("Thesis.doc")), H | S);
                         },
                         {}};
    const InspectionReport report = inspect(recycle);
    const std::vector<std::pair<QString, QString>> reasons {
        {QStringLiteral("RECYCLER\\") + kSid + QStringLiteral("\\jwgkvsq.exe"),
         QStringLiteral("a Windows program inside a recycle bin, which holds only deleted files")},
        {QStringLiteral("Docs.exe"),
         QStringLiteral("a Windows program named after the hidden folder Docs beside it, to be opened in its place")},
        {QStringLiteral("sysdriver.vbs"),
         QStringLiteral("a hidden and system VBScript that nothing on this drive starts any more")},
        {QStringLiteral("Invoice.pdf"), QStringLiteral("an encoded script under the name of a document")},
        {QStringLiteral("Thesis.doc"),
         QStringLiteral("started by Project.lnk; hidden and system encoded script of %1 bytes")
             .arg(kEncodedScript.size())},
    };
    // ASSERT_NE stops the test at the first missing finding, so the checks after it are not
    // reached for the remaining entries.
    for (const auto& [shown, reason] : reasons) {
        const Finding* finding = findingFor(report, shown);
        ASSERT_NE(finding, nullptr) << shown.toStdString();
        EXPECT_EQ(finding->kind, FindingKind::Program) << shown.toStdString();
        EXPECT_EQ(finding->reason, reason) << shown.toStdString();
    }
}

// A recycle bin's reason names what stays in it; what goes to the quarantine is said once, as a
// payload of its own, so the repair's summary does not say it is left behind.
TEST_F(PayloadsByContent, ARecycleBinsReasonNamesWhatStaysInIt)
{
    const QString program = QStringLiteral("RECYCLER/") + kSid + QStringLiteral("/jwgkvsq.exe");
    const QString shownProgram = QStringLiteral("RECYCLER\\") + kSid + QStringLiteral("\\jwgkvsq.exe");
    const Stick payloadOnly {"",
                             [&](const QDir& d, test::FakeEntryAttributes& a) {
                                 put(d.filePath(program), windowsProgram());
                                 a.set(d.filePath(QStringLiteral("RECYCLER")), H | S);
                             },
                             {}};
    // The program is the only thing in the bin, so the reason names it as going to the quarantine.
    const InspectionReport hidingPlace = inspect(payloadOnly);
    const Finding* bin = findingFor(hidingPlace, QStringLiteral("RECYCLER"));
    ASSERT_NE(bin, nullptr);
    EXPECT_EQ(bin->verdict, Verdict::Suspicious);
    EXPECT_EQ(bin->reason, QStringLiteral("a recycle bin used as a hiding place; what it hid goes to the quarantine: %1; "
                                          "keeps its attributes")
                               .arg(shownProgram));

    // A file there that is no program stays, and is the one named.
    const Stick withData {"",
                          [&](const QDir& d, test::FakeEntryAttributes& a) {
                              put(d.filePath(program), windowsProgram());
                              put(d.filePath(QStringLiteral("RECYCLER/") + kSid + QStringLiteral("/config.dat")),
                                  "settings");
                              a.set(d.filePath(QStringLiteral("RECYCLER")), H | S);
                          },
                          {}};
    // With config.dat beside the program, the reason names the file that stays and no longer names
    // the program.
    const InspectionReport report = inspect(withData);
    bin = findingFor(report, QStringLiteral("RECYCLER"));
    ASSERT_NE(bin, nullptr);
    EXPECT_EQ(bin->reason, QStringLiteral("a recycle bin that holds more than recycle data: RECYCLER\\%1\\config.dat; "
                                          "keeps its attributes")
                               .arg(kSid));
}

} // namespace
} // namespace vt::repair
