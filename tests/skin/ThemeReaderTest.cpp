// readTheme hands back what a theme file holds, or the error that ended the read, without touching
// the margin arrays or the message box; the writer's bytes and its read-back check use it.
#include "skin/ThemeReader.h"

#include "skin/ThemeLoader.h"
#include "skin/ThemeWriter.h"
#include "support/BmpFixtures.h"
#include "support/ServiceDoubles.h"

#include <QtEndian>

#include <gtest/gtest.h>

using namespace vt;
using namespace vt::basGeneral;
using vt::test::solidBmp;

namespace {

constexpr gdi::COLORREF kRed = gdi::RGB(200, 30, 30); // no byte is 0x42 or 0x4D
constexpr gdi::COLORREF kBlue = gdi::RGB(20, 60, 220);

Theme read(const QByteArray& bytes)
{
    const std::unique_ptr<FileReader> reader = readerOver(bytes);
    return readTheme(*reader, QStringLiteral("test.vqs"));
}

QByteArray record(std::uint32_t marginY, std::uint32_t marginX, const QByteArray& bitmap)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian(marginY, bytes.data());
    qToLittleEndian(marginX, bytes.data() + 4);
    return bytes + bitmap;
}

gdi::COLORREF pixelOf(const PicturePtr& picture)
{
    const QRgb p = picture->image().pixel(0, 0);
    return gdi::RGB(qRed(p), qGreen(p), qBlue(p));
}

class ThemeReader : public ::testing::Test {
protected:
    ThemeReader()
    {
        // Sentinels that a read must leave alone.
        MarginX[1] = 99;
        MarginY[1] = 98;
    }
    ~ThemeReader() override
    {
        EXPECT_EQ(MarginX[1], 99);
        EXPECT_EQ(MarginY[1], 98);
        EXPECT_TRUE(m_services.messageBox.shown.empty());
    }

    test::ScopedServices m_services;
};

TEST_F(ThemeReader, GivesThePicturesAndTheirMarginsInFileOrder)
{
    const QByteArray bytes
        = QByteArray(12, 'H') + record(5, 7, solidBmp(3, 2, kRed)) + record(3, 11, solidBmp(1, 1, kBlue));
    const Theme theme = read(bytes);
    EXPECT_FALSE(theme.error);
    ASSERT_EQ(theme.pictures.size(), 3u);
    EXPECT_EQ(theme.pictures[0]->handle(), 0u);
    EXPECT_EQ(theme.pictures[1]->pixelWidth(), 3);
    EXPECT_EQ(pixelOf(theme.pictures[1]), kRed);
    EXPECT_EQ(pixelOf(theme.pictures[2]), kBlue);
    ASSERT_EQ(theme.margins.size(), 3u);
    EXPECT_EQ(theme.margins[1].x, 7);
    EXPECT_EQ(theme.margins[1].y, 5);
    EXPECT_EQ(theme.margins[2].x, 11);
    EXPECT_EQ(theme.margins[2].y, 3);
}

TEST_F(ThemeReader, AFileOf99BytesHoldsNoPictureAndIsNoError)
{
    // 12 + 8 + 58 bytes of one record, padded to 99: one byte short of a theme file.
    QByteArray bytes = QByteArray(12, 'H') + record(5, 7, solidBmp(1, 1, kRed));
    bytes.append(99 - bytes.size(), '\0');
    const Theme theme = read(bytes);
    EXPECT_FALSE(theme.error);
    EXPECT_EQ(theme.pictures.size(), 1u);
    EXPECT_EQ(theme.margins.size(), 1u);

    bytes.append('\0');
    EXPECT_EQ(read(bytes).pictures.size(), 2u);
}

TEST_F(ThemeReader, TheThousandAndFirstRecordEndsTheReadWithItsError)
{
    QByteArray bytes(12, 'H');
    for (int k = 1; k <= 1001; ++k)
        bytes
            += record(static_cast<std::uint32_t>(k % 200 + 1), static_cast<std::uint32_t>(k % 7), solidBmp(1, 1, kRed));
    const Theme theme = read(bytes);
    EXPECT_EQ(theme.error, QStringLiteral("Subscript out of range"));
    // Entries 1 to 1000 hold their pictures and margins; entry 1001 is empty and has no margins.
    ASSERT_EQ(theme.pictures.size(), 1002u);
    EXPECT_EQ(pixelOf(theme.pictures[1000]), kRed);
    EXPECT_EQ(theme.pictures[1001]->handle(), 0u);
    ASSERT_EQ(theme.margins.size(), 1001u);
    EXPECT_EQ(theme.margins[1000].y, 1000 % 200 + 1);
    EXPECT_EQ(theme.margins[1000].x, 1000 % 7);
}

TEST_F(ThemeReader, ReadsBackWhatTheWriterWrote)
{
    const std::vector<ThemePicture> pictures
        = {{QStringLiteral("a"), 1, 0, solidBmp(2, 2, kRed)}, {QStringLiteral("b"), 255, 255, solidBmp(1, 3, kBlue)}};
    ASSERT_EQ(themeProblem(pictures), QString());
    const QByteArray bytes = themeFileBytes(pictures);
    // Our header: "VQS1", version 1, 16 zero bits, 2 pictures; each record is 8 bytes of margins
    // and the bitmap (54 bytes of headers, then 2 rows of 8 bytes, or 3 rows of 4).
    EXPECT_EQ(bytes.left(12), QByteArray("VQS1\x01\x00\x00\x00\x02\x00\x00\x00", 12));
    EXPECT_EQ(bytes.size(), 12 + 8 + 70 + 8 + 66);
    EXPECT_EQ(bytes.mid(12, 8), QByteArray("\x01\x00\x00\x00\x00\x00\x00\x00", 8));

    const Theme theme = read(bytes);
    EXPECT_FALSE(theme.error);
    ASSERT_EQ(theme.pictures.size(), 3u);
    EXPECT_EQ(theme.margins[1].y, 1);
    EXPECT_EQ(theme.margins[1].x, 0);
    EXPECT_EQ(theme.margins[2].y, 255);
    EXPECT_EQ(theme.margins[2].x, 255);
    EXPECT_EQ(verifyThemeBytes(bytes, pictures), QString());
}

TEST_F(ThemeReader, TheWritersCheckNamesTheFirstDifferenceOrTheReadError)
{
    const QByteArray bitmap = solidBmp(1, 1, kRed);
    // A file of one picture is padded to the 100 bytes that a theme file has at the least.
    const QByteArray one = themeFileBytes({{QStringLiteral("a"), 3, 4, bitmap}});
    EXPECT_EQ(one.size(), 100);
    EXPECT_EQ(one.mid(12 + 8 + 58), QByteArray(22, '\0'));
    EXPECT_EQ(verifyThemeBytes(one, {{QStringLiteral("a"), 3, 5, bitmap}}),
              QStringLiteral("a reads back with the margins 3,4"));
    EXPECT_EQ(verifyThemeBytes(one, {{QStringLiteral("a"), 3, 4, solidBmp(1, 1, kBlue)}}),
              QStringLiteral("a reads back with other pixels"));

    std::vector<ThemePicture> tooMany(1001, {QStringLiteral("p"), 1, 1, bitmap});
    EXPECT_EQ(
        verifyThemeBytes(themeFileBytes(tooMany), tooMany),
        QStringLiteral("the theme does not read back: Error Loading this Theme File! \r\nSubscript out of range"));
}

} // namespace
