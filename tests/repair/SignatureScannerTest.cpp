#include "repair/SignatureScanner.h"

#include "support/SignatureDatabase.h"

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
    EXPECT_EQ(scanner.signatureCount(), 2u);
    EXPECT_TRUE(scanner.offReason().isEmpty());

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
    atBound.resize(1024 * 1024, ' ');
    EXPECT_EQ(scan(scanner, file(QStringLiteral("at-bound.vbs"), atBound)).outcome, ScanResult::Known);
    EXPECT_EQ(scan(scanner, file(QStringLiteral("past-bound.vbs"), atBound + ' ')).outcome, ScanResult::TooLarge);
}

// A zip archive of deflated members, as a worm's self-extracting dropper or a mailed attachment
// carries its payload.
QByteArray zipOf(const std::vector<std::pair<QByteArray, QByteArray>>& members)
{
    const auto crc32 = [](const QByteArray& bytes) {
        quint32 crc = 0xFFFFFFFFu;
        for (const char byte : bytes) {
            crc ^= static_cast<quint8>(byte);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    const auto le = [](quint32 value, int bytes) {
        QByteArray out;
        for (int i = 0; i < bytes; ++i)
            out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
        return out;
    };
    QByteArray archive;
    QByteArray directory;
    for (const auto& [name, content] : members) {
        const QByteArray zlib = qCompress(content, 9);
        const QByteArray deflated = zlib.mid(6, zlib.size() - 10); // without Qt's length, zlib's header and sum
        const QByteArray common = le(20, 2) + le(0, 2) + le(8, 2) + le(0, 2) + le(0x21, 2) + le(crc32(content), 4)
            + le(static_cast<quint32>(deflated.size()), 4) + le(static_cast<quint32>(content.size()), 4)
            + le(static_cast<quint32>(name.size()), 2) + le(0, 2);
        directory += le(0x02014b50, 4) + le(20, 2) + common + le(0, 2) + le(0, 2) + le(0, 2) + le(0, 4)
            + le(static_cast<quint32>(archive.size()), 4) + name;
        archive += le(0x04034b50, 4) + common + name + deflated;
    }
    const auto count = static_cast<quint32>(members.size());
    return archive + directory + le(0x06054b50, 4) + le(0, 2) + le(0, 2) + le(count, 2) + le(count, 2)
        + le(static_cast<quint32>(directory.size()), 4) + le(static_cast<quint32>(archive.size()), 4) + le(0, 2);
}

TEST_F(SignatureScannerTest, SaysWhenAnArchiveGoesPastTheBoundsUnlessASignatureMatchedBefore)
{
    writeDatabaseFile(database(), QStringLiteral("fixture.ndb"), patternSignature(kPattern, "Vbs.Worm.Jenxcus-1"));
    ScanLimits limits;
    limits.maxFileMegabytes = 1;
    limits.maxScanMegabytes = 1;
    const SignatureScanner scanner(database(), limits);
    ASSERT_TRUE(scanner.ready()) << scanner.offReason().toStdString();
    // A 2 MiB disk image packs into a few kilobytes: the archive is within the bound, its member not.
    const QByteArray image(2 * 1024 * 1024, '\0');
    const struct {
        const char* name;
        QByteArray archive;
        ScanResult::Outcome outcome;
        const char* signature;
    } cases[] {
        {"backup.zip", zipOf({{"disk.img", image}}), ScanResult::Partly, ""},
        // the worm read before the bound was reached is named; one behind the image is never read
        {"photos.zip", zipOf({{"photo.jpg.vbs", kObfuscated}, {"disk.img", image}}), ScanResult::Known,
         "Vbs.Worm.Jenxcus-1.UNOFFICIAL"},
        {"later.zip", zipOf({{"disk.img", image}, {"photo.jpg.vbs", kObfuscated}}), ScanResult::Partly, ""},
        {"worm.zip", zipOf({{"photo.jpg.vbs", kObfuscated}}), ScanResult::Known, "Vbs.Worm.Jenxcus-1.UNOFFICIAL"},
    };
    for (const auto& c : cases) {
        const ScanResult result = scan(scanner, file(QLatin1String(c.name), c.archive));
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
        EXPECT_EQ(result.signature, QLatin1String(c.signature)) << c.name;
    }
}

TEST_F(SignatureScannerTest, SaysWhyItIsOffWithoutAUsableDatabase)
{
    const QString empty = m_dir.filePath(QStringLiteral("empty"));
    QDir().mkpath(empty);
    const QString garbage = m_dir.filePath(QStringLiteral("garbage"));
    writeDatabaseFile(garbage, QStringLiteral("main.ndb"), QByteArrayLiteral("this is no signature at all\n"));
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
    EXPECT_EQ(scanner.reloadIfChanged(), SignatureScanner::Reload::Unchanged);

    // An update adds a file, as freshclam adds daily.cld beside main.cvd.
    writeDatabaseFile(database(), QStringLiteral("daily.ndb"), patternSignature(kPattern, "Vbs.Worm.Jenxcus-1"));
    EXPECT_EQ(scanner.reloadIfChanged(), SignatureScanner::Reload::Reloaded);
    EXPECT_EQ(scanner.signatureCount(), 2u);
    EXPECT_EQ(scan(scanner, worm).signature, QStringLiteral("Vbs.Worm.Jenxcus-1.UNOFFICIAL"));
    EXPECT_EQ(scanner.reloadIfChanged(), SignatureScanner::Reload::Unchanged);

    // A file rewritten with another time is a change too; a damaged one keeps what was loaded.
    writeDatabaseFile(database(), QStringLiteral("daily.ndb"), QByteArrayLiteral("half a line"));
    const struct timespec later[2] {{2000000000, 0}, {2000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(QDir(database()).filePath("daily.ndb")).constData(), later, 0),
              0);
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
