/*
 * Renders a theme to PNG in one of two modes: one picture at a given size in twips, or a contact
 * sheet with one preview box per group of three pictures. parse fills RenderOptions and checks how
 * the options combine, and readThemeInput loads the file. render then picks the mode, and compose
 * draws through the skin composer onto a bitmap prefilled with the target colour. savePng encodes
 * and writes the result. Running out of memory while composing raises RuntimeError and exits 1. A
 * picture number beyond the file is reported and yields a null image, which also exits 1.
 */
#include "app/cli/CliCommand.h"
#include "app/cli/CommandLine.h"
#include "app/cli/ThemeCommand.h"
#include "app/cli/ThemeInput.h"

#include "platform/LoadBudget.h"
#include "platform/Numbers.h"
#include "platform/RuntimeError.h"
#include "platform/ScopeGuard.h"
#include "platform/controls/SystemColors.h"
#include "platform/files/OutputFile.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/ScopedBitmap.h"
#include "platform/gdi/ScopedMemoryDc.h"
#include "platform/services/Services.h"
#include "skin/BusyGate.h"
#include "skin/SkinComposer.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <optional>

namespace vt::cli {

// The parser and --help share these entries. -o is required by parse, not by the parser.
const CliOption kThemeRenderOptions[6] {
    {"picture", "N", "the picture to render, counted from 1"},
    {"size", "W,H", "its width and height in twips (15 to a pixel); goes with --picture"},
    {"smooth", nullptr, "stretch with interpolation, as a button resized at run time does"},
    {"back", "COLOR", "the back colour handed to the skin composer (default &H8000000F, button face)"},
    {"target", "COLOR", "the colour the picture is drawn onto (default &HFFFFFF, white)"},
    {"o", "OUT.png", "the PNG file to write"},
};

namespace {

// COLORREF is 0x00BBGGRR, so all three channels at full gives white.
constexpr gdi::COLORREF kWhite = 0x00FFFFFFu;
// The largest width or height, in pixels, that parse allows for a single picture.
constexpr std::int32_t kMaxPixels = 16384;

// The style page's preview boxes: 1335 x 300 twips, 50 twips apart, four to a row from 120, 120.
constexpr std::int32_t kBoxWidth = 1335;
constexpr std::int32_t kBoxHeight = 300;
constexpr std::int32_t kBoxGap = 50;
constexpr std::int32_t kSheetBorder = 120;
constexpr int kStylesPerRow = 4;

// Once parse succeeds, picture, width and height are either all set or all unset; unset means the
// contact sheet.
struct RenderOptions {
    QString file;
    QString output;
    std::optional<std::int32_t> picture;
    std::optional<std::int32_t> width;
    std::optional<std::int32_t> height;
    bool smooth = false;
    // back is handed to DrawSkin as given and may carry a high byte. parse requires target to be
    // plain RGB.
    gdi::COLORREF back = kButtonFace;
    gdi::COLORREF target = kWhite;
};

int usage(QTextStream& err, const QString& why)
{
    err << "vantrel theme render: " << why
        << "\nusage:\n"
           "  vantrel theme render FILE --picture N --size W,H [--smooth] [--back COLOR] [--target COLOR] -o OUT.png\n"
           "  vantrel theme render FILE [--back COLOR] [--target COLOR] -o SHEET.png\n"
           "  W and H are in twips (15 to a pixel); COLOR is a 0x00BBGGRR value in decimal, &H... or 0x..."
        << Qt::endl;
    return kExitUsage;
}

// A colour value: decimal (a negative value stands for its 32-bit two's complement), &H... (an
// optional trailing '&' allowed) or 0x..., up to 8 hex digits.
std::optional<gdi::COLORREF> parseColour(const QString& text)
{
    // Example: &HFF&, 0xff and 255 all give 0x000000FF. The &H form fills capture 1 and the 0x
    // form fills capture 2.
    static const QRegularExpression hex(QStringLiteral("^(?:&[Hh]([0-9A-Fa-f]{1,8})&?|0[xX]([0-9A-Fa-f]{1,8}))$"));
    static const QRegularExpression decimal(QStringLiteral("^-?[0-9]{1,10}$"));
    bool ok = false;
    if (const QRegularExpressionMatch m = hex.match(text); m.hasMatch()) {
        const QString digits = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        const std::uint32_t value = digits.toUInt(&ok, 16);
        return ok ? std::optional<gdi::COLORREF>(value) : std::nullopt;
    }
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    const qint64 value = text.toLongLong(&ok, 10);
    // Example: -1 becomes 0xFFFFFFFF, 4294967295 is kept and 4294967296 is refused. Ten digits can
    // exceed either bound, hence the range check.
    if (!ok || value < -2147483648LL || value > 0xFFFFFFFFLL)
        return std::nullopt;
    return static_cast<gdi::COLORREF>(static_cast<std::uint32_t>(value));
}

std::optional<std::int32_t> parseWhole(const QString& text)
{
    bool ok = false;
    // toInt refuses values outside int, so an oversized number is reported as not a whole number
    // rather than wrapped.
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<std::int32_t>(value) : std::nullopt;
}

std::int32_t pxOf(std::int32_t twips)
{
    // Uses the screen service's twips per pixel, per axis. compose passes the same values to
    // DrawSkin.
    return num::twipsToPixels(twips, services().screen().twipsPerPixelX());
}
std::int32_t pyOf(std::int32_t twips)
{
    return num::twipsToPixels(twips, services().screen().twipsPerPixelY());
}

// Every picture this command allocates is checked: no memory is an error, never an empty picture.
[[noreturn]] void outOfMemory(int width, int height)
{
    throw RuntimeError(RuntimeError::OutOfMemory,
                       QStringLiteral("Out of memory: no room for a picture of %1 x %2 pixels").arg(width).arg(height));
}

// Composes `picture` onto a px(width) x py(height) bitmap filled with `target` and returns the pixels.
QImage compose(const PicturePtr& picture, std::int32_t marginX, std::int32_t marginY, std::int32_t width,
               std::int32_t height, bool smooth, gdi::COLORREF back, gdi::COLORREF target)
{
    // QImage is null when it cannot allocate its pixels, so that case becomes an out-of-memory
    // error.
    QImage canvas(pxOf(width), pyOf(height), QImage::Format_RGB32);
    if (canvas.isNull())
        outOfMemory(pxOf(width), pyOf(height));
    canvas.fill(qRgb(gdi::GetRValue(target), gdi::GetGValue(target), gdi::GetBValue(target)));
    gdi::ScopedBitmap bitmap(gdi::CreateBitmapFromImage(canvas));
    if (!bitmap.get())
        outOfMemory(canvas.width(), canvas.height());
    canvas = QImage(); // the bitmap holds its own copy
    {
        // Like every caller of the composer, holds SubBusy for the drawing and clears it afterwards,
        // on every way out: the smooth stretch sets the flag and leaves it to its caller.
        basGeneral::SubBusy = -1;
        const ScopeGuard release([] { basGeneral::SubBusy = 0; });
        // The memory DC is declared after the guard, so it goes out of scope before the guard
        // clears SubBusy and before the bitmap's pixels are read below.
        gdi::ScopedMemoryDc dc;
        dc.select(bitmap.get());
        ScreenInfo& screen = services().screen();
        // smooth selects -1 and plain selects 0 for the composer's stretch argument. Sizes are
        // passed in twips, not pixels.
        basGeneral::DrawSkin(picture, dc.dc(), marginX, marginY, width, height, smooth ? -1 : 0, back,
                             {screen.twipsPerPixelX(), screen.twipsPerPixelY()});
    }
    // A missing or null image from the bitmap is treated as no memory, so an empty picture never
    // reaches the PNG.
    const QImage* drawn = gdi::bitmapImage(bitmap.get());
    QImage result = drawn ? drawn->copy() : QImage();
    if (result.isNull())
        outOfMemory(pxOf(width), pyOf(height));
    return result;
}

QImage contactSheet(const basGeneral::Theme& theme, const RenderOptions& options)
{
    const basGeneral::PictureList& pictures = theme.pictures;
    // One box per started group of three pictures after slot 0. Example: 7 pictures (size 8) give
    // (8 - 1 + 2) / 3 = 3 boxes. runThemeRender returns before this with fewer than 2 entries, so
    // there is always at least one box.
    const int styles = static_cast<int>((pictures.size() - 1 + 2) / 3);
    const int columns = std::min(styles, kStylesPerRow);
    const int rows = (styles + kStylesPerRow - 1) / kStylesPerRow;
    // Example: 6 boxes give 4 columns and 2 rows. The sheet is 2*120 + 4*1335 + 3*50 = 5730 twips
    // wide and 2*120 + 2*300 + 50 = 890 twips high.
    const std::int32_t sheetWidth = 2 * kSheetBorder + columns * kBoxWidth + (columns - 1) * kBoxGap;
    const std::int32_t sheetHeight = 2 * kSheetBorder + rows * kBoxHeight + (rows - 1) * kBoxGap;
    // The sheet and box positions use num::twipsToPixels without the screen's ratio, while compose
    // sizes each box through pxOf and pyOf.
    QImage sheet(num::twipsToPixels(sheetWidth), num::twipsToPixels(sheetHeight), QImage::Format_RGB32);
    if (sheet.isNull())
        outOfMemory(num::twipsToPixels(sheetWidth), num::twipsToPixels(sheetHeight));
    const gdi::COLORREF target = options.target;
    sheet.fill(qRgb(gdi::GetRValue(target), gdi::GetGValue(target), gdi::GetBValue(target)));
    QPainter painter(&sheet);
    for (int style = 0; style < styles; ++style) {
        // Each box draws the first picture of its group: 1, 4, 7 and so on.
        const std::size_t k = static_cast<std::size_t>(3 * style + 1);
        const std::int32_t left = kSheetBorder + (style % kStylesPerRow) * (kBoxWidth + kBoxGap);
        const std::int32_t top = kSheetBorder + (style / kStylesPerRow) * (kBoxHeight + kBoxGap);
        const MarginTwips margins = marginTwips(theme, k);
        const QImage box
            = compose(pictures[k], margins.x, margins.y, kBoxWidth, kBoxHeight, false, options.back, target);
        painter.drawImage(num::twipsToPixels(left), num::twipsToPixels(top), box);
    }
    return sheet;
}

bool savePng(const QImage& image, const QString& path, QTextStream& err)
{
    // Encodes into memory first, so an encoding failure returns before writeOutputFile is called.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        err << "vantrel theme render: cannot encode the picture as PNG" << Qt::endl;
        return false;
    }
    try {
        writeOutputFile(path, png);
    } catch (const RuntimeError& error) {
        err << "vantrel theme render: " << error.description() << Qt::endl;
        return false;
    }
    return true;
}

// Reads the options; returns an error text for the usage message, or empty text.
QString parse(const QStringList& arguments, RenderOptions& options)
{
    QCommandLineParser parser;
    if (const QString problem = parseArguments(parser, kThemeRenderOptions, arguments); !problem.isEmpty())
        return problem;
    const QStringList files = parser.positionalArguments();
    // More than one positional argument is refused. With none, file stays empty, and that is
    // reported after the options are checked.
    if (files.size() > 1)
        return QStringLiteral("more than one theme file given");
    options.file = files.value(0);
    options.output = parser.value(QStringLiteral("o"));
    options.smooth = parser.isSet(QStringLiteral("smooth"));
    if (parser.isSet(QStringLiteral("picture"))) {
        options.picture = parseWhole(parser.value(QStringLiteral("picture")));
        // Example: --picture 0 and --picture x both give this message. The upper bound is checked
        // against the file later, in render.
        if (!options.picture || *options.picture < 1)
            return QStringLiteral("--picture takes a picture number from 1");
    }
    if (parser.isSet(QStringLiteral("size"))) {
        const QStringList parts = parser.value(QStringLiteral("size")).split(QLatin1Char(','));
        // Anything other than exactly two comma-separated whole numbers leaves width or height
        // unset and is refused. Negative values pass here and fail the pixel check below.
        options.width = parts.size() == 2 ? parseWhole(parts[0]) : std::nullopt;
        options.height = parts.size() == 2 ? parseWhole(parts[1]) : std::nullopt;
        if (!options.width || !options.height)
            return QStringLiteral("--size takes W,H in twips");
    }
    for (const QString& name : {QStringLiteral("back"), QStringLiteral("target")}) {
        if (!parser.isSet(name))
            continue;
        const QString value = parser.value(name);
        const std::optional<gdi::COLORREF> colour = parseColour(value);
        if (!colour)
            return QStringLiteral("'%1' is not a colour").arg(value);
        // target's high byte must be zero; back may keep one.
        if (name == QLatin1String("target") && (*colour & 0xFF000000u) != 0)
            return QStringLiteral("--target takes a plain RGB colour 0x00BBGGRR");
        (name == QLatin1String("back") ? options.back : options.target) = *colour;
    }
    // Missing file and output are checked after the options, so an option error is reported first.
    if (options.file.isEmpty())
        return QStringLiteral("no theme file given");
    if (options.output.isEmpty())
        return QStringLiteral("no output file given (-o OUT.png)");
    if (options.picture.has_value() != options.width.has_value())
        return QStringLiteral("--picture and --size go together");
    if (options.width) {
        // Example: at 15 twips per pixel, --size 1335,300 gives 89 x 20 pixels, which fits.
        const auto fits = [](std::int32_t pixels) { return pixels >= 1 && pixels <= kMaxPixels; };
        if (!fits(pxOf(*options.width)) || !fits(pyOf(*options.height)))
            return QStringLiteral("--size must give 1 to %1 pixels each way").arg(kMaxPixels);
        // The area is also capped by LoadBudget's pixel limit, with the product taken in 64 bits.
        if (static_cast<std::int64_t>(pxOf(*options.width)) * pyOf(*options.height) > LoadBudget::kPixelLimit)
            return QStringLiteral("--size must give at most %1 pixels in all (%2 Mpx)")
                .arg(LoadBudget::kPixelLimit)
                .arg(LoadBudget::kPixelLimit / (1024 * 1024));
    }
    // --smooth is refused without a picture, since the contact sheet always composes without
    // interpolation.
    if (!options.width && options.smooth)
        return QStringLiteral("--smooth applies to one picture (--picture N --size W,H)");
    return {};
}

// The picture asked for, or the contact sheet; a null image after a message on `err`.
QImage render(const basGeneral::Theme& theme, const RenderOptions& options, QTextStream& err)
{
    const basGeneral::PictureList& pictures = theme.pictures;
    if (!options.picture)
        return contactSheet(theme, options);
    // k counts from 1 like the theme's slots, so slot 0 is never rendered, and the message gives
    // size - 1 as the number of pictures.
    const auto k = static_cast<std::size_t>(*options.picture);
    if (k >= pictures.size()) {
        err << "vantrel theme render: " << options.file << " holds " << pictures.size() - 1 << " pictures, not " << k
            << Qt::endl;
        return {};
    }
    const MarginTwips margins = marginTwips(theme, k);
    return compose(pictures[k], margins.x, margins.y, *options.width, *options.height, options.smooth, options.back,
                   options.target);
}

} // namespace

int runThemeRender(const QStringList& arguments, QTextStream& /*out*/, QTextStream& err)
{
    RenderOptions options;
    const QString problem = parse(arguments, options);
    if (!problem.isEmpty())
        return usage(err, problem);

    const basGeneral::Theme theme = readThemeInput(options.file, err);
    // readThemeInput has already printed the error.
    if (theme.error)
        return kExitFailure;
    // Fewer than two entries means nothing after slot 0, so the verb exits 3 and contactSheet
    // never sees an empty list.
    if (theme.pictures.size() < 2)
        return kExitNothing;

    QImage image;
    try {
        image = render(theme, options, err);
    } catch (const RuntimeError& error) {
        err << "vantrel theme render: " << error.description() << Qt::endl;
        return kExitFailure;
    }
    // A null image means render has already printed why.
    if (image.isNull())
        return kExitFailure;
    return savePng(image, options.output, err) ? kExitOk : kExitFailure;
}

} // namespace vt::cli
