#include "skin/ThemeLoader.h"
#include "skin/BusyGate.h"

#include "platform/LoadBudget.h"
#include "platform/files/DataFile.h"
#include "platform/files/FileError.h"
#include "platform/files/FileSystem.h"
#include "platform/services/ScopedService.h"
#include "support/BmpFixtures.h"
#include "support/PiecewiseReader.h"
#include "support/ServiceDoubles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <set>

using namespace vt;
using namespace vt::basGeneral;
using vt::test::solidBmp;
using vt::test::solidBmpOfSize;

namespace {

constexpr gdi::COLORREF kRed = gdi::RGB(200, 30, 30); // no byte is 0x42 or 0x4D
constexpr gdi::COLORREF kGreen = gdi::RGB(30, 160, 60);
constexpr gdi::COLORREF kBlue = gdi::RGB(20, 60, 220);

const QString kErrorLine = QStringLiteral("Error Loading this Theme File! \r\n");

// One record: the vertical and horizontal margin as 32-bit little-endian numbers, then the bitmap.
QByteArray record(std::uint32_t marginY, std::uint32_t marginX, const QByteArray& bitmap)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian(marginY, bytes.data());
    qToLittleEndian(marginX, bytes.data() + 4);
    return bytes + bitmap;
}

QByteArray themeBytes(const std::vector<QByteArray>& records)
{
    QByteArray bytes("TESTHEADER\x01\x02", 12);
    for (const QByteArray& r : records)
        bytes += r;
    return bytes;
}

// Hands out a file's first `good` bytes, then fails as a read from a drive pulled out does.
class VanishingReader final : public FileReader {
public:
    VanishingReader(std::unique_ptr<FileReader> from, qsizetype good)
        : m_from(std::move(from))
        , m_left(good)
    {
    }
    std::int64_t length() const override { return m_from->length(); }
    qsizetype read(char* into, qsizetype size) override
    {
        if (m_left == 0)
            throwFileError(EIO, QStringLiteral("Cannot read"), QStringLiteral("E:\\theme.vqs"));
        const qsizetype got = m_from->read(into, std::min(size, m_left));
        m_left -= got;
        return got;
    }

private:
    std::unique_ptr<FileReader> m_from;
    qsizetype m_left;
};

// Hands every call to the native file system, except that the paths named in `hidden` are not
// found by the directory query, as a hidden file is not found with mask 0, and that a file is read
// in pieces of 1 to `largestPiece` bytes when that is not 0. Records the masks asked for and the
// GeneralBusy flag seen while the file is read.
class WatchedFileSystem final : public FileSystem {
public:
    QString dir(const QString& pattern, int mask) override
    {
        masks.push_back(mask);
        return hidden.count(pattern) ? QString() : m_native->dir(pattern, mask);
    }
    int attributes(const QString& path) override { return m_native->attributes(path); }
    void setAttributes(const QString& path, int a) override { m_native->setAttributes(path, a); }
    void remove(const QString& path) override { m_native->remove(path); }
    std::int64_t length(const QString& path) override { return m_native->length(path); }
    QByteArray readAll(const QString& path) override { return m_native->readAll(path); }
    std::unique_ptr<FileReader> openReader(const QString& path) override
    {
        busyWhileReading = GeneralBusy;
        std::unique_ptr<FileReader> native = m_native->openReader(path);
        if (vanishAfter > 0)
            native = std::make_unique<VanishingReader>(std::move(native), vanishAfter);
        if (largestPiece == 0)
            return native;
        return std::make_unique<test::PiecewiseReader>(std::move(native), largestPiece);
    }
    QString nativePath(const QString& path) override { return m_native->nativePath(path); }

    std::set<QString> hidden;
    std::vector<int> masks;
    std::int16_t busyWhileReading = 0;
    int largestPiece = 0;
    qsizetype vanishAfter = 0; // bytes read before the file's drive goes; 0: it stays

private:
    std::unique_ptr<FileSystem> m_native = makeNativeFileSystem(registeredDriveFolder);
};

