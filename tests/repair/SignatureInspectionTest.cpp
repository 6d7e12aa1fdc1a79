/*
 * Checks that adding a signature scanner to the drive inspection changes only the verdicts its
 * database can name, and that an unusable database is reported once while the inspection runs as
 * before. The fixture builds an infected stick in a temporary folder with fake DOS attributes,
 * adds more payloads, and writes a database of one hash line and one pattern line. Each test
 * inspects the same stick without a scanner and then with one, and compares the two results as
 * maps of per-path summary lines. The text and JSON reports are then checked for how they describe
 * scanning.
 */
#include "repair/DriveInspector.h"
#include "repair/InspectionText.h"
#include "repair/ShortcutWriter.h"
#include "repair/SignatureScanner.h"
#include "repair/VolumeRoot.h"

#include "SignatureDatabase.h"
#include "support/FakeEntryAttributes.h"
#include "support/InfectedDrive.h"

#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <map>

namespace vt::repair {
namespace {

using test::hashSignature;
using test::patternSignature;
using test::writeDatabaseFile;
using test::infected::A;
using test::infected::H;
using test::infected::put;
using test::infected::S;

// Builds 0x200 bytes shaped like a Windows executable: "MZ" at the start, 0x80 in the field at
// 0x3C that points to the PE header, the DOS stub message, and "PE\0\0" at 0x80. The tail follows
// these bytes, so two programs made here differ only by their tails.
QByteArray windowsProgram(const QByteArray& tail)
{
    QByteArray bytes(0x200, '\0');
    bytes.replace(0, 2, "MZ");
    bytes[0x3C] = char(0x80);
    bytes.replace(0x4E, 39, "This program cannot be run in DOS mode.");
    bytes.replace(0x80, 4, QByteArray("PE\0\0", 4));
    return bytes + tail;
}

// A VBScript worm of the Jenxcus kind, its text hidden behind mixed-case ChrW calls, which no
// word of a script's language gives away.
const QByteArray kObfuscatedWorm
    = QByteArrayLiteral("eXEcUtE cHRw(111)&chRW(110)&ChrW(32)&cHrW(101)&CHRW(114)&chrW(114)&ChRw(111)&CHrw(114)\r\n");
const QByteArray kWormPattern = QByteArrayLiteral("cHRw(111)&chRW(110)&ChrW(32)");
// A dropper under a document's name, known to the database by its hash.
const QByteArray kDropper = windowsProgram("dropper of the fixture family");
// The scanner's size bound in the first test; the bundle in Photos is built to exceed it by
// exactly one byte.
constexpr int kBoundMegabytes = 1;

// A stick after two worms: the shortcut virus's autorun.inf starting a program in RECYCLER, a
// double-extension dropper in plain sight beside an honest invoice program, a hidden VBScript
// worm nothing starts, a hidden bundle larger than the scanner's bound that holds the worm's
// bytes too, a link out of the drive to a file the database knows, and the user's own files.
class SignatureInspection : public ::testing::Test {
protected:
    // Lays extra payloads over the stick that test::infected::make builds. Only kDropper's own
    // bytes get a hash line, so CV 2024.pdf.exe and the outside known.exe match it while
    // Invoice.pdf.scr, which differs only in its tail, does not.
    void SetUp() override
    {
        test::infected::make(m_stick.path(), m_attributes);
        const QDir d(m_stick.path());
        put(d.filePath(QStringLiteral("CV 2024.pdf.exe")), kDropper);
        put(d.filePath(QStringLiteral("Invoice.pdf.scr")), windowsProgram("an unknown program"));
        put(d.filePath(QStringLiteral("WinUpdate.vbs")), kObfuscatedWorm);
        QByteArray bundle = windowsProgram(kObfuscatedWorm);
        // The header plus the worm text is far smaller than the bound; padding with 'x' to 1048577
        // bytes puts the file one byte past 1 MB while keeping the worm's bytes after the header.
        bundle.resize(kBoundMegabytes * 1024 * 1024 + 1, 'x');
        put(d.filePath(QStringLiteral("Photos/setup.exe")), bundle);
        put(m_outside.filePath(QStringLiteral("known.exe")), kDropper);
        // Driver.exe is a symbolic link to a file outside the stick whose content matches the hash
        // signature; the first test checks that it is never scanned.
        QFile::link(m_outside.filePath(QStringLiteral("known.exe")), d.filePath(QStringLiteral("Driver.exe")));
        m_attributes.set(d.filePath(QStringLiteral("CV 2024.pdf.exe")), A);
        m_attributes.set(d.filePath(QStringLiteral("Invoice.pdf.scr")), A);
        m_attributes.set(d.filePath(QStringLiteral("WinUpdate.vbs")), H | S | A);
        m_attributes.set(d.filePath(QStringLiteral("Photos/setup.exe")), H | S | A);

        writeDatabaseFile(database(), QStringLiteral("fixture.hdb"), hashSignature(kDropper, "Win.Trojan.Dropper-1"));
        writeDatabaseFile(database(), QStringLiteral("fixture.ndb"),
                          patternSignature(kWormPattern, "Vbs.Worm.Jenxcus-1"));
    }

