/*
 * The tests check programIcon, which reads the icon picture out of a Windows program's bytes,
 * against programs built by test::programWithIcon. Every read goes through CountingBytes, and
 * iconOf checks after each call that the bytes and pieces asked for stay within kIconReadBudget
 * and kIconReadPieces. That way the damaged and truncated programs also prove the reader stays
 * bounded. Damaged programs are made by patching 32-bit little-endian fields at fixed offsets in
 * the fixture's layout.
 */
#include "repair/ProgramIcon.h"

#include "platform/LittleEndian.h"
#include "support/ProgramFixture.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace vt::repair {
namespace {

using test::IconArt;
using test::IconForm;
using test::IconPicture;

// Hands out a program's bytes and counts what the reader asked for.
class CountingBytes final : public ByteRanges {
public:
    explicit CountingBytes(QByteArray bytes)
        : m_bytes(std::move(bytes))
    {
    }
    qint64 size() const override { return m_bytes.size(); }
    QByteArray read(qint64 offset, qint64 count) override
    {
        // Counts the bytes asked for, not the bytes returned, so a read past the end still counts
        // in full against the budget.
        asked += count;
        ++pieces;
        return m_bytes.read(offset, count);
    }
    qint64 asked = 0;
    int pieces = 0;

private:
    BytesInMemory m_bytes;
};

std::optional<QImage> iconOf(const QByteArray& program, QString* problem = nullptr)
{
    CountingBytes bytes(program);
    std::optional<QImage> icon = programIcon(bytes, problem);
    // Checked whether or not an icon came back, so every failing case below also tests the budget.
    EXPECT_LE(bytes.asked, kIconReadBudget);
    EXPECT_LE(bytes.pieces, kIconReadPieces);
    return icon;
}

// Overwrites the four bytes at `at` with value in little-endian order, the byte order of the
// program's tables.
void patch32(QByteArray& bytes, qsizetype at, std::uint32_t value)
{
    QByteArray field;
    appendLittleEndian32(field, value);
    bytes.replace(at, 4, field);
}

// Where the writer puts the tables of a program with two pictures (see ProgramFixture): the
// resource section at file offset 0x400, the type directory first, then the icons' directory, the
// group's directory, five language directories and the data entries.
constexpr int kResources = test::kProgramResourceOffset;
constexpr int kIconTypeEntry = kResources + 16;      // RT_ICON's entry in the type directory
constexpr int kIconDirectory = kResources + 32;      // the pictures by number
constexpr int kGroupLanguage = kResources + 88 + 48; // the group's language directory
constexpr int kFirstPictureData = kResources + 160;  // the first picture's data entry
// Used as the file offset of the resource table's size field. The four bytes just before it hold
// the table's address, which one case patches.
constexpr int kResourceSize = 0xCC;                  // the resource table's size in the data directories
// Offset of the field that gives where the PE header starts.
constexpr int kPeOffset = 0x3C;
// Offset of the 16-bit section count; setting both of its bytes to 0xFF gives 65535.
constexpr int kSectionCount = 0x46;

TEST(ProgramIcon, DecodesAHandMadeOneBitPictureBottomUpWithItsMask)
{
    // 2 x 2 pixels: black and yellow in the colour table, the rows stored bottom up; the mask
    // makes the bottom right pixel transparent.
    QByteArray dib;
    // A 40-byte header: width 2, and height 4 because it counts the colour rows and the mask rows
    // together. It continues with planes 1, bits per pixel 1 and six zero fields.
    for (const std::uint32_t value : {40u, 2u, 4u})
        appendLittleEndian32(dib, value);
    appendLittleEndian16(dib, 1);
    appendLittleEndian16(dib, 1);
    for (int i = 0; i < 6; ++i)
        appendLittleEndian32(dib, 0);
    dib += QByteArray("\x00\x00\x00\x00\x00\xFF\xFF\x00", 8); // black, yellow (blue, green, red, 0)
    dib += QByteArray("\x80\x00\x00\x00\x40\x00\x00\x00", 8); // bottom row "10", top row "01"
    dib += QByteArray("\x40\x00\x00\x00\x00\x00\x00\x00", 8); // bottom row's right pixel masked
    const auto icon = iconOf(test::programWithIcon({{QImage(2, 2, QImage::Format_ARGB32), IconForm::Dib32, dib}}));
    ASSERT_TRUE(icon);
    ASSERT_EQ(icon->size(), QSize(2, 2));
    // Rows are one bit per pixel, padded to four bytes. The bottom row 0x80 is bits 1 then 0,
    // giving yellow then black; the top row 0x40 is bits 0 then 1, giving black then yellow. The
    // mask then turns pixel (1,1) fully transparent.
    EXPECT_EQ(icon->pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(icon->pixel(1, 0), 0xFFFFFF00u);
    EXPECT_EQ(icon->pixel(0, 1), 0xFFFFFF00u);
    EXPECT_EQ(icon->pixel(1, 1), 0x00000000u);
}

TEST(ProgramIcon, ReadsThePictureOfEveryFormProgramsCarry)
{
    // Every form is tried with and without a named group. The 16-pixel picture comes first, and
    // the 32-pixel one must be the one chosen, equal pixel for pixel after conversion to ARGB32.
    for (const IconForm form : {IconForm::Dib32, IconForm::Dib24, IconForm::Dib8, IconForm::Dib4, IconForm::Png}) {
        for (const bool named : {false, true}) {
            SCOPED_TRACE(testing::Message() << "form " << int(form) << (named ? ", named group" : ""));
            const QImage drawn = test::drawIcon(IconArt::ClassicFolder, 32);
            const auto icon = iconOf(
                test::programWithIcon({{test::drawIcon(IconArt::ClassicFolder, 16), form}, {drawn, form}}, named));
            ASSERT_TRUE(icon);
            EXPECT_EQ(icon->convertToFormat(QImage::Format_ARGB32), drawn);
        }
    }
}

TEST(ProgramIcon, TakesThePictureNearestThirtyTwoPixelsWithTheMostColours)
{
    const auto sized = [](int side, IconForm form) {
        return IconPicture {test::drawIcon(IconArt::FlatFolder, side), form};
    };
    const struct Case {
        std::vector<IconPicture> pictures;
        int side;
    } cases[] = {
        {{sized(16, IconForm::Dib32), sized(48, IconForm::Dib32), sized(32, IconForm::Dib32)}, 32},
        {{sized(16, IconForm::Dib32), sized(48, IconForm::Dib32)}, 48}, // as near as 16, and larger
        {{sized(256, IconForm::Png), sized(16, IconForm::Dib4)}, 16},
        {{sized(256, IconForm::Png)}, 256},
    };
    // 16 and 48 are each 16 away from 32, and the larger one wins. Against 256, the 16 is 16 away
    // and the 256 is 224 away, so the 4-bit 16 wins despite having fewer colours. A lone picture
    // is taken whatever its size.
    for (const Case& c : cases) {
        const auto icon = iconOf(test::programWithIcon(c.pictures));
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->width(), c.side);
    }
    // Of two 32-pixel pictures, the one of 32 bits, whichever comes first.
    QImage grey(32, 32, QImage::Format_ARGB32);
    // The grey 4-bit picture comes first. Finding the folder's colour rather than grey at (16,20)
    // shows that the 32-bit picture was taken.
    grey.fill(qRgb(0x80, 0x80, 0x80));
    const auto icon = iconOf(
        test::programWithIcon({{grey, IconForm::Dib4}, {test::drawIcon(IconArt::FlatFolder, 32), IconForm::Dib32}}));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->pixel(16, 20), qRgb(0xFF, 0xD8, 0x60));
}