// Every case runs three times: with the file read as the native file system reads it, a byte at a
// time, and in pieces of up to 97 bytes, so that records, bitmaps and the pair "BM" fall across the
// ends of reads everywhere.
class ThemeLoader : public ::testing::TestWithParam<int> {
protected:
    ThemeLoader()
    {
        m_files->largestPiece = GetParam();
        // A second passes on every clock read, so a wait on a stuck flag ends after a few pumps.
        m_services.clock.step = 1000;
        GeneralBusy = 0;
        SubBusy = 0;
    }
    ~ThemeLoader() override
    {
        GeneralBusy = 0;
        SubBusy = 0;
    }

    QString write(const QByteArray& bytes, const QString& name = QStringLiteral("test.vqs"))
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    PictureList load(const QByteArray& bytes)
    {
        PictureList pictures;
        LoadThemeFile(write(bytes), pictures);
        return pictures;
    }

    std::vector<test::ShownMessage>& messages() { return m_services.messageBox.shown; }

    test::ScopedServices m_services;
    QTemporaryDir m_dir;
    ScopedService<WatchedFileSystem> m_files;
};

gdi::COLORREF pixelOf(const PicturePtr& picture, int x, int y)
{
    const QRgb p = picture->image().pixel(x, y);
    return gdi::RGB(qRed(p), qGreen(p), qBlue(p));
}

TEST_P(ThemeLoader, ReadsTwoRecordsOf1000And1200Bytes)
{
    // Bitmaps of 1000 and 1200 bytes: one row of 314 and of 381 pixels (3 * 314 = 942 plus 2 bytes
    // of row padding and 2 trailing bytes; 3 * 381 = 1143 plus 1 byte of padding and 2 trailing).
    const QByteArray file
        = themeBytes({record(5, 7, solidBmpOfSize(1000, kRed)), record(3, 11, solidBmpOfSize(1200, kBlue))});
    ASSERT_EQ(file.size(), 2228);

    const PictureList pictures = load(file);

    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[0]->handle(), 0u);
    EXPECT_EQ(pictures[1]->pixelWidth(), 314);
    EXPECT_EQ(pictures[1]->pixelHeight(), 1);
    EXPECT_EQ(pixelOf(pictures[1], 313, 0), kRed);
    EXPECT_EQ(pictures[2]->pixelWidth(), 381);
    EXPECT_EQ(pixelOf(pictures[2], 0, 0), kBlue);
    EXPECT_EQ(MarginY[1], 5);
    EXPECT_EQ(MarginX[1], 7);
    EXPECT_EQ(MarginY[2], 3);
    EXPECT_EQ(MarginX[2], 11);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(GeneralBusy, 0);
}

TEST_P(ThemeLoader, ScansFilesFromOneHundredBytes)
{
    // A 12-byte header and an 8-byte record head leave 79 or 80 bytes for a bitmap of 8 pixels.
    struct Case {
        int fileBytes;
        std::size_t entries;
    };
    for (const Case c : {Case {99, 1}, Case {100, 2}}) {
        SCOPED_TRACE(c.fileBytes);
        const QByteArray file = themeBytes({record(4, 4, solidBmpOfSize(c.fileBytes - 20, kGreen))});
        ASSERT_EQ(file.size(), c.fileBytes);
        EXPECT_EQ(load(file).size(), c.entries);
        EXPECT_TRUE(messages().empty());
    }
}

TEST_P(ThemeLoader, RecognisesARecordOnlyByItsMarginBytes)
{
    struct Case {
        std::uint32_t marginY;
        std::uint32_t marginX;
        bool recognised;
    };
    const Case cases[] {
        {0, 9, false},                                          // the vertical margin byte must not be 0
        {256, 9, false},                                        // a margin of 256 or more has a non-zero second byte
        {5, 256, false},  {0x01000005, 9, false}, {5, 0, true}, // a horizontal margin of 0 is kept as 0
        {255, 255, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.marginY << "," << c.marginX);
        MarginY[1] = 99;
        MarginX[1] = 99;
        const PictureList pictures = load(themeBytes({record(c.marginY, c.marginX, solidBmp(10, 4, kGreen))}));
        ASSERT_EQ(pictures.size(), c.recognised ? 2u : 1u);
        EXPECT_EQ(MarginY[1], c.recognised ? static_cast<std::int32_t>(c.marginY) : 99);
        EXPECT_EQ(MarginX[1], c.recognised ? static_cast<std::int32_t>(c.marginX) : 99);
        EXPECT_TRUE(messages().empty());
    }
}