    // The database folder is a subfolder of m_db, so the second test can put other folders beside
    // it.
    QString database() const { return m_db.filePath(QStringLiteral("clamav")); }

    // Opens the stick afresh as volume "E:\" on each call, so runs with and without a scanner
    // start from the same root; a null scanner means no signature scanning at all.
    InspectionReport inspect(const SignatureScanner* scanner)
    {
        const auto root = VolumeRoot::open(m_stick.path(), QStringLiteral("E:\\"), m_attributes);
        return DriveInspector(*root, scanner).inspect();
    }

    // Each finding as "verdict; reason; judged by", by its path.
    static std::map<QString, QString> summary(const InspectionReport& report)
    {
        std::map<QString, QString> lines;
        for (const Finding& f : report.findings)
            lines[f.shown] = QStringLiteral("%1; %2; %3")
                                 .arg(verdictName(f.verdict), f.reason, sourceNames(f.sources).join(QLatin1Char(',')));
        return lines;
    }

    QTemporaryDir m_stick;
    QTemporaryDir m_outside;
    QTemporaryDir m_db;
    test::FakeEntryAttributes m_attributes;
};

TEST_F(SignatureInspection, NamesWhatTheDatabaseKnowsAndLeavesEveryOtherVerdictAsItWas)
{
    // The bound of 1 MB is what leaves Photos\setup.exe unscanned.
    ScanLimits limits;
    limits.maxFileMegabytes = kBoundMegabytes;
    const SignatureScanner scanner(database(), limits);
    ASSERT_TRUE(scanner.ready()) << scanner.offReason().toStdString();
    // The baseline every other verdict must match once the scanner is added.
    const std::map<QString, QString> without = summary(inspect(nullptr));
    const InspectionReport report = inspect(&scanner);
    std::map<QString, QString> with = summary(report);

    // Signature names come back with ".UNOFFICIAL" appended although the database lines give them
    // without it; "judged by" lists the sources that decided each verdict.
    const std::map<QString, QString> changed {
        // suspicious by its name alone, malicious once the database names it
        {QStringLiteral("CV 2024.pdf.exe"),
         QStringLiteral(
             "malicious; a Windows program under the name of a document; ClamAV: Win.Trojan.Dropper-1.UNOFFICIAL; "
             "content,signature")},
        // reported by nothing else: only the signature tells it
        {QStringLiteral("WinUpdate.vbs"),
         QStringLiteral("malicious; ClamAV: Vbs.Worm.Jenxcus-1.UNOFFICIAL; signature")},
        // malicious by its content whatever the scanner says, and not read past the bound
        {QStringLiteral("Photos\\setup.exe"),
         QStringLiteral("malicious; a hidden and system Windows program that nothing on this drive starts any more; "
                        "not scanned: larger than 1 MB; content")},
    };
    // Each changed path is checked and then removed, so what remains in with can be compared
    // whole.
    for (const auto& [path, line] : changed) {
        EXPECT_EQ(with[path], line) << path.toStdString();
        with.erase(path);
    }
    // The baseline minus the same paths; equality below means no other finding was added, lost or
    // altered by scanning.
    std::map<QString, QString> rest = without;
    for (const auto& [path, line] : changed)
        rest.erase(path);
    // The chain's program, the honest invoice program, the link out of the drive, the user's
    // items: each exactly as without signatures.
    EXPECT_EQ(with, rest);
    // Guards against the equality passing with both maps missing these paths.
    EXPECT_TRUE(with.count(test::infected::kProgramShown));
    EXPECT_TRUE(with.count(QStringLiteral("Invoice.pdf.scr")));
    EXPECT_TRUE(with.count(QStringLiteral("Driver.exe")));

    // The program the chain starts is scanned and found clean, so it keeps its verdict; the link
    // must carry no scan result at all.
    for (const Finding& f : report.findings) {
        if (f.shown == QLatin1String("Driver.exe")) {
            EXPECT_FALSE(f.scan.has_value()) << "a link is never opened, so the file it names is never scanned";
        }
        if (f.shown == test::infected::kProgramShown) {
            ASSERT_TRUE(f.scan.has_value());
            EXPECT_EQ(f.scan->outcome, ScanResult::Clean);
        }
    }
    // One "Scanned with ClamAV " line for the whole report, and the count of 2 matches the two
    // lines written in SetUp.
    const QString text = inspectionText(report);
    EXPECT_TRUE(text.contains(QStringLiteral("            judged by: content, signature\n"))) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Scanned with ClamAV ")), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(": 2 signatures from %1\n").arg(database()))) << text.toStdString();
    const QJsonObject json = inspectionJson(report);
    EXPECT_EQ(json.value("signatures").toObject().value("scanning").toBool(), true);
    EXPECT_EQ(json.value("signatures").toObject().value("signatures").toInt(), 2);
    // WinUpdate.vbs is judged by the signature alone, reports the name it matched, and is marked
    // for quarantine.
    for (const QJsonValue finding : json.value("findings").toArray())
        if (finding.toObject().value("path").toString() == QLatin1String("WinUpdate.vbs")) {
            EXPECT_EQ(finding.toObject().value("judgedBy").toArray(), QJsonArray({QStringLiteral("signature")}));
            EXPECT_EQ(finding.toObject().value("scan").toObject().value("signature").toString(),
                      QStringLiteral("Vbs.Worm.Jenxcus-1.UNOFFICIAL"));
            EXPECT_EQ(finding.toObject().value("action").toString(), QStringLiteral("quarantine"));
        }
}

// Each scanner is built from a folder it cannot use; both must leave every finding as in the
// baseline and say once why scanning is off.
TEST_F(SignatureInspection, WithoutAUsableDatabaseSaysSoOnceAndInspectsAsBefore)
{
    // One line with six colon-separated fields that is not an MD5 line, written into a folder
    // beside the fixture's database.
    writeDatabaseFile(m_db.filePath(QStringLiteral("garbage")), QStringLiteral("main.hdb"),
                      QByteArrayLiteral("not:a:hash:line:at:all\n"));
    const std::map<QString, QString> without = summary(inspect(nullptr));
    // The garbage case's line ends after ": " because the loader's own message follows it, so only
    // its start is checked.
    const struct {
        QString folder;
        QString line;
    } cases[] {
        {m_db.filePath(QStringLiteral("absent")),
         QStringLiteral("Signature scanning is off: no database at %1\n").arg(m_db.filePath(QStringLiteral("absent")))},
        {m_db.filePath(QStringLiteral("garbage")),
         QStringLiteral("Signature scanning is off: failed to load %1: ")
             .arg(m_db.filePath(QStringLiteral("garbage")))},
    };
    // No limits are passed here; nothing is scanned either way, so the bound does not matter.
    for (const auto& c : cases) {
        const SignatureScanner scanner(c.folder);
        const InspectionReport report = inspect(&scanner);
        EXPECT_EQ(summary(report), without) << c.folder.toStdString();
        const QString text = inspectionText(report);
        EXPECT_EQ(text.count(QStringLiteral("Signature scanning is off")), 1) << text.toStdString();
        EXPECT_TRUE(text.contains(c.line)) << text.toStdString();
        EXPECT_FALSE(inspectionJson(report).value("signatures").toObject().value("scanning").toBool());
        // The JSON reason is the text line without its prefix; trimmed drops the newline and, for
        // the garbage case, the space after the colon, leaving "failed to load <folder>:" as a
        // prefix.
        EXPECT_TRUE(inspectionJson(report)
                        .value("signatures")
                        .toObject()
                        .value("offReason")
                        .toString()
                        .startsWith(c.line.mid(QStringLiteral("Signature scanning is off: ").size()).trimmed()));
    }
    // With no scanner the report has no signature section, so no word containing "ignature" may
    // appear in any case.
    EXPECT_FALSE(inspectionText(inspect(nullptr)).contains(QStringLiteral("ignature")))
        << "a report made without a scanner says nothing of signatures";
}

} // namespace
} // namespace vt::repair
