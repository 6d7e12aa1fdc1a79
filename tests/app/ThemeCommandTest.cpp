/*
 * Tests the theme verb runTheme. Info lists the pictures of a theme file with their sizes and
 * margins, render draws one picture or a contact sheet of each style's normal picture into a PNG,
 * and pack builds a theme file from bitmaps and margins. Each test writes its files into a
 * temporary folder, runs the verb with captured output and error streams, and checks the exit
 * status, the text and the PNG pixels. Several tests also check the GDI object count and the
 * global SubBusy flag, so leaks or a flag left set show up. The loader fills basGeneral's global
 * margin arrays, which the tests read right after loading, and the fixture clears the global busy
 * flags first.
 */
#include "app/cli/ThemeCommand.h"
#include "app/cli/CliCommand.h"
#include "skin/BusyGate.h"
#include "skin/ThemeLoader.h"
#include "skin/ThemeWriter.h"
#include "tools/SampleThemes.h"

#include "support/BmpFixtures.h"
#include "support/ServiceDoubles.h"
#include "support/SourceTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#if !defined(_WIN32)
#include <sys/sysmacros.h>
#endif
#include <unistd.h>

#include <algorithm>

using namespace vt;
using namespace vt::cli;
using vt::basGeneral::themeFileBytes;
using vt::basGeneral::ThemePicture;
using vt::basGeneral::writeThemeFile;
using vt::test::solidBmp;

namespace {

// COLORREF keeps red in the low byte, so kRed is 0x000000FF. Magenta is the key colour that a
// picture's slices leave out when drawn without smoothing.
constexpr gdi::COLORREF kMagenta = 0x00FF00FF;
constexpr gdi::COLORREF kWhite = 0x00FFFFFF;
constexpr gdi::COLORREF kRed = 0x000000FF;

// The 6 x 4 test picture: (0, 0) has the key colour magenta, every other pixel its own colour.
gdi::COLORREF cell(int x, int y)
{
    // Every pixel other than the key corner gets a distinct colour, so a rendered pixel shows
    // which source column it came from. For example, cell(5, 3) is RGB(210, 170, 200), and the
    // largest values stay below 256.
    return x == 0 && y == 0 ? kMagenta : gdi::RGB(10 + 40 * x, 20 + 50 * y, 200);
}

QByteArray cellsBmp()
{
    // A QImage takes qRgb values, so each COLORREF is split into channels before setPixel, and
    // bmpFromImage then produces the file bytes.
    QImage image(6, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            const gdi::COLORREF c = cell(x, y);
            image.setPixel(x, y, qRgb(gdi::GetRValue(c), gdi::GetGValue(c), gdi::GetBValue(c)));
        }
    return test::bmpFromImage(image);
}

gdi::COLORREF colourAt(const QImage& image, int x, int y)
{
    // The pixel is converted back to a COLORREF, so it compares directly with cell() and the
    // constants above.
    const QRgb p = image.pixel(x, y);
    return gdi::RGB(qRed(p), qGreen(p), qBlue(p));
}

// status holds runTheme's exit code; out and err hold what it printed to each stream.
struct Outcome {
    int status;
    QString out;
    QString err;
};

class ThemeCommand : public ::testing::Test {
protected:
    // This runs before each test, whose services are installed by the m_services member.
    ThemeCommand()
    {
        // A second passes on every clock read, so that a wait on a flag left set ends.
        m_services.clock.step = 1000;
        // These flags are globals shared with the loader and renderer; clearing them keeps one
        // test's leftover value out of the next test.
        basGeneral::GeneralBusy = 0;
        basGeneral::SubBusy = 0;
    }

    Outcome run(const QStringList& arguments)
    {
        // The status defaults to 0 until runTheme returns.
        Outcome result {0, {}, {}};
        QTextStream out(&result.out);
        QTextStream err(&result.err);
        result.status = runTheme(arguments, out, err);
        // QTextStream buffers its writes, so without these flushes the strings could still be
        // empty when the test compares them.
        out.flush();
        err.flush();
        return result;
    }