TEST_P(ThemeLoader, StoresEachRecordsMarginsAndKeepsHigherIndices)
{
    MarginY[4] = 41;
    MarginX[4] = 42;
    const PictureList pictures
        = load(themeBytes({record(4, 9, solidBmp(12, 6, kRed)), record(4, 9, solidBmp(12, 6, kGreen)),
                           record(6, 2, solidBmp(20, 8, kBlue))}));
    ASSERT_EQ(pictures.size(), 4u);
    EXPECT_EQ((std::vector<std::int32_t> {MarginY[1], MarginY[2], MarginY[3], MarginY[4]}),
              (std::vector<std::int32_t> {4, 4, 6, 41}));
    EXPECT_EQ((std::vector<std::int32_t> {MarginX[1], MarginX[2], MarginX[3], MarginX[4]}),
              (std::vector<std::int32_t> {9, 9, 2, 42}));
    EXPECT_EQ(pixelOf(pictures[1], 0, 0), kRed);
    EXPECT_EQ(pixelOf(pictures[2], 11, 5), kGreen);
    EXPECT_EQ(pictures[3]->pixelWidth(), 20);
    EXPECT_EQ(pixelOf(pictures[3], 19, 7), kBlue);
}

TEST_P(ThemeLoader, AMissingOrHiddenFileLeavesOnlyTheEmptyEntry)
{
    std::vector<QByteArray> six;
    for (int k = 0; k < 6; ++k)
        six.push_back(record(3, 3, solidBmp(8, 8, kGreen)));
    PictureList pictures;
    LoadThemeFile(write(themeBytes(six)), pictures);
    ASSERT_EQ(pictures.size(), 7u);

    LoadThemeFile(m_dir.filePath(QStringLiteral("missing.vqs")), pictures);
    EXPECT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->handle(), 0u);
    EXPECT_EQ(GeneralBusy, 0);

    // The next load finds the flag clear: each of its two waits pumps once and ends.
    const QString hidden = write(themeBytes(six), QStringLiteral("hidden.vqs"));
    m_files->hidden.insert(hidden);
    m_files->masks.clear();
    const int pumpsBefore = m_services.pump.pumps;
    LoadThemeFile(hidden, pictures);
    EXPECT_EQ(m_services.pump.pumps - pumpsBefore, 2);
    EXPECT_EQ(pictures.size(), 1u);
    EXPECT_EQ(m_files->masks, std::vector<int> {0});

    // On Linux a name that starts with "." is a hidden file, which mask 0 does not find.
    LoadThemeFile(write(themeBytes(six), QStringLiteral(".dotted.vqs")), pictures);
    EXPECT_EQ(pictures.size(), 1u);
    EXPECT_TRUE(messages().empty());
}

TEST_P(ThemeLoader, HoldsGeneralBusyWhileReadingAndWaitsOutStuckFlags)
{
    GeneralBusy = -1;
    SubBusy = -1;
    const PictureList pictures = load(themeBytes({record(2, 2, solidBmp(6, 6, kRed))}));
    EXPECT_EQ(pictures.size(), 2u);
    EXPECT_EQ(m_files->busyWhileReading, -1);
    EXPECT_EQ(GeneralBusy, 0);
    EXPECT_EQ(SubBusy, -1); // not the loader's flag
}

