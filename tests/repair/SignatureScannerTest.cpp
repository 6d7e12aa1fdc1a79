/*
 * Tests SignatureScanner on its own: matching by whole-file MD5 or by byte pattern, its size
 * bound, why it is off, and reloading when its database folder changes. Each test writes database
 * files into a temporary folder through the SignatureDatabase.h helpers, builds a scanner on a
 * folder path, and scans files through an open file descriptor. Reload tests then change the
 * folder between calls to reloadIfChanged and check its answer, the count of signatures and the
 * scans that follow.
 */
#include "repair/SignatureScanner.h"

#include "SignatureDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vt::repair {
namespace {

using test::hashSignature;
using test::patternSignature;
using test::writeDatabaseFile;

// Two payloads as worms leave them on sticks: a dropper's bytes known by their hash, and a
// VBScript worm obfuscated with mixed-case ChrW calls, known by a run of its bytes.
const QByteArray kDropper = QByteArrayLiteral("MZ\x90\x00\x03\x00\x00\x00 dropper of the fixture family");
const QByteArray kObfuscated
    = QByteArrayLiteral("eXEcUtE cHRw(111)&chRW(110)&ChrW(32)&cHrW(101)&CHRW(114)&chrW(114)&ChRw(111)\r\n");
const QByteArray kPattern = QByteArrayLiteral("cHRw(111)&chRW(110)&ChrW(32)");

class SignatureScannerTest : public ::testing::Test {
protected:
    QString database() const { return m_dir.filePath(QStringLiteral("db")); }
    QString file(const QString& name, const QByteArray& content)
    {
        const QString path = m_dir.filePath(name);
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(content);
        return path;
    }
    // The scanner takes a descriptor, not a path; it is opened read-only with O_CLOEXEC and closed
    // once the result is back.
    static ScanResult scan(const SignatureScanner& scanner, const QString& path)
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        const ScanResult result = scanner.scan(fd);
        ::close(fd);
        return result;
    }
    QTemporaryDir m_dir;
};

TEST_F(SignatureScannerTest, NamesAFileByItsHashOrByAPatternAndNothingElse)
{
    writeDatabaseFile(database(), QStringLiteral("fixture.hdb"), hashSignature(kDropper, "Win.Trojan.Dropper-1"));
    writeDatabaseFile(database(), QStringLiteral("fixture.ndb"), patternSignature(kPattern, "Vbs.Worm.Jenxcus-1"));
    const SignatureScanner scanner(database());
    ASSERT_TRUE(scanner.ready()) << scanner.offReason().toStdString();
    // One signature per line written, one line in each of the two files.
    EXPECT_EQ(scanner.signatureCount(), 2u);
    EXPECT_TRUE(scanner.offReason().isEmpty());

    // letter.txt holds "ChrW(32)" but not the whole pattern, and empty.dat has a size no hash line
    // gives, so both must come back clean with an empty name.
    const struct {
        const char* name;
        QByteArray content;
        ScanResult::Outcome outcome;
        const char* signature;
    } cases[] {
        {"dropper.exe", kDropper, ScanResult::Known, "Win.Trojan.Dropper-1.UNOFFICIAL"},
        {"worm.vbs", kObfuscated, ScanResult::Known, "Vbs.Worm.Jenxcus-1.UNOFFICIAL"},
        // one byte more than the dropper: its hash is another
        {"dropper2.exe", kDropper + '\0', ScanResult::Clean, ""},
        {"letter.txt", QByteArrayLiteral("Dear reader, ChrW(32) is a space.\r\n"), ScanResult::Clean, ""},
        {"empty.dat", QByteArray(), ScanResult::Clean, ""},
    };
    for (const auto& c : cases) {
        const ScanResult result = scan(scanner, file(QLatin1String(c.name), c.content));
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
        EXPECT_EQ(result.signature, QLatin1String(c.signature)) << c.name;
    }
}

TEST_F(SignatureScannerTest, LeavesAFilePastTheSizeBoundUnscanned)
{
    writeDatabaseFile(database(), QStringLiteral("fixture.ndb"), patternSignature(kPattern, "Vbs.Worm.Jenxcus-1"));
    ScanLimits limits;
    limits.maxFileMegabytes = 1;
    const SignatureScanner scanner(database(), limits);
    ASSERT_TRUE(scanner.ready()) << scanner.offReason().toStdString();
    // The pattern at the start of both: one just at the bound is read, one a byte past it is not.
    QByteArray atBound = kObfuscated;
    // Exactly 1048576 bytes, the 1 MB bound itself, which is still read; one more byte gives
    // 1048577 and TooLarge, so the bound is inclusive.
    atBound.resize(1024 * 1024, ' ');
    EXPECT_EQ(scan(scanner, file(QStringLiteral("at-bound.vbs"), atBound)).outcome, ScanResult::Known);
    EXPECT_EQ(scan(scanner, file(QStringLiteral("past-bound.vbs"), atBound + ' ')).outcome, ScanResult::TooLarge);
}