    // Every file lives in the temporary folder, which is removed together with the fixture.
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // This uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
    // returning void. On failure the test goes on and fails at its own checks.
    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }

    // A missing file yields an empty array, so comparing it with earlier contents fails instead of
    // aborting.
    QByteArray readFile(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // writeThemeFile returns an error message, which is empty on success.
    QString writeTheme(const QString& name, const std::vector<ThemePicture>& pictures) const
    {
        EXPECT_EQ(writeThemeFile(path(name), pictures), QString());
        return path(name);
    }

    test::ScopedServices m_services;
    QTemporaryDir m_dir;
};

// The two margins are printed in the reverse of the order given. Picture b, given 255 and 0,
// prints "0\t255", and picture a prints its 6 x 4 size followed by 2 and 1.
TEST_F(ThemeCommand, InfoListsEveryPictureWithItsSizeAndMargins)
{
    const QString file = writeTheme(QStringLiteral("three.vqs"),
                                    {{QStringLiteral("a"), 1, 2, cellsBmp()},
                                     {QStringLiteral("b"), 255, 0, solidBmp(17, 3, gdi::RGB(1, 2, 3))},
                                     {QStringLiteral("c"), 9, 255, solidBmp(1, 40, gdi::RGB(90, 90, 90))}});
    const Outcome r = run({QStringLiteral("info"), file});
    EXPECT_EQ(r.status, kExitOk);
    EXPECT_EQ(r.out, QStringLiteral("1\t6\t4\t2\t1\n2\t17\t3\t0\t255\n3\t1\t40\t255\t9\n"));
    EXPECT_EQ(r.err, QString());
}

// The "BM" written into picture b's pixel rows ends that picture early, so loading fails after the
// first record, which has already been printed as "1\t1\t1\t4\t3". A missing file and a file of
// zeros give kExitNothing with no output at all, while the broken file gives kExitFailure and a
// message on err.
TEST_F(ThemeCommand, InfoReportsFilesWithoutPicturesAndLoadErrors)
{
    // Two pictures, the second cut short by a "BM" in its pixel rows, then a third record.
    QByteArray cut = solidBmp(20, 4, gdi::RGB(200, 30, 30));
    cut[test::kBmpHeaderBytes + 30] = 'B';
    cut[test::kBmpHeaderBytes + 31] = 'M';
    QByteArray broken = themeFileBytes({{QStringLiteral("a"), 3, 4, solidBmp(1, 1, gdi::RGB(9, 9, 9))},
                                        {QStringLiteral("b"), 5, 6, cut},
                                        {QStringLiteral("c"), 5, 6, solidBmp(2, 2, gdi::RGB(9, 9, 9))}});

    struct Case {
        const char* name;
        QString file;
        int status;
        QString out;
        QString errStart;
    };
    const Case cases[] {
        {"missing", path(QStringLiteral("missing.vqs")), kExitNothing, {}, {}},
        {"no record", writeFile(QStringLiteral("zeros.vqs"), QByteArray(100, '\0')), kExitNothing, {}, {}},
        {"load error", writeFile(QStringLiteral("broken.vqs"), broken), kExitFailure, QStringLiteral("1\t1\t1\t4\t3\n"),
         QStringLiteral("Vantrel: Error Loading this Theme File! \r\nInvalid picture")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome r = run({QStringLiteral("info"), c.file});
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_TRUE(r.err.startsWith(c.errStart)) << r.err.toStdString();
        if (c.errStart.isEmpty()) {
            EXPECT_EQ(r.err, QString());
        }
    }
    // The message box service records every box shown, so an empty record proves the errors went
    // only to the stream.
    EXPECT_TRUE(m_services.messageBox.shown.empty()); // the verb prints; it shows no box
}

// The file holds 999 pictures of 12 x 8 pixels each.
TEST_F(ThemeCommand, InfoListsALargeTheme)
{
    const QString file = writeTheme(QStringLiteral("large.vqs"), tools::largeThemePictures(999, QSize(12, 8)));
    const Outcome r = run({QStringLiteral("info"), file});
    ASSERT_EQ(r.status, kExitOk);
    // SkipEmptyParts drops the empty piece after the final newline, so the line count equals the
    // picture count.
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 999);
    // Picture 999 is the pressed picture of style 333: vertical margin 5 + 2, horizontal 5 + 332 % 4.
    EXPECT_EQ(lines.back(), QStringLiteral("999\t12\t8\t5\t7"));
}

// Each argument set must give kExitUsage, print the usage text on err, print nothing on out and
// create no file. The set shows these rules: render needs --picture and --size together, picture 0
// is refused, 7 twips is under one pixel at 15 twips a pixel, and an unknown option is refused.
// Pack needs an output, at least one picture, and a "vertical,horizontal:" prefix holding two
// numbers.
TEST_F(ThemeCommand, RejectsBadArgumentsWithTheUsage)
{
    const QString file = writeTheme(QStringLiteral("one.vqs"), {{QStringLiteral("a"), 1, 2, cellsBmp()}});
    const QString png = path(QStringLiteral("out.png"));
    const std::vector<QStringList> cases {
        {},
        {QStringLiteral("show"), file},
        {QStringLiteral("info")},
        {QStringLiteral("info"), file, file},
        {QStringLiteral("render"), file}, // no -o
        {QStringLiteral("render"), file, QStringLiteral("--picture"), QStringLiteral("1"), QStringLiteral("-o"), png},
        {QStringLiteral("render"), file, QStringLiteral("--size"), QStringLiteral("90,60"), QStringLiteral("-o"), png},
        {QStringLiteral("render"), file, QStringLiteral("--picture"), QStringLiteral("0"), QStringLiteral("--size"),
         QStringLiteral("90,60"), QStringLiteral("-o"), png},
        {QStringLiteral("render"), file, QStringLiteral("--picture"), QStringLiteral("1"), QStringLiteral("--size"),
         QStringLiteral("7,60"), QStringLiteral("-o"), png}, // 0 pixels wide
        {QStringLiteral("render"), file, QStringLiteral("--back"), QStringLiteral("&HXYZ"), QStringLiteral("-o"), png},
        {QStringLiteral("render"), file, QStringLiteral("--target"), QStringLiteral("&H8000000F"), QStringLiteral("-o"),
         png},
        {QStringLiteral("render"), file, QStringLiteral("--frobnicate"), QStringLiteral("-o"), png},
        {QStringLiteral("pack")},
        {QStringLiteral("pack"), path(QStringLiteral("x.vqs"))},
        {QStringLiteral("pack"), path(QStringLiteral("x.vqs")), QStringLiteral("5:picture.bmp")},
        {QStringLiteral("pack"), path(QStringLiteral("x.vqs")), QStringLiteral("a,b:picture.bmp")},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const Outcome r = run(arguments);
        EXPECT_EQ(r.status, kExitUsage);
        EXPECT_TRUE(r.err.contains(QStringLiteral("usage:"))) << r.err.toStdString();
        EXPECT_EQ(r.out, QString());
    }
    EXPECT_FALSE(QFileInfo::exists(png));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("x.vqs"))));
}