TEST_P(ThemeLoader, TheLastRecordRunsToTheEndOfTheFile)
{
    // Trailing bytes after the last bitmap, and a "BM" in the last bitmap's header less than 50
    // bytes after its record's start with none beyond: both leave the bitmap whole.
    QByteArray early = solidBmp(9, 5, kBlue);
    early[38] = 'B'; // horizontal resolution field, 38 bytes into the bitmap: body position 47
    early[39] = 'M';
    struct Case {
        const char* name;
        QByteArray file;
    };
    const Case cases[] {
        {"trailing bytes",
         themeBytes({record(3, 4, solidBmp(8, 8, kGreen)), record(5, 6, solidBmp(9, 5, kBlue))})
             + QByteArray(300, '\x7F')},
        {"early BM", themeBytes({record(5, 6, early)}) + QByteArray(60, '\x11')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureList pictures = load(c.file);
        ASSERT_GE(pictures.size(), 2u);
        EXPECT_EQ(pictures.back()->pixelWidth(), 9);
        EXPECT_EQ(pixelOf(pictures.back(), 8, 4), kBlue);
        EXPECT_EQ(MarginY[pictures.size() - 1], 5);
        EXPECT_EQ(MarginX[pictures.size() - 1], 6);
        EXPECT_TRUE(messages().empty());
    }
}

TEST_P(ThemeLoader, LeavesASignatureInTheLastTwelveBytesUnread)
{
    // A record head with "BM" and nothing more: read, it is a bitmap too short to decode.
    struct Case {
        int extraBytes;
        std::size_t entries;
        std::size_t messageCount;
    };
    for (const Case c : {Case {2, 2, 0}, Case {3, 3, 1}}) {
        SCOPED_TRACE(c.extraBytes);
        messages().clear();
        const QByteArray tail = record(5, 5, QByteArray("BM")) + QByteArray(c.extraBytes, '\0');
        const PictureList pictures = load(themeBytes({record(4, 4, solidBmp(8, 8, kGreen))}) + tail);
        ASSERT_EQ(pictures.size(), c.entries);
        EXPECT_NE(pictures[1]->handle(), 0u);
        EXPECT_EQ(messages().size(), c.messageCount);
    }
}

TEST_P(ThemeLoader, ReportsAFailedRecordAndKeepsWhatWasLoaded)
{
    // A first bitmap of 19778 bytes has "BM" in its size field: the record's extent stops short of
    // its own bitmap.
    const QByteArray bmSized = solidBmpOfSize(19778, kGreen);
    ASSERT_EQ(bmSized.mid(2, 2), QByteArray("BM"));
    // A pixel of blue 0x42, green 0x4D puts "BM" in the pixel rows and cuts the bitmap there.
    QByteArray cutShort = solidBmp(20, 4, kRed);
    cutShort[vt::test::kBmpHeaderBytes + 30] = 'B';
    cutShort[vt::test::kBmpHeaderBytes + 31] = 'M';

    struct Case {
        const char* name;
        QByteArray file;
        std::size_t entries;
        std::vector<bool> loaded; // entries 1 and up that hold a picture
        QString description;
    };
    const Case cases[] {
        {"size field",
         themeBytes({record(5, 5, bmSized), record(5, 5, solidBmp(8, 8, kRed))}),
         1,
         {},
         QStringLiteral("Invalid procedure call or argument")},
        {"cut rows",
         themeBytes({record(5, 5, cutShort), record(6, 6, solidBmp(8, 8, kRed))}),
         2,
         {false},
         QStringLiteral("Invalid picture: pixel data cut short")},
        // A later record's bytes run 66 bytes further (its position less one), still short of
        // the 240 bytes of pixel rows.
        {"second record cut",
         themeBytes({record(5, 5, solidBmp(1, 1, kRed)), record(5, 5, cutShort), record(6, 6, solidBmp(8, 8, kRed))}),
         3,
         {true, false},
         QStringLiteral("Invalid picture: pixel data cut short")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages().clear();
        const PictureList pictures = load(c.file);
        ASSERT_EQ(pictures.size(), c.entries);
        for (std::size_t k = 0; k < c.loaded.size(); ++k)
            EXPECT_EQ(pictures[k + 1]->handle() != 0, c.loaded[k]) << "entry " << k + 1;
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_TRUE(messages()[0].text.startsWith(kErrorLine + c.description)) << messages()[0].text.toStdString();
        EXPECT_EQ(messages()[0].style, 0);
        EXPECT_EQ(GeneralBusy, 0);
    }
}

TEST_P(ThemeLoader, StopsAtTheThousandAndFirstRecord)
{
    std::vector<QByteArray> records;
    for (int k = 1; k <= 1001; ++k)
        records.push_back(
            record(static_cast<std::uint32_t>(k % 200 + 1), static_cast<std::uint32_t>(k % 7), solidBmp(1, 1, kGreen)));
    MarginY[1000] = 0;
    const PictureList pictures = load(themeBytes(records));

    ASSERT_EQ(pictures.size(), 1002u);
    EXPECT_NE(pictures[1]->handle(), 0u);
    EXPECT_NE(pictures[1000]->handle(), 0u);
    EXPECT_EQ(pictures[1001]->handle(), 0u);
    EXPECT_EQ(MarginY[1000], 1000 % 200 + 1);
    EXPECT_EQ(MarginX[1000], 1000 % 7);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, kErrorLine + QStringLiteral("Subscript out of range"));
    EXPECT_EQ(GeneralBusy, 0);
}

TEST_P(ThemeLoader, LeavesAButtonTmpInTheCurrentFolderAlone)
{
    QTemporaryDir current;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(current.path()));
    const QByteArray content("a file of the user's own");
    {
        QFile user(QDir(current.path()).filePath(QStringLiteral("Button.tmp")));
        ASSERT_TRUE(user.open(QIODevice::WriteOnly));
        user.write(content);
    }

    // A good load and a failing one.
    QByteArray cutShort = solidBmp(20, 4, kRed);
    cutShort[vt::test::kBmpHeaderBytes + 30] = 'B';
    cutShort[vt::test::kBmpHeaderBytes + 31] = 'M';
    EXPECT_EQ(load(themeBytes({record(5, 7, solidBmp(8, 8, kRed)), record(5, 7, solidBmp(8, 8, kBlue))})).size(), 3u);
    load(themeBytes({record(5, 5, cutShort), record(6, 6, solidBmp(8, 8, kRed))}));
    EXPECT_EQ(messages().size(), 1u);

    QFile user(QDir(current.path()).filePath(QStringLiteral("Button.tmp")));
    ASSERT_TRUE(user.open(QIODevice::ReadOnly));
    EXPECT_EQ(user.readAll(), content);
    EXPECT_EQ(QDir(current.path()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("Button.tmp")});
    QDir::setCurrent(previous);
}