TEST_F(SignatureScannerTest, SaysWhyItIsOffWithoutAUsableDatabase)
{
    const QString empty = m_dir.filePath(QStringLiteral("empty"));
    QDir().mkpath(empty);
    const QString garbage = m_dir.filePath(QStringLiteral("garbage"));
    writeDatabaseFile(garbage, QStringLiteral("main.ndb"), QByteArrayLiteral("this is no signature at all\n"));
    // A file, not a folder, even with a database-like name and first bytes, counts as no database.
    const QString notAFolder = file(QStringLiteral("daily.cvd"), QByteArrayLiteral("ClamAV-VDB:"));

    const struct {
        QString folder;
        QString reasonStart;
    } cases[] {
        {m_dir.filePath(QStringLiteral("absent")), QStringLiteral("no database at %1").arg(m_dir.filePath("absent"))},
        {empty, QStringLiteral("no database at %1").arg(empty)},
        {notAFolder, QStringLiteral("no database at %1").arg(notAFolder)},
        {garbage, QStringLiteral("failed to load %1: ").arg(garbage)},
        {QString(), QStringLiteral("no database at ")},
    };
    // Every unusable case leaves the scanner not ready with no signatures, and a scan returns
    // NotScanned rather than Clean.
    for (const auto& c : cases) {
        const SignatureScanner scanner(c.folder);
        EXPECT_FALSE(scanner.ready()) << c.folder.toStdString();
        EXPECT_TRUE(scanner.offReason().startsWith(c.reasonStart)) << scanner.offReason().toStdString();
        EXPECT_EQ(scanner.signatureCount(), 0u);
        EXPECT_EQ(scan(scanner, file(QStringLiteral("dropper.exe"), kDropper)).outcome, ScanResult::NotScanned);
    }
}

TEST_F(SignatureScannerTest, ReloadsWhenTheDatabaseChangesAndKeepsTheEngineWhenTheNewOneIsBad)
{
    writeDatabaseFile(database(), QStringLiteral("fixture.hdb"), hashSignature(kDropper, "Win.Trojan.Dropper-1"));
    SignatureScanner scanner(database());
    ASSERT_TRUE(scanner.ready()) << scanner.offReason().toStdString();
    const QString worm = file(QStringLiteral("worm.vbs"), kObfuscated);
    EXPECT_EQ(scan(scanner, worm).outcome, ScanResult::Clean);
    // Nothing changed since construction, so no reload happens.
    EXPECT_EQ(scanner.reloadIfChanged(), SignatureScanner::Reload::Unchanged);

    // An update adds a file, as freshclam adds daily.cld beside main.cvd.
    writeDatabaseFile(database(), QStringLiteral("daily.ndb"), patternSignature(kPattern, "Vbs.Worm.Jenxcus-1"));
    // A new file in the folder is a change; the reload brings the count from 1 to 2 and the worm
    // that scanned clean now matches.
    EXPECT_EQ(scanner.reloadIfChanged(), SignatureScanner::Reload::Reloaded);
    EXPECT_EQ(scanner.signatureCount(), 2u);
    EXPECT_EQ(scan(scanner, worm).signature, QStringLiteral("Vbs.Worm.Jenxcus-1.UNOFFICIAL"));
    EXPECT_EQ(scanner.reloadIfChanged(), SignatureScanner::Reload::Unchanged);

    // A file rewritten with another time is a change too; a damaged one keeps what was loaded.
    writeDatabaseFile(database(), QStringLiteral("daily.ndb"), QByteArrayLiteral("half a line"));
    // Sets both times to 2000000000 seconds so the rewritten file's time differs from the one
    // already loaded, however close together the writes fall.
    const struct timespec later[2] {{2000000000, 0}, {2000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(QDir(database()).filePath("daily.ndb")).constData(), later, 0),
              0);
    // The damaged file fails to load, yet the scanner stays ready with no off reason and keeps
    // matching with the engine it had.
    EXPECT_EQ(scanner.reloadIfChanged(), SignatureScanner::Reload::Failed);
    EXPECT_TRUE(scanner.reloadError().startsWith(QStringLiteral("failed to load ")))
        << scanner.reloadError().toStdString();
    EXPECT_TRUE(scanner.ready());
    EXPECT_TRUE(scanner.offReason().isEmpty());
    EXPECT_EQ(scan(scanner, worm).signature, QStringLiteral("Vbs.Worm.Jenxcus-1.UNOFFICIAL"));
}

TEST_F(SignatureScannerTest, LoadsADatabaseThatAppearsAfterTheStart)
{
    SignatureScanner scanner(database());
    EXPECT_FALSE(scanner.ready());
    // An absent folder is not a change, nor is an empty one below; only a loadable file turns the
    // scanner on.
    EXPECT_EQ(scanner.reloadIfChanged(), SignatureScanner::Reload::Unchanged);
    QDir().mkpath(database());
    EXPECT_EQ(scanner.reloadIfChanged(), SignatureScanner::Reload::Unchanged) << "an empty folder holds nothing";
    writeDatabaseFile(database(), QStringLiteral("fixture.hdb"), hashSignature(kDropper, "Win.Trojan.Dropper-1"));
    EXPECT_EQ(scanner.reloadIfChanged(), SignatureScanner::Reload::Reloaded);
    EXPECT_TRUE(scanner.ready());
    EXPECT_TRUE(scanner.offReason().isEmpty());
    EXPECT_EQ(scan(scanner, file(QStringLiteral("dropper.exe"), kDropper)).outcome, ScanResult::Known);
}

} // namespace
} // namespace vt::repair