// Every case renders picture 1 with a height of 60 twips, which is 4 pixels.
TEST_F(ThemeCommand, RendersAPictureAtItsOwnSizeAndStretched)
{
    const QString file = writeTheme(QStringLiteral("cells.vqs"), {{QStringLiteral("cells"), 1, 2, cellsBmp()}});
    const QString png = path(QStringLiteral("out.png"));
    // Margins 2 and 1 pixels (30 and 15 twips). At 150 twips the top edge, columns 2 and 3 of the
    // picture, covers columns 2 to 7 (px(95) = 6); nearest neighbour takes source column
    // floor((2d + 1) * 2 / 12): 2, 2, 2, 3, 3, 3. The right corner lands at px(120) = 8.
    const std::vector<int> stretchedColumns {0, 1, 2, 2, 2, 3, 3, 3, 4, 5};
    struct Case {
        const char* name;
        QStringList options;
        std::vector<int> columns; // source column of each target column
        gdi::COLORREF keyPlace;   // what the key-coloured pixel (0, 0) shows
    };
    const Case cases[] {
        // Unsmoothed, the key colour is left out of every slice: the working bitmap's white shows.
        {"own size",
         {QStringLiteral("--size"), QStringLiteral("90,60"), QStringLiteral("--target"), QStringLiteral("255")},
         {0, 1, 2, 3, 4, 5},
         kWhite},
        // Smoothed, the key colour reaches the working bitmap and the final copy leaves the target.
        {"own size smoothed",
         {QStringLiteral("--size"), QStringLiteral("90,60"), QStringLiteral("--smooth"), QStringLiteral("--target"),
          QStringLiteral("0xFF")},
         {0, 1, 2, 3, 4, 5},
         kRed},
        // A black back colour leaves the working bitmap black.
        {"black back",
         {QStringLiteral("--size"), QStringLiteral("90,60"), QStringLiteral("--back"), QStringLiteral("0")},
         {0, 1, 2, 3, 4, 5},
         0},
        {"stretched",
         {QStringLiteral("--size"), QStringLiteral("150,60"), QStringLiteral("--target"), QStringLiteral("&HFF&")},
         stretchedColumns,
         kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The live GDI object count must match before and after, so every object the render
        // creates is also freed.
        const std::size_t objects = gdi::liveObjectCount();
        const Outcome r
            = run(QStringList {QStringLiteral("render"), file, QStringLiteral("--picture"), QStringLiteral("1")}
                  + c.options + QStringList {QStringLiteral("-o"), png});
        ASSERT_EQ(r.status, kExitOk) << r.err.toStdString();
        // An equal count proves no GDI object is left behind by the render.
        EXPECT_EQ(gdi::liveObjectCount(), objects);
        // SubBusy must be back to 0, so the render has cleared the busy flag it set.
        EXPECT_EQ(basGeneral::SubBusy, 0);
        const QImage image(png);
        ASSERT_EQ(image.size(), QSize(static_cast<int>(c.columns.size()), 4));
        EXPECT_EQ(colourAt(image, 0, 0), c.keyPlace);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (x != 0 || y != 0) {
                    EXPECT_EQ(colourAt(image, x, y), cell(c.columns[static_cast<std::size_t>(x)], y)) << x << "," << y;
                }
    }
}

// There are three pictures per style, and the loop below adds the two grey ones after each normal
// one. Without --picture and --size, render draws the contact sheet.
TEST_F(ThemeCommand, RendersAContactSheetOfEveryStylesNormalPicture)
{
    // Five styles: the normal pictures are solid in their style's colour but for the key-coloured
    // top-left pixel; hover and pressed pictures are grey.
    std::vector<ThemePicture> pictures;
    std::vector<gdi::COLORREF> styleColours;
    for (int s = 0; s < 5; ++s) {
        const gdi::COLORREF colour = gdi::RGB(30 + 40 * s, 100, 220 - 30 * s);
        styleColours.push_back(colour);
        QImage normal(6, 4, QImage::Format_RGB32);
        normal.fill(qRgb(gdi::GetRValue(colour), gdi::GetGValue(colour), gdi::GetBValue(colour)));
        normal.setPixel(0, 0, qRgb(255, 0, 255));
        pictures.push_back({QStringLiteral("n%1").arg(s), 1, 2, test::bmpFromImage(normal)});
        for (int k = 0; k < 2; ++k)
            pictures.push_back({QStringLiteral("o%1").arg(s), 1, 2, solidBmp(6, 4, gdi::RGB(128, 128, 128))});
    }
    const QString file = writeTheme(QStringLiteral("five.vqs"), pictures);
    const QString png = path(QStringLiteral("sheet.png"));
    // The object count is taken before the render and compared after, as in the single-picture
    // test.
    const std::size_t objects = gdi::liveObjectCount();
    const Outcome r = run({QStringLiteral("render"), file, QStringLiteral("--target"), QStringLiteral("0x00336699"),
                           QStringLiteral("-o"), png});
    ASSERT_EQ(r.status, kExitOk) << r.err.toStdString();
    EXPECT_EQ(gdi::liveObjectCount(), objects);

    // 120 + 4 * 1335 + 3 * 50 + 120 = 5730 twips = 382 pixels; two rows: 890 twips = 59 pixels.
    // Boxes of 89 x 20 pixels at columns 8, 100, 193, 285 and rows 8, 31.
    const QImage sheet(png);
    ASSERT_EQ(sheet.size(), QSize(382, 59));
    const gdi::COLORREF target = 0x00336699;
    struct Box {
        int left;
        int top;
    };
    // These are the top-left corners of the five boxes, four in the first row and one in the
    // second.
    const Box boxes[] {{8, 8}, {100, 8}, {193, 8}, {285, 8}, {8, 31}};
    for (std::size_t s = 0; s < 5; ++s) {
        SCOPED_TRACE(s);
        const Box b = boxes[s];
        // The checks cover the key corner, the pixel beside it, the far corner and one pixel
        // outside each side. Together they prove each box is exactly 89 x 20 pixels with the
        // target colour around it.
        EXPECT_EQ(colourAt(sheet, b.left, b.top), kWhite); // the key-coloured corner
        EXPECT_EQ(colourAt(sheet, b.left + 1, b.top), styleColours[s]);
        EXPECT_EQ(colourAt(sheet, b.left + 88, b.top + 19), styleColours[s]);
        EXPECT_EQ(colourAt(sheet, b.left - 1, b.top + 5), target);
        EXPECT_EQ(colourAt(sheet, b.left + 89, b.top + 5), target);
        EXPECT_EQ(colourAt(sheet, b.left + 5, b.top - 1), target);
        EXPECT_EQ(colourAt(sheet, b.left + 5, b.top + 20), target);
    }
    EXPECT_EQ(colourAt(sheet, 200, 40), target); // where a sixth style would be
}

// A picture number past the last one is a failure, while a missing file gives kExitNothing, as it
// does for info. Neither writes the PNG.
TEST_F(ThemeCommand, RenderReportsPicturesItCannotFind)
{
    const QString file = writeTheme(QStringLiteral("one.vqs"), {{QStringLiteral("a"), 1, 2, cellsBmp()}});
    const QString png = path(QStringLiteral("out.png"));
    struct Case {
        const char* name;
        QString file;
        QString picture;
        int status;
    };
    const Case cases[] {
        {"beyond the last picture", file, QStringLiteral("2"), kExitFailure},
        {"missing file", path(QStringLiteral("missing.vqs")), QStringLiteral("1"), kExitNothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome r = run({QStringLiteral("render"), c.file, QStringLiteral("--picture"), c.picture,
                               QStringLiteral("--size"), QStringLiteral("90,60"), QStringLiteral("-o"), png});
        EXPECT_EQ(r.status, c.status);
        EXPECT_FALSE(QFileInfo::exists(png));
    }
}

// Each picture is given as "vertical,horizontal:path", so "1,2:" sets MarginY 1 and MarginX 2.
TEST_F(ThemeCommand, PackWritesAThemeThatLoadsBack)
{
    const QString a = writeFile(QStringLiteral("a.bmp"), cellsBmp());
    const QString b = writeFile(QStringLiteral("b.bmp"), solidBmp(9, 5, gdi::RGB(20, 60, 220)));
    const QString out = path(QStringLiteral("packed.vqs"));
    const Outcome r = run({QStringLiteral("pack"), out, QStringLiteral("1,2:") + a, QStringLiteral("255,0:") + b});
    ASSERT_EQ(r.status, kExitOk) << r.err.toStdString();

    const QByteArray bytes = readFile(QStringLiteral("packed.vqs"));
    // The first 20 bytes of the packed file are compared byte for byte with fixed bytes.
    EXPECT_EQ(bytes.left(12), QByteArray("VQS1\x01\x00\x00\x00\x02\x00\x00\x00", 12));
    EXPECT_EQ(bytes.mid(12, 8), QByteArray("\x01\x00\x00\x00\x02\x00\x00\x00", 8));
    basGeneral::PictureList pictures;
    basGeneral::LoadThemeFile(out, pictures);
    // The list holds one entry more than the number of packed pictures; the numbered pictures
    // start at index 1, as do the margin arrays.
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(basGeneral::MarginY[1], 1);
    EXPECT_EQ(basGeneral::MarginX[1], 2);
    EXPECT_EQ(basGeneral::MarginY[2], 255);
    EXPECT_EQ(basGeneral::MarginX[2], 0);
    EXPECT_EQ(colourAt(pictures[1]->image(), 5, 3), cell(5, 3));
    EXPECT_EQ(colourAt(pictures[2]->image(), 8, 4), gdi::RGB(20, 60, 220));
    EXPECT_TRUE(m_services.messageBox.shown.empty());

    // One picture of 58 bytes makes 78 bytes; the file is padded to the 100 bytes a theme needs.
    const QString tiny = writeFile(QStringLiteral("tiny.bmp"), solidBmp(1, 1, gdi::RGB(20, 60, 220)));
    // Packing again overwrites the same output file.
    ASSERT_EQ(run({QStringLiteral("pack"), out, QStringLiteral("3,3:") + tiny}).status, kExitOk);
    EXPECT_EQ(readFile(QStringLiteral("packed.vqs")).size(), 100);
    basGeneral::LoadThemeFile(out, pictures);
    // Loading into the same list leaves 2 entries, so loading replaces what the list held before.
    EXPECT_EQ(pictures.size(), 2u);
}

// Each refused pack must exit with a failure, name the bad picture and its reason, leave the
// earlier out.vqs unchanged and leave no extra file behind.
TEST_F(ThemeCommand, PackRefusesWhatTheLoaderWouldNotReadBack)
{
    QByteArray inner = solidBmp(20, 4, gdi::RGB(200, 30, 30));
    inner[test::kBmpHeaderBytes + 30] = 'B';
    inner[test::kBmpHeaderBytes + 31] = 'M';
    // 14-byte file header, 12-byte core header, one 24-bit pixel: a valid bitmap of 30 bytes.
    const QByteArray core("BM\x1E\x00\x00\x00\x00\x00\x00\x00\x1A\x00\x00\x00"
                          "\x0C\x00\x00\x00\x01\x00\x01\x00\x01\x00\x18\x00"
                          "\x10\x20\x30\x00",
                          30);
    // Its last byte is 0x42 ('B'): before a vertical margin of 77 ('M') the pair would read "BM".
    const QByteArray endsInB = solidBmp(4, 1, gdi::RGB(0x42, 10, 10));
    // This confirms the assumption the "B before M" case rests on.
    ASSERT_TRUE(endsInB.endsWith('B'));
    const QString good = writeFile(QStringLiteral("good.bmp"), solidBmp(8, 8, gdi::RGB(9, 99, 199)));

    struct Case {
        const char* name;
        QByteArray bitmap;
        QString margins;
        QString reason;
        bool followedByM = false;
    };
    const Case cases[] {
        {"BM inside", inner, QStringLiteral("5,5"), QStringLiteral("\"BM\" at offset 84")},
        {"short", core, QStringLiteral("5,5"), QStringLiteral("shorter than 34 bytes")},
        {"not a bitmap", QByteArray(200, 'x'), QStringLiteral("5,5"), QStringLiteral("not a valid BMP")},
        {"cut short", solidBmp(20, 4, 0).left(200), QStringLiteral("5,5"), QStringLiteral("not a valid BMP")},
        {"vertical 0", solidBmp(8, 8, 0), QStringLiteral("0,5"),
         QStringLiteral("vertical margin 0 is outside 1 to 255")},
        {"vertical 256", solidBmp(8, 8, 0), QStringLiteral("256,5"), QStringLiteral("vertical margin 256")},
        {"horizontal 256", solidBmp(8, 8, 0), QStringLiteral("5,256"), QStringLiteral("horizontal margin 256")},
        {"horizontal -1", solidBmp(8, 8, 0), QStringLiteral("5,-1"), QStringLiteral("horizontal margin -1")},
        {"B before M", endsInB, QStringLiteral("5,5"), QStringLiteral("would read as \"BM\""), true},
    };
    const QByteArray previous("an earlier theme");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = writeFile(QStringLiteral("out.vqs"), previous);
        const QString picture = writeFile(QStringLiteral("picture.bmp"), c.bitmap);
        // A good picture goes first, so the picture under test is never the first one in the file.
        QStringList arguments {QStringLiteral("pack"), out, QStringLiteral("3,3:") + good,
                               c.margins + QLatin1Char(':') + picture};
        // A third picture with vertical margin 77 follows, so that the last byte before it meets
        // the margin byte.
        if (c.followedByM)
            arguments << QStringLiteral("77,3:") + good;
        const Outcome r = run(arguments);
        EXPECT_EQ(r.status, kExitFailure);
        EXPECT_TRUE(r.err.contains(QStringLiteral("picture.bmp"))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.reason)) << r.err.toStdString();
        EXPECT_EQ(readFile(QStringLiteral("out.vqs")), previous);
        // Three files are expected: out.vqs, picture.bmp and good.bmp.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 3); // no stray temporary file
    }

    // A picture that does not exist fails the pack, and no output file is created.
    const Outcome missing = run({QStringLiteral("pack"), path(QStringLiteral("new.vqs")),
                                 QStringLiteral("3,3:") + path(QStringLiteral("absent.bmp"))});
    EXPECT_EQ(missing.status, kExitFailure);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("absent.bmp")));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("new.vqs"))));
}