TEST_P(ThemeLoader, ADriveThatGoesDuringTheLoadKeepsThePicturesReadBeforeIt)
{
    const QByteArray first = record(5, 6, solidBmp(40, 40, kRed));
    const QByteArray file = themeBytes({first, record(7, 8, solidBmp(40, 40, kBlue))});
    // The first record whole and the head of the second: enough to find where the first one ends.
    m_files->vanishAfter = 12 + first.size() + 100;

    const PictureList pictures = load(file);

    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pixelOf(pictures[1], 39, 39), kRed);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text,
              kErrorLine + QStringLiteral("Cannot read E:\\theme.vqs: ") + QString::fromLocal8Bit(std::strerror(EIO)));
    EXPECT_EQ(GeneralBusy, 0);
}

// An 8-bit bitmap with a palette of one colour: its pixels do not follow its headers directly, so
// its decoding is handed all of its record's bytes.
QByteArray palettedBmp(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable({colour});
    image.fill(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(QImageWriter(&buffer, "BMP").write(image));
    return bytes;
}

// Bitmaps larger than the pieces the file is read in and than the buffer that first holds them,
// and between them one with a palette, whose record's bytes run on past the next record.
TEST_P(ThemeLoader, ReadsBitmapsLargerThanItsBuffer)
{
    struct Expected {
        QByteArray bitmap;
        int width;
        int height;
        gdi::COLORREF colour;
    };
    const Expected expected[] {
        {solidBmp(400, 300, kRed), 400, 300, kRed},
        {palettedBmp(600, 300, qRgb(30, 160, 60)), 600, 300, kGreen},
        {solidBmp(700, 300, kBlue), 700, 300, kBlue},
        {solidBmp(8, 8, kGreen), 8, 8, kGreen},
    };
    std::vector<QByteArray> records;
    for (std::uint32_t k = 0; k < 4; ++k) {
        ASSERT_FALSE(vt::test::containsBm(expected[k].bitmap, 1)) << "bitmap " << k;
        records.push_back(record(k + 3, k + 7, expected[k].bitmap));
    }
    ASSERT_GT(themeBytes(records).size(), 1000 * 1000);

    const PictureList pictures = load(themeBytes(records));

    ASSERT_EQ(pictures.size(), 5u);
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const Expected& e = expected[k];
        const PicturePtr& picture = pictures[k + 1];
        ASSERT_EQ(picture->pixelWidth(), e.width);
        ASSERT_EQ(picture->pixelHeight(), e.height);
        EXPECT_EQ(pixelOf(picture, 0, 0), e.colour);
        EXPECT_EQ(pixelOf(picture, e.width - 1, e.height - 1), e.colour);
        EXPECT_EQ(MarginY[k + 1], static_cast<std::int32_t>(k + 3));
        EXPECT_EQ(MarginX[k + 1], static_cast<std::int32_t>(k + 7));
    }
    EXPECT_TRUE(messages().empty());
}

} // namespace

