/*
 * Runs DriveInspector over a temporary folder opened as a VolumeRoot shown as E:\, with
 * FakeEntryAttributes standing in for the entries' Windows attributes. Each test builds a drive,
 * inspects it and compares the findings as one kind, verdict and action line per shown path, plus
 * the reasons where the wording matters. Other tests cover the name classifiers
 * isBlankOrControlName and nameLook, and the JSON form of the report.
 */
#include "repair/DriveInspector.h"
#include "repair/InspectionText.h"
#include "repair/VolumeRoot.h"

#include "support/FakeEntryAttributes.h"
#include "support/InfectedDrive.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <map>

namespace vt::repair {
namespace {

using test::infected::put;

// m_attributes is handed to every root, so attributes set between inspections are seen by the next
// inspect().
class DriveInspectorTest : public ::testing::Test {
protected:
    InspectionReport inspect()
    {
        // A fresh root is opened for each inspection, so a test can change files between calls and
        // inspect again.
        const auto root = VolumeRoot::open(m_dir.path(), QStringLiteral("E:\\"), m_attributes);
        return DriveInspector(*root).inspect();
    }
    // Path -> "kind verdict action" of every finding.
    static std::map<QString, QString> summary(const InspectionReport& report)
    {
        std::map<QString, QString> lines;
        for (const Finding& f : report.findings)
            lines[f.shown] = QStringLiteral("%1 %2 %3%4")
                                 .arg(kindName(f.kind), verdictName(f.verdict), actionName(f.action),
                                      f.actionNeedsAll ? QStringLiteral(" (all)") : QString());
        return lines;
    }
    QTemporaryDir m_dir;
    test::FakeEntryAttributes m_attributes;
};

// Of the ten findings, five are malicious, four suspicious and one harmless; the JSON test below
// counts the same drive.
TEST_F(DriveInspectorTest, JudgesEveryItemTheShortcutVirusLeaves)
{
    test::infected::make(m_dir.path(), m_attributes);
    const InspectionReport report = inspect();
    const std::map<QString, QString> expected {
        {"autorun.inf", "autorun malicious quarantine"},
        {test::infected::kProgramShown, "program malicious quarantine"},
        {"Photos.lnk", "shortcut malicious quarantine"},
        {"Documents.lnk", "shortcut malicious quarantine"},
        {"notes.txt.lnk", "shortcut malicious quarantine"},
        {"Photos", "hidden-entry suspicious unhide"},
        {"Documents", "hidden-entry suspicious unhide"},
        {"notes.txt", "hidden-entry suspicious unhide"},
        {"RECYCLER", "windows-entry suspicious none"},
        {"System Volume Information", "windows-entry harmless none"},
    };
    EXPECT_EQ(summary(report), expected);
    EXPECT_TRUE(report.hasProblems());

    // The autorun.inf finding comes first in the report, and its reason joins the parts about its
    // target and about itself with "; ".
    const Finding& autorun = report.findings.front();
    EXPECT_EQ(
        autorun.reason,
        QStringLiteral("starts %1, hidden on this drive; itself hidden and system").arg(test::infected::kProgramShown));
    ASSERT_TRUE(autorun.autorun.has_value());
    EXPECT_EQ(autorun.autorun->commands.size(), 4u);
    // The program's reason names every item that starts it, in the fixed order shown, and its size
    // in bytes.
    for (const Finding& f : report.findings)
        if (f.kind == FindingKind::Program) {
            EXPECT_TRUE(f.executable);
            EXPECT_EQ(f.reason,
                      QStringLiteral("started by autorun.inf, Documents.lnk, notes.txt.lnk, Photos.lnk; "
                                     "hidden and system Windows program of %1 bytes")
                          .arg(f.size));
        } else if (f.shown == QLatin1String("Photos.lnk")) {
            EXPECT_EQ(
                f.reason,
                QStringLiteral(
                    "starts C:\\Windows\\System32\\cmd.exe with %1 of this drive, in place of the hidden item Photos")
                    .arg(test::infected::kProgramShown));
        } else if (f.shown == QLatin1String("Photos")) {
            EXPECT_TRUE(f.reason.endsWith(QStringLiteral("a planted shortcut stands in for it")));
        }
}

// A label-and-icon autorun is harmless, so hasProblems() is false. It is still marked for
// quarantine, but only when everything is asked for.
TEST_F(DriveInspectorTest, ALabelAndIconOnlyAutorunIsHarmless)
{
    test::infected::makeLabelOnly(m_dir.path(), m_attributes);
    const InspectionReport report = inspect();
    EXPECT_EQ(summary(report), (std::map<QString, QString> {{"autorun.inf", "autorun harmless quarantine (all)"}}));
    EXPECT_EQ(report.findings.front().reason, QStringLiteral("starts nothing: only a label and an icon"));
    EXPECT_FALSE(report.hasProblems());
}

// The attribute values are Windows flags: 32 is archive, 2 hidden, and 6 hidden plus system. A
// hidden target, or an autorun.inf that is itself hidden and system, raises suspicious to
// malicious; a target missing from the drive alone only adds to the reason.
TEST_F(DriveInspectorTest, JudgesAutorunFilesByWhatTheyStart)
{
    struct Case {
        const char* name;
        QByteArray text;
        int attributes;
        QString verdict;
        QString reason;
    };
    // Both programs stay on the drive for all cases, while each case overwrites autorun.inf and
    // its attributes, whose finding is the first.
    put(m_dir.filePath("setup.exe"), "MZ installer");
    put(m_dir.filePath("hidden.exe"), "MZ");
    m_attributes.set(m_dir.filePath("hidden.exe"), 2);
    const std::vector<Case> cases {
        {"visible installer", "[autorun]\nopen=setup.exe\n", 32, "suspicious", "starts setup.exe"},
        {"hidden program", "[autorun]\nopen=hidden.exe\n", 32, "malicious", "starts hidden.exe, hidden on this drive"},
        {"program not on the drive", "[autorun]\nopen=gone.exe\n", 32, "suspicious",
         "starts gone.exe, not a file of this drive"},
        {"hidden autorun starting nothing of the drive", "[autorun]\nopen=gone.exe\n", 6, "malicious",
         "starts gone.exe, not a file of this drive; itself hidden and system"},
        {"only a label", "[autorun]\nlabel=x\n", 6, "harmless", "starts nothing: only a label and an icon"},
        {"nothing at all", "", 32, "harmless", "starts nothing"},
    };
    for (const Case& c : cases) {
        put(m_dir.filePath("autorun.inf"), c.text);
        m_attributes.set(m_dir.filePath("autorun.inf"), c.attributes);
        const InspectionReport report = inspect();
        ASSERT_FALSE(report.findings.empty()) << c.name;
        EXPECT_EQ(verdictName(report.findings.front().verdict), c.verdict) << c.name;
        EXPECT_EQ(report.findings.front().reason, c.reason) << c.name;
    }
}

// A folder named by one no-break space with hidden and system set gets its content moved back, and
// its hidden Photos folder is shown with a backslash path. A folder called AUTORUN.INF is
// harmless. A shortcut to an installed program is harmless, while a .lnk that does not parse is
// suspicious and is quarantined only when everything is asked for.
TEST_F(DriveInspectorTest, ReportsBlankNamedFoldersVaccineFoldersAndHarmlessShortcuts)
{
    const QString blank = QString(QChar(0x00A0));
    put(m_dir.filePath(blank + "/Photos/a.jpg"), "jpg");
    m_attributes.set(m_dir.filePath(blank), 6);
    m_attributes.set(m_dir.filePath(blank + "/Photos"), 6);
    QDir(m_dir.path()).mkdir("AUTORUN.INF");
    ShortcutFields fields;
    fields.localPath = QStringLiteral("C:\\Program Files\\Editor\\editor.exe");
    put(m_dir.filePath("Editor.lnk"), writeShortcut(fields));
    put(m_dir.filePath("broken.lnk"), "not a shortcut at all");
    const std::map<QString, QString> expected {
        {blank, "blank-folder suspicious move-content-back"},   {blank + "\\Photos", "hidden-entry suspicious unhide"},
        {"AUTORUN.INF", "autorun-folder harmless none"},        {"Editor.lnk", "shortcut harmless none"},
        {"broken.lnk", "shortcut suspicious quarantine (all)"},
    };
    EXPECT_EQ(summary(inspect()), expected);
}

TEST_F(DriveInspectorTest, AVisibleProgramAMaliciousShortcutStartsIsMaliciousToo)
{
    // A host file system without hidden and system: nothing is hidden, yet cmd.exe is handed the
    // program, so the shortcut and the program are malicious and autorun.inf only suspicious.
    put(m_dir.filePath("RECYCLER/x.exe"), "MZ");
    // The open command uses a backslash path relative to the drive's root, which the inspector
    // resolves to RECYCLER\x.exe.
    put(m_dir.filePath("autorun.inf"), "[autorun]\nopen=RECYCLER\\x.exe\n");
    ShortcutFields fields;
    fields.localPath = QStringLiteral("C:\\Windows\\System32\\cmd.exe");
    fields.arguments = QStringLiteral("/c start RECYCLER\\x.exe");
    put(m_dir.filePath("Photos.lnk"), writeShortcut(fields));
    const std::map<QString, QString> expected {
        {"autorun.inf", "autorun suspicious quarantine"},
        {"RECYCLER\\x.exe", "program malicious quarantine"},
        {"Photos.lnk", "shortcut malicious quarantine"},
        {"RECYCLER", "windows-entry suspicious none"},
    };
    EXPECT_EQ(summary(inspect()), expected);
}

// A name counts when it is empty, made only of characters that show nothing (space, no-break
// space, ideographic space, zero-width space, U+3164), or holds any control character. Surrounding
// spaces around a visible letter do not count.
TEST(DriveInspector, TellsBlankAndControlCharacterNames)
{
    const std::vector<std::pair<QString, bool>> cases {
        {QStringLiteral(" "), true},
        {QString(QChar(0x00A0)), true},
        {QString(QChar(0x3000)) + QChar(0x200B), true},
        {QStringLiteral("a\x01b"), true},
        {QString(QChar(0x3164)), true},
        {QStringLiteral(""), true},
        {QStringLiteral("Photos"), false},
        {QStringLiteral(" x "), false},
    };
    for (const auto& [name, blank] : cases)
        EXPECT_EQ(isBlankOrControlName(name), blank) << name.toStdString();
}

// A control character outweighs blankness, so a no-break space followed by 0x01 is
// ControlCharacters; U+0085 and DEL count as control characters too. Any visible character makes
// the name Visible.
TEST(DriveInspector, GivesEveryNameOneLook)
{
    const std::vector<std::pair<QString, NameLook>> cases {
        {QString(QChar(0x00A0)), NameLook::Blank},
        {QString(QChar(0x00A0)) + QChar(0x00A0), NameLook::Blank},
        {QStringLiteral(""), NameLook::Blank},
        {QString(QChar(0x00A0)) + QChar(0x0001), NameLook::ControlCharacters},
        {QString(QChar(0x0085)), NameLook::ControlCharacters},
        {QStringLiteral("Docs\x7F"), NameLook::ControlCharacters},
        {QString(QChar(0x00A0)) + QStringLiteral("x"), NameLook::Visible},
    };
    for (const auto& [name, look] : cases)
        EXPECT_EQ(nameLook(name), look) << name.toStdString();
}

// The folder has no attributes set, so the name alone makes it a BlankFolder finding.
TEST_F(DriveInspectorTest, CallsAFolderOfNoBreakSpacesBlank)
{
    test::infected::put(m_dir.filePath(QString(QChar(0x00A0)) + QStringLiteral("/letter.txt")), "Dear reader\n");
    const InspectionReport report = inspect();
    const auto blank = std::find_if(report.findings.begin(), report.findings.end(),
                                    [](const Finding& f) { return f.kind == FindingKind::BlankFolder; });
    ASSERT_NE(blank, report.findings.end());
    EXPECT_EQ(blank->reason,
              QStringLiteral("a folder with a blank name, as the shortcut virus makes to hide the user's items in"));
}

// For the same infected drive as the first test, the counts add up to its ten findings. Each
// listed key must be present on the first finding, the autorun.inf one, and attributeLetters is
// checked against the attributes that make() gives that file.
TEST_F(DriveInspectorTest, TheJsonReportKeepsItsSchema)
{
    test::infected::make(m_dir.path(), m_attributes);
    const QJsonObject json = inspectionJson(inspect());
    EXPECT_EQ(json.value("schema").toString(), QStringLiteral("vantrel-inspect/1"));
    EXPECT_EQ(json.value("root").toString(), QStringLiteral("E:\\"));
    EXPECT_FALSE(json.value("clean").toBool());
    EXPECT_EQ(json.value("counts").toObject().value("malicious").toInt(), 5);
    EXPECT_EQ(json.value("counts").toObject().value("suspicious").toInt(), 4);
    EXPECT_EQ(json.value("counts").toObject().value("harmless").toInt(), 1);
    const QJsonObject first = json.value("findings").toArray().first().toObject();
    for (const char* key : {"kind", "path", "verdict", "reason", "action", "actionNeedsAll", "found", "attributes",
                            "attributeLetters", "folder", "size", "executable", "starts", "autorun"})
        EXPECT_TRUE(first.contains(QLatin1String(key))) << key;
    EXPECT_EQ(first.value("attributeLetters").toString(), QStringLiteral("RHS-A"));
}

} // namespace
} // namespace vt::repair