// The committed sample themes load whole: complete styles, keyed corners, margins that fit.
TEST(SampleThemes, LoadAsCompleteStylesWithKeyedCorners)
{
    // Each committed theme must hold at least 10 list entries, and all entries after the first
    // must come in styles of three. Each picture's corner must use one of the listed key colours.
    test::ScopedServices services;
    const QDir assets(test::sourceTree().filePath(QStringLiteral("assets/themes")));
    const QStringList files = assets.entryList({QStringLiteral("*.vqs")}, QDir::Files);
    ASSERT_GE(files.size(), 3);
    const std::vector<gdi::COLORREF> keys {0x00FF95FF, 0x00989898, 0x009E2294, 0x00C2B8B1,
                                           0x000000FF, 0x00000000, 0x00FFFFFF, 0x00FF00FF};
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        basGeneral::PictureList pictures;
        basGeneral::LoadThemeFile(assets.filePath(name), pictures);
        ASSERT_GE(pictures.size(), 10u);
        EXPECT_EQ((pictures.size() - 1) % 3, 0u);
        for (std::size_t k = 1; k < pictures.size(); ++k) {
            const QImage image = pictures[k]->image();
            const gdi::COLORREF corner = colourAt(image, 0, 0);
            EXPECT_NE(std::find(keys.begin(), keys.end(), corner), keys.end()) << k;
            // The inequalities below require 10 times a margin to stay under 4 times the picture's
            // size, so the two margins together take less than four fifths of it. For a 153-pixel
            // width, MarginX can be at most 61, since 610 < 612.
            EXPECT_GE(basGeneral::MarginY[k], 1);
            EXPECT_LT(2 * basGeneral::MarginX[k] * 5, 4 * image.width());
            EXPECT_LT(2 * basGeneral::MarginY[k] * 5, 4 * image.height());
        }
    }
    // Loading the committed themes must show no message box.
    EXPECT_TRUE(services.messageBox.shown.empty());

    // The main window's button is 153 x 33 pixels: Aqua's first style is drawn at that size.
    basGeneral::PictureList aqua;
    basGeneral::LoadThemeFile(assets.filePath(QStringLiteral("Aqua.vqs")), aqua);
    ASSERT_GE(aqua.size(), 4u);
    EXPECT_EQ(aqua[1]->pixelWidth(), 153);
    EXPECT_EQ(aqua[1]->pixelHeight(), 33);
}

} // namespace