// Each picture is under the per-picture cap, but their sum is what a file may not pass: the
// picture that would pass it is refused before its pixels are made, the message names the file,
// the picture and the limit, and the pictures before it stay.
TEST_P(ThemeLoader, StopsAtThePictureThatWouldPassTheFilesPixelBudget)
{
    constexpr std::int64_t budget = 3 * 400; // three pictures of 20 x 20
    std::vector<QByteArray> records;
    for (int k = 0; k < 5; ++k)
        records.push_back(record(5, 5, solidBmp(20, 20, kRed)));
    const QString path = write(themeBytes(records), QStringLiteral("bomb.vqs"));
    PictureList pictures;
    LoadThemeFile(path, pictures, budget);

    ASSERT_EQ(pictures.size(), 5u);
    for (std::size_t k = 1; k <= 3; ++k)
        EXPECT_EQ(pictures[k]->pixelWidth(), 20) << "picture " << k;
    EXPECT_EQ(pictures[4]->handle(), 0u);
    ASSERT_EQ(messages().size(), 1u);
    const QString& text = messages()[0].text;
    EXPECT_TRUE(text.startsWith(kErrorLine + QStringLiteral("Out of memory: picture 4 of the theme file \"bomb.vqs\"")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1200 pixels"))) << text.toStdString();
    EXPECT_EQ(GeneralBusy, 0);

    // A new load has its own budget.
    messages().clear();
    LoadThemeFile(write(themeBytes({records[0], records[1]}), QStringLiteral("small.vqs")), pictures, budget);
    EXPECT_EQ(pictures.size(), 3u);
    EXPECT_TRUE(messages().empty());
}

TEST_P(ThemeLoader, RefusesAFileOverTheSizeCapBeforeReadingIt)
{
    // A sparse file: 256 MB and one byte long, without taking the room.
    const QString path = write(themeBytes({record(5, 5, solidBmp(2, 2, kRed))}), QStringLiteral("sparse.vqs"));
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), kMaxDataFileSize + 1), 0);
    PictureList pictures;
    LoadThemeFile(path, pictures);
    EXPECT_EQ(pictures.size(), 1u);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text,
              kErrorLine + QStringLiteral("Out of memory: the theme file \"sparse.vqs\" is larger than 256 MB"));
}

namespace {

std::string readName(const ::testing::TestParamInfo<int>& read)
{
    return read.param == 0 ? std::string("AsTheFileSystemReads") : "UpTo" + std::to_string(read.param) + "Bytes";
}

} // namespace

INSTANTIATE_TEST_SUITE_P(ReadInPieces, ThemeLoader, ::testing::Values(0, 1, 97), readName);