TEST(ProgramIcon, DamagedTruncatedAndLoopingTablesGiveNoIconAndStayWithinTheBudget)
{
    const QByteArray good = test::programWithIcon(IconArt::FlatFolder);
    ASSERT_TRUE(iconOf(good));
    const auto damaged = [&](auto change) {
        QByteArray bytes = good;
        change(bytes);
        return bytes;
    };
    // The IHDR width and height fields are both 0x0000EA60, which is 60000.
    QByteArray hugePng("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\xEA\x60\0\0\xEA\x60\x08\x06\0\0\0", 29);
    hugePng += QByteArray(64, '\0');
    QByteArray hugeDib;
    // Width 100000 and height 200000, the height counting the mask rows. 0x00200001 packs planes 1
    // into the low 16 bits and 32 bits per pixel into the high 16.
    for (const std::uint32_t value : {40u, 100000u, 200000u, 0x00200001u, 0u})
        appendLittleEndian32(hugeDib, value);
    hugeDib += QByteArray(64, '\0');
    // A subdirectory entry has its offset's high bit set. Pointing RT_ICON's entry at offset 0
    // leads back to the type directory, and pointing the group's language entry at its own
    // directory makes a loop. 0xFFFFFFFF at +12 sets both 16-bit entry counts to 65535, 131070 in
    // all.
    const struct Case {
        const char* what;
        QByteArray program;
    } cases[] = {
        {"not a program", QByteArray("%PDF-1.4\n") + QByteArray(600, ' ')},
        {"a DOS program", damaged([](QByteArray& b) { b[0x41] = 'X'; })},
        {"the PE header beyond the end", damaged([](QByteArray& b) { patch32(b, kPeOffset, 0xFFFFFFF0); })},
        {"65535 sections", damaged([](QByteArray& b) { b[kSectionCount] = b[kSectionCount + 1] = char(0xFF); })},
        {"a resource table at an address outside every section",
         damaged([](QByteArray& b) { patch32(b, kResourceSize - 4, 0x7FFF0000); })},
        {"a resource table of 20 bytes, too small for its directories",
         damaged([](QByteArray& b) { patch32(b, kResourceSize, 20); })},
        {"the type directory names itself as RT_ICON's directory",
         damaged([](QByteArray& b) { patch32(b, kIconTypeEntry + 4, 0x80000000u); })},
        {"the group's language directory leads to itself",
         damaged([](QByteArray& b) { patch32(b, kGroupLanguage + 20, 0x80000000u | (kGroupLanguage - kResources)); })},
        {"a directory claiming 131070 entries",
         damaged([](QByteArray& b) { patch32(b, kIconDirectory + 12, 0xFFFFFFFF); })},
        {"a picture claiming 4 GB", damaged([](QByteArray& b) {
             // Data entries are 16 bytes apart, so +4 and +20 are the size fields of the first two
             // pictures.
             patch32(b, kFirstPictureData + 4, 0xFFFFFFFF);
             patch32(b, kFirstPictureData + 16 + 4, 0xFFFFFFFF);
         })},
        {"a picture at an address outside every section", damaged([](QByteArray& b) {
             patch32(b, kFirstPictureData, 0x7FFF0000);
             patch32(b, kFirstPictureData + 16, 0x7FFF0000);
         })},
        {"a PNG claiming 60000 pixels a side",
         test::programWithIcon({{QImage(32, 32, QImage::Format_ARGB32), IconForm::Png, hugePng}})},
        {"a DIB claiming 100000 pixels a side",
         test::programWithIcon({{QImage(32, 32, QImage::Format_ARGB32), IconForm::Dib32, hugeDib}})},
        {"a DIB cut short",
         test::programWithIcon(
             {{QImage(32, 32, QImage::Format_ARGB32), IconForm::Dib32,
               test::iconResource(test::drawIcon(IconArt::FlatFolder, 32), IconForm::Dib32).left(300)}})},
    };
    for (const Case& c : cases) {
        QString problem;
        // Each case must fail with a problem text as well as giving no icon.
        EXPECT_FALSE(iconOf(c.program, &problem)) << c.what;
        EXPECT_FALSE(problem.isEmpty()) << c.what;
    }
    // Cut anywhere, the program gives either no icon or the whole of it.
    const QImage drawn = test::drawIcon(IconArt::FlatFolder, 32);
    // Takes prefixes in steps of 7 bytes, from empty to the whole program. Any icon returned must
    // equal the drawn picture, so a cut never yields a partial picture.
    for (qsizetype size = 0; size <= good.size(); size += 7) {
        const auto icon = iconOf(good.left(size));
        if (icon) {
            EXPECT_EQ(*icon, drawn) << size;
        }
    }
}

} // namespace
} // namespace vt::repair