namespace {

// Render, pack and the pictures they read: a device given as output is written into and stays a
// device, a folder is refused, and a picture to pack must be a regular file.
#if !defined(_WIN32) // Unix file kinds and calls
TEST_F(ThemeCommand, RenderWritesIntoADeviceNodeAndLeavesItOne)
{
    // mknod for a character device fails without root, so the test skips rather than fails.
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a device node needs root";
    const QString theme = writeTheme(QStringLiteral("good.vqs"), {{QStringLiteral("a.bmp"), 1, 1, cellsBmp()}});
    // A node with the numbers of the null device, made in the test's own folder.
    const QString node = path(QStringLiteral("node"));
    ASSERT_EQ(::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    // Render and pack both write into the node.
    for (const QStringList& arguments :
         {QStringList {QStringLiteral("render"), theme, QStringLiteral("-o"), node},
          QStringList {QStringLiteral("pack"), node,
                       QStringLiteral("1,1:") + writeFile(QStringLiteral("a.bmp"), cellsBmp())}}) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const Outcome r = run(arguments);
        EXPECT_EQ(r.status, kExitOk) << r.err.toStdString();
        struct stat status { };
        // After each write the node must still be a character device; a write through a temporary
        // file renamed into place would replace it with a regular file. lstat looks at the node
        // itself, not at what it may point to.
        ASSERT_EQ(::lstat(QFile::encodeName(node).constData(), &status), 0);
        EXPECT_TRUE(S_ISCHR(status.st_mode));
    }
}
#endif

#if !defined(_WIN32) // Unix file kinds and calls
// The output and picture paths here are all entries that are not regular files.
TEST_F(ThemeCommand, OutputsAndPicturesThatAreNotRegularFiles)
{
    const QString theme = writeTheme(QStringLiteral("good.vqs"), {{QStringLiteral("a.bmp"), 1, 1, cellsBmp()}});
    const QString fifo = path(QStringLiteral("pipe.bmp"));
    // The FIFO has no writer, which is the case the comment in the table below describes.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        const char* name;
        QStringList arguments;
        const char* fault;
    };
    const Case cases[] = {
        {"render into a folder",
         {QStringLiteral("render"), theme, QStringLiteral("-o"), m_dir.path()},
         "it is a folder"},
        {"pack into a folder",
         {QStringLiteral("pack"), m_dir.path(),
          QStringLiteral("1,1:") + writeFile(QStringLiteral("a.bmp"), cellsBmp())},
         "it is a folder"},
        // Without a writer a FIFO would block the read for ever, and /dev/zero would fill memory.
        {"pack a FIFO",
         {QStringLiteral("pack"), path(QStringLiteral("o.vqs")), QStringLiteral("4,4:") + fifo},
         "not a regular file"},
        {"pack /dev/zero",
         {QStringLiteral("pack"), path(QStringLiteral("o.vqs")), QStringLiteral("4,4:/dev/zero")},
         "not a regular file"},
    };
    // Each case must fail with a failure exit and name its fault on err.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome r = run(c.arguments);
        EXPECT_EQ(r.status, kExitFailure);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.fault))) << r.err.toStdString();
    }
    // The folder given as output must still be a folder, and the pack outputs must never be
    // created.
    EXPECT_TRUE(QFileInfo(m_dir.path()).isDir());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("o.vqs"))));
}
#endif

} // namespace
