// The file services on a real FAT volume mounted by the kernel's vfat driver. VANTREL_VOLUME names
// an empty folder on that volume; tests/volumes/fat-cases.sh runs this program inside user-mode
// Linux on a default mount and on a sys_immutable mount.
#include "app/DriveUnlock.h"
#include "platform/RuntimeError.h"
#include "platform/files/FileSystem.h"
#include "platform/services/Services.h"
#include "skin/ThemeLoader.h"
#include "support/BmpFixtures.h"
#include "support/ScopedDrives.h"
#include "support/ServiceDoubles.h"

#include "ExpectedResultMessage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

namespace vt {
namespace {

// A drive list whose selection is always E:\, so the unlock acts on the test's folder; whatever is
// written to the list is dropped.
class ChosenList final : public DriveList {
public:
    void setTextColour(std::uint32_t) override { }
    void clear() override { }
    void append(const QString&) override { }
    QString selectedText() const override { return QStringLiteral("E:\\"); }
};

// Drive E: is a fresh folder on the volume under test, emptied again afterwards.
class FatVolumeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString volume = qEnvironmentVariable("VANTREL_VOLUME");
        ASSERT_FALSE(volume.isEmpty()) << "VANTREL_VOLUME must name a folder on a FAT volume";
        // Each test gets its own subfolder named after the test, so one test's leftovers cannot
        // reach another.
        m_folder
            = QDir(volume).filePath(QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        ASSERT_TRUE(QDir().mkpath(m_folder)) << m_folder.toStdString();
        // From here until the fixture goes, drive E: resolves to this folder through the
        // environment variable.
        m_drives = std::make_unique<test::ScopedDrives>(QStringLiteral("E=%1:2").arg(m_folder));
    }
    // The files are found through Qt, with hidden and system entries included, so none is missed
    // before removal.
    void TearDown() override
    {
        // Attributes first: on a sys_immutable mount a system file cannot go otherwise.
        for (const QString& name : QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
            files().setAttributes(QStringLiteral("E:\\") + name, AttrNormal);
        QDir(m_folder).removeRecursively();
    }
    // Goes through the installed services, so it sees the doubles of m_services and the E:
    // mapping.
    static FileSystem& files() { return services().files(); }
    // Writes with Qt directly, not the FileSystem under test, so the bytes on disk do not depend
    // on the code being checked.
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(QDir(m_folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write(bytes);
    }

    // Members are destroyed in reverse order, so m_drives puts the variable back before these
    // services go.
    test::ScopedServices m_services;
    QString m_folder;
    std::unique_ptr<test::ScopedDrives> m_drives;
};

TEST_F(FatVolumeTest, TheVolumesOwnAttributesAreReadSetAndQueried)
{
    write(QStringLiteral("entry.txt"), "x");
    // The three low bits run through every mix of read-only, hidden and system; the archive bit is
    // always added, so the read-back must match exactly, e.g. bits 6 gives hidden, system and
    // archive.
    for (int bits = 0; bits < 8; ++bits) {
        const int wanted = bits | AttrArchive;
        // Set through the upper-case name and read through the lower-case one: the FAT lookup
        // ignores case, so both reach the same entry.
        files().setAttributes(QStringLiteral("E:\\ENTRY.TXT"), wanted);
        EXPECT_EQ(files().attributes(QStringLiteral("E:\\entry.txt")), wanted) << bits;
        // Hidden and system entries are found only when the mask allows them; read-only always.
        const bool masked = (bits & (AttrHidden | AttrSystem)) != 0;
        // With mask 0 the entry goes unfound when hidden or system is set; bits 1, read-only
        // alone, is still listed.
        EXPECT_EQ(files().dir(QStringLiteral("E:\\entry.txt"), 0).isEmpty(), masked) << bits;
        EXPECT_EQ(files().dir(QStringLiteral("E:\\entry.txt"), AttrHidden | AttrSystem), QStringLiteral("entry.txt"))
            << bits;
    }
    files().setAttributes(QStringLiteral("E:\\entry.txt"), AttrNormal);
    EXPECT_EQ(files().attributes(QStringLiteral("E:\\entry.txt")), AttrNormal);
    EXPECT_EQ(files().readAll(QStringLiteral("E:\\entry.txt")), QByteArray("x"));

    ASSERT_TRUE(QDir(m_folder).mkdir(QStringLiteral("sub")));
    files().setAttributes(QStringLiteral("E:\\sub"), AttrHidden | AttrSystem);
    // A folder reports the directory bit next to the bits that were set.
    EXPECT_EQ(files().attributes(QStringLiteral("E:\\SUB")), AttrDirectory | AttrHidden | AttrSystem);
    files().setAttributes(QStringLiteral("E:\\sub"), AttrNormal);
    EXPECT_EQ(files().attributes(QStringLiteral("E:\\sub")), AttrDirectory);
}

TEST_F(FatVolumeTest, TheUnlockClearsTheRealAttributesAndRemovesTheFile)
{
    write(QStringLiteral("AUTORUN.INF"), "[autorun]\r\n");
    write(QStringLiteral("keep.txt"), "keep");
    // keep.txt gets the same attributes under another name, to show the unlock changes only the
    // autorun file.
    files().setAttributes(QStringLiteral("E:\\autorun.inf"), AttrReadOnly | AttrHidden | AttrSystem);
    files().setAttributes(QStringLiteral("E:\\keep.txt"), AttrReadOnly | AttrHidden | AttrSystem);
    // Masking with 7 keeps the three bits set here and ignores archive.
    EXPECT_EQ(files().attributes(QStringLiteral("E:\\autorun.inf")) & 7, AttrReadOnly | AttrHidden | AttrSystem);
    EXPECT_EQ(files().dir(QStringLiteral("E:\\autorun.inf"), 0), QString()); // hidden and system

    ChosenList list;
    DriveUnlock unlock(list);
    // Acts on the drive that ChosenList reports as selected, E:.
    unlock.unlockClicked();
    EXPECT_FALSE(QFileInfo::exists(QDir(m_folder).filePath(QStringLiteral("AUTORUN.INF"))));
    ASSERT_EQ(m_services.messageBox.shown.size(), 1u);
    EXPECT_EQ(m_services.messageBox.shown[0].text, test::kExpectedResultMessage);
    EXPECT_EQ(m_services.messageBox.shown[0].style, 68);
    EXPECT_EQ(files().attributes(QStringLiteral("E:\\keep.txt")) & 7, AttrReadOnly | AttrHidden | AttrSystem);
    EXPECT_EQ(files().readAll(QStringLiteral("E:\\keep.txt")), QByteArray("keep"));
}

// A theme on the volume is read in pieces through the kernel's driver: a bitmap larger than a piece
// and small ones around it come out as they were written.
TEST_F(FatVolumeTest, AThemeFileLoadsFromTheVolumeAsItWasWritten)
{
    const gdi::COLORREF colours[] {gdi::RGB(200, 30, 30), gdi::RGB(20, 60, 220), gdi::RGB(30, 160, 60)};
    const QByteArray bitmaps[] {test::solidBmp(9, 5, colours[0]), test::solidBmp(300, 200, colours[1]),
                                test::solidBmp(12, 7, colours[2])};
    // Built by hand: the 12-byte magic, then per bitmap an 8-byte head of two little-endian 32-bit
    // margins followed by the BMP itself.
    QByteArray theme("VANTRELTHEME", 12);
    for (std::uint32_t k = 0; k < 3; ++k) {
        QByteArray head(8, '\0');
        // k 0 gives margins 4 and 1, k 2 gives 6 and 3; the checks below expect exactly these.
        qToLittleEndian(k + 4, head.data());     // the vertical margin
        qToLittleEndian(k + 1, head.data() + 4); // the horizontal margin
        theme += head + bitmaps[k];
    }
    write(QStringLiteral("THEME.VQS"), theme);

    const std::unique_ptr<FileReader> reader = files().openReader(QStringLiteral("E:\\theme.vqs"));
    EXPECT_EQ(reader->length(), theme.size());
    QByteArray read;
    // An odd piece size keeps reads off any power-of-two boundary; the 300 by 200 bitmap still
    // needs several pieces.
    QByteArray piece(4099, '\0');
    // The loop ends when a read returns 0 bytes.
    while (const qsizetype got = reader->read(piece.data(), piece.size()))
        read += piece.left(got);
    EXPECT_EQ(read, theme);

    basGeneral::PictureList pictures;
    basGeneral::LoadThemeFile(QStringLiteral("E:\\theme.vqs"), pictures);
    EXPECT_TRUE(m_services.messageBox.shown.empty());
    // The list holds one entry ahead of the file's three bitmaps, which sit at 1 to 3, as do their
    // margins.
    ASSERT_EQ(pictures.size(), 4u);
    const int widths[] {9, 300, 12};
    for (std::size_t k = 0; k < 3; ++k) {
        const QImage image = pictures[k + 1]->image();
        ASSERT_EQ(image.width(), widths[k]) << k;
        const QRgb corner = image.pixel(image.width() - 1, image.height() - 1);
        // The pixel is packed back into a COLORREF with gdi::RGB so it compares with the colour
        // the bitmap was made from.
        EXPECT_EQ(gdi::RGB(qRed(corner), qGreen(corner), qBlue(corner)), colours[k]) << k;
        EXPECT_EQ(basGeneral::MarginY[k + 1], static_cast<std::int32_t>(k + 4));
        EXPECT_EQ(basGeneral::MarginX[k + 1], static_cast<std::int32_t>(k + 1));
    }
}

} // namespace
} // namespace vt
