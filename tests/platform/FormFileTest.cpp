/*
 * Tests the form file reader and writer. A sample form, holding one button with a property of each
 * stored kind and one empty label, is written to disk, read back and compared field by field.
 * Hand-built or damaged JSON texts go to FormFile::parse, and each must throw a RuntimeError whose
 * code and description name the file and the fault. Further cases cover several things: length and
 * size limits, a pixel budget that control surfaces and pictures in one file draw from together,
 * English parse reasons under an installed Spanish Qt translation, and paths that cannot be read
 * or written, such as a missing file, a folder or a FIFO.
 */
#include "platform/controls/FormFile.h"
#include "platform/controls/DesktopSetup.h"
#include "platform/LoadBudget.h"
#include "platform/RuntimeError.h"
#include "platform/controls/SystemColors.h"
#include "support/BmpFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vt {
namespace {

using V = PropertyValue;

FormData sampleForm()
{
    // The pixel at (2, 1) differs from the fill, so the round trip shows that the image size and
    // the pixel placement both survive, not just one colour.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(QColor(10, 20, 30));
    image.setPixel(2, 1, qRgb(200, 100, 50));
    QFont font(QStringLiteral("Tahoma"));
    // A fractional point size and bold weight, which the read-back test compares exactly.
    font.setPointSizeF(8.25);
    font.setBold(true);

    ControlRecord button;
    button.name = QStringLiteral("cmd_desbloquear");
    button.type = QStringLiteral("ctlButton");
    button.left = 120;
    button.top = 2400;
    button.width = 2295;
    button.height = 495;
    // The button gets eight properties in this order. ReadsBackWhatItWrote expects eight entries
    // with "font" first, so adding or reordering entries here must be matched there.
    button.properties.WriteProperty(QStringLiteral("font"), V::font(font));
    button.properties.WriteProperty(QStringLiteral("theme_no"), V::int16(-3));
    button.properties.WriteProperty(QStringLiteral("forecolor"), V::int32(static_cast<std::int32_t>(kButtonFace)));
    button.properties.WriteProperty(QStringLiteral("toolbarmode"), V::boolean(false));
    button.properties.WriteProperty(QStringLiteral("skin_cords"),
                                    V::text(QStringLiteral("2295,495,60,60,60,60,60,60")));
    button.properties.WriteProperty(QStringLiteral("picstate1"), V::picture(Picture::fromImage(image)));
    // An empty picture must come back as a picture object whose handle is 0, not as a missing
    // value.
    button.properties.WriteProperty(QStringLiteral("picstate2"), V::picture(Picture::empty()));
    // A default PropertyValue is "nothing"; it must still be nothing after the round trip.
    button.properties.WriteProperty(QStringLiteral("none"), V());
    ControlRecord label;
    label.name = QStringLiteral("lbl_info");
    // The label keeps zero geometry and no properties; its bag must read back empty.
    label.type = QStringLiteral("Label");
    FormData form;
    form.controls = {button, label};
    return form;
}

TEST(FormFile, ReadsBackWhatItWrote)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("frmindex.json"));
    FormFile::write(path, sampleForm());
    const FormData back = FormFile::read(path);

    ASSERT_EQ(back.controls.size(), 2u);
    // The name was written in lower case and is looked up in upper case, so control lookup ignores
    // case; the property reads below use mixed-case keys the same way.
    const ControlRecord* button = back.find(QStringLiteral("CMD_DESBLOQUEAR"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->type, QStringLiteral("ctlButton"));
    EXPECT_EQ(button->left, 120);
    EXPECT_EQ(button->top, 2400);
    EXPECT_EQ(button->width, 2295);
    EXPECT_EQ(button->height, 495);
    const PropertyBag& bag = button->properties;
    // Entry order is kept from writing, so index 0 is the first key written.
    ASSERT_EQ(bag.entries().size(), 8u);
    EXPECT_EQ(bag.entries()[0].key, QStringLiteral("font"));
    const QFont font = bag.ReadProperty(QStringLiteral("Font")).toFont();
    EXPECT_EQ(font.family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(font.pointSizeF(), 8.25);
    EXPECT_TRUE(font.bold());
    // The Int16 kind must survive rather than come back as a wider integer.
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("theme_no")).kind(), V::Kind::Int16);
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("theme_no")).toInt16(), -3);
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Forecolor")).toInt32(), static_cast<std::int32_t>(kButtonFace));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("ToolbarMode")).kind(), V::Kind::Boolean);
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Skin_Cords")).toText(), QStringLiteral("2295,495,60,60,60,60,60,60"));
    const PicturePtr picture = bag.ReadProperty(QStringLiteral("PicState1")).toPicture();
    ASSERT_TRUE(picture && picture->handle());
    const QImage pixels = picture->image();
    EXPECT_EQ(pixels.size(), QSize(3, 2));
    EXPECT_EQ(pixels.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(pixels.pixel(2, 1), qRgb(200, 100, 50));
    const PicturePtr empty = bag.ReadProperty(QStringLiteral("PicState2")).toPicture();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->handle(), 0u);
    // The stored nothing is returned even though a default of int16 1 is offered, so the default
    // applies only to absent keys.
    EXPECT_TRUE(bag.ReadProperty(QStringLiteral("none"), V::int16(1)).isNothing());
    EXPECT_TRUE(back.find(QStringLiteral("lbl_info"))->properties.isEmpty());
}

// A property entry around one typed value, in a document that is otherwise sound.
QByteArray withProperty(const QByteArray& property)
{
    // A version 1 document with one 2295 x 495 ctlButton; the caller's text lands inside the
    // properties array, so a case can hold one or more entries.
    return R"({"format":"vantrel-form","version":1,"controls":[{"name":"cmd","type":"ctlButton",)"
           R"("left":0,"top":0,"width":2295,"height":495,"properties":[)"
        + property + "]}]}";
}

// The description is English throughout, even where Qt's own texts are translated.
TEST(FormFile, SaysWhyATextIsNoJsonInItsOwnWordsWhateverTheTranslation)
{
    QTranslator spanish;
    // The assertion makes a missing Spanish translation fail the test, rather than letting it pass
    // without anything translated.
    ASSERT_TRUE(spanish.load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                             DesktopSetup::qtTranslationsFolder()))
        << "Qt's Spanish translation is installed by scripts/setup.sh";
    ASSERT_TRUE(QCoreApplication::installTranslator(&spanish));
    // Each broken text is paired with the English reason and offset that the description must
    // contain; for example "[1, 2" is five bytes long and ends inside the number 2, at offset 5.
    const std::pair<const char*, const char*> cases[] = {
        {"x", "(a value is not valid at offset 1)"},
        {"{\"a\" 1}", "(a name is not followed by ':' at offset 6)"},
        {"[1, 2", "(it ends inside a number at offset 5)"},
    };
    for (const auto& [json, reason] : cases) {
        try {
            FormFile::parse(QByteArray(json), QStringLiteral("damaged.vfm"));
            // Reached only if parse returned instead of throwing.
            ADD_FAILURE() << json;
        } catch (const RuntimeError& error) {
            EXPECT_TRUE(error.description().contains(QString::fromLatin1(reason))) << error.description().toStdString();
        }
    }
    // The translator is removed before it goes out of scope, because QCoreApplication keeps only a
    // pointer to it.
    QCoreApplication::removeTranslator(&spanish);
}

TEST(FormFile, RefusesADamagedDocumentWithAMessageNamingFileAndFault)
{
    // Several cases edit this serialized text with replace. They depend on the writer's exact
    // spacing, such as "width": 2295; if a pattern is not found, the document stays sound and the
    // case fails with "read without error".
    const QByteArray sound = FormFile::serialize(sampleForm());
    const QByteArray notBmp = QByteArray("GIF89a not a bitmap at all").toBase64();
    struct Case {
        const char* name;
        QByteArray json;
        const char* fault; // a part of the description
    };
    // "Two controls of one name" clashes only when case is ignored ("CMD_desbloquear" against
    // "cmd_desbloquear"), as does the key pair "a" and "A". The value 40000 lies outside the int16
    // range of -32768 to 32767. The short BMP keeps only the first 60 bytes of a 4 x 4 bitmap.
    const Case cases[] = {
        {"cut short", sound.left(sound.size() / 2), "not valid JSON"},
        {"empty", QByteArray(), "not valid JSON"},
        {"an array", "[]", "no form object"},
        {"another format", R"({"format":"x","version":1,"controls":[]})", "not a form file"},
        {"a later version", R"({"format":"vantrel-form","version":2,"controls":[]})", "version"},
        {"a width as text", QByteArray(sound).replace("\"width\": 2295", "\"width\": \"2295\""), "\"width\""},
        {"a fractional position", QByteArray(sound).replace("\"left\": 120", "\"left\": 1.5"), "whole number"},
        {"a missing name", R"({"format":"vantrel-form","version":1,"controls":[{"type":"Label"}]})", "\"name\""},
        {"two controls of one name", QByteArray(sound).replace("lbl_info", "CMD_desbloquear"), "two controls"},
        {"int16 out of range", withProperty(R"({"key":"theme_no","type":"int16","value":40000})"), "theme_no"},
        {"a boolean as a number", withProperty(R"({"key":"ToolbarMode","type":"boolean","value":0})"), "ToolbarMode"},
        {"an unknown type", withProperty(R"({"key":"x","type":"currency","value":1})"), "currency"},
        {"a key stored twice",
         withProperty(R"({"key":"a","type":"text","value":""},{"key":"A","type":"text","value":""})"), "twice"},
        {"bad base64", withProperty(R"({"key":"PicState1","type":"picture","value":"Qk0*!!"})"), "base64"},
        {"a picture that is no BMP", withProperty(R"({"key":"PicState1","type":"picture","value":")" + notBmp + "\"}"),
         "not a usable bitmap"},
        {"a BMP cut short",
         withProperty(R"({"key":"PicState1","type":"picture","value":")"
                      + test::solidBmp(4, 4, 0xFF).left(60).toBase64() + "\"}"),
         "not a usable bitmap"},
        {"a font without size", withProperty(R"({"key":"Font","type":"font","value":{"family":"Tahoma"}})"),
         "\"size\""},
    };
    for (const Case& c : cases) {
        // Names the failing case in any message below.
        SCOPED_TRACE(c.name);
        try {
            FormFile::parse(c.json, QStringLiteral("frmindex.json"));
            ADD_FAILURE() << "read without error";
        } catch (const RuntimeError& e) {
            // Every damaged-document fault in this table shares the one InvalidFileFormat code;
            // only the description tells them apart.
            EXPECT_EQ(e.code(), RuntimeError::InvalidFileFormat);
            EXPECT_TRUE(e.description().contains(QStringLiteral("frmindex.json"))) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QString::fromLatin1(c.fault))) << e.description().toStdString();
        }
    }
}

TEST(FormFile, ReportsFilesItCannotReadOrWrite)
{
    QTemporaryDir dir;
    // A path that does not exist throws rather than giving an empty form.
    EXPECT_THROW(FormFile::read(dir.filePath(QStringLiteral("absent.json"))), RuntimeError);

    const QString path = dir.filePath(QStringLiteral("form.json"));
    FormFile::write(path, sampleForm());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes are kept to show that the failed write below leaves other files untouched.
    const QByteArray before = file.readAll();
    file.close();
    // A folder in place of the file cannot be written: the error names it, other files stay.
    const QString folder = dir.filePath(QStringLiteral("sub"));
    ASSERT_TRUE(QDir().mkdir(folder));
    try {
        // The target path is an existing directory, so the write must fail and name it.
        FormFile::write(folder, FormData {});
        ADD_FAILURE() << "wrote onto a folder";
    } catch (const RuntimeError& e) {
        EXPECT_TRUE(e.description().contains(folder));
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

} // namespace
} // namespace vt

namespace vt {
namespace {

// One control in a document that is otherwise sound.
QByteArray withControl(const QByteArray& name, const QByteArray& geometry, const QByteArray& properties = {},
                       const QByteArray& type = "Label")
{
    // Geometry is passed as raw JSON text, so cases can put values of any size or type into it.
    return R"({"format":"vantrel-form","version":1,"controls":[{"name":")" + name + R"(","type":")" + type + R"(",)"
        + geometry + R"(,"properties":[)" + properties + "]}]}";
}

QByteArray pictureProperty(const char* key, int side)
{
    // A solid square BMP of side x side pixels, base64-encoded as the picture value.
    return R"({"key":")" + QByteArray(key) + R"(","type":"picture","value":")"
        + test::solidBmp(side, side, 0x00204060).toBase64() + "\"}";
}

TEST(FormFile, RefusesHostileSizesNamesAndTextsNamingTheLimit)
{
    const QByteArray small = R"("left":0,"top":0,"width":300,"height":300)";
    // One character over each limit, so the refusals below sit exactly at the boundary.
    const QByteArray longName(FormFile::kMaxNameLength + 1, 'n');
    const QByteArray longCaption(FormFile::kMaxTextLength + 1, 'c');
    struct Case {
        const char* name;
        QByteArray json;
        int code;
        QStringList parts; // each a part of the description
    };
    // Positions and sizes above 245760 twips are format errors. A button of exactly 245760 twips
    // is valid as a size, but at 15 twips per pixel its surface is 16384 x 16384 = 268435456
    // pixels. That is far more than the 67108864 the description names, so it fails with
    // OutOfMemory instead. The million-character name and ten-million-character caption check that
    // huge inputs are refused with the same message as those just over the limit.
    const Case cases[] = {
        {"a label 15,000,000 twips square",
         withControl("lbl", R"("left":0,"top":0,"width":15000000,"height":15000000)"),
         RuntimeError::InvalidFileFormat,
         {QStringLiteral("\"width\" of control \"lbl\""), QStringLiteral("245760")}},
        {"a far position",
         withControl("lbl", R"("left":2147483647,"top":0,"width":300,"height":300)"),
         RuntimeError::InvalidFileFormat,
         {QStringLiteral("\"left\""), QStringLiteral("245760")}},
        {"a button 16384 pixels square",
         withControl("big", R"("left":0,"top":0,"width":245760,"height":245760)", {}, "ctlButton"),
         RuntimeError::OutOfMemory,
         {QStringLiteral("control \"big\""), QStringLiteral("16384 x 16384"), QStringLiteral("67108864")}},
        {"a name of 256 characters",
         withControl(longName, small),
         RuntimeError::InvalidFileFormat,
         {QStringLiteral("\"name\""), QStringLiteral("255 characters")}},
        {"a name of a million characters",
         withControl(QByteArray(1 << 20, 'm'), small),
         RuntimeError::InvalidFileFormat,
         {QStringLiteral("\"name\""), QStringLiteral("255 characters")}},
        {"a caption over 64 Ki characters",
         withControl("lbl", small, R"({"key":"Caption","type":"text","value":")" + longCaption + "\"}"),
         RuntimeError::InvalidFileFormat,
         {QStringLiteral("property \"Caption\" of control \"lbl\""), QStringLiteral("65536")}},
        {"a caption of ten million characters",
         withControl("lbl", small, R"({"key":"Caption","type":"text","value":")" + QByteArray(10'000'000, 'c') + "\"}"),
         RuntimeError::InvalidFileFormat,
         {QStringLiteral("\"Caption\""), QStringLiteral("65536")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            FormFile::parse(c.json, QStringLiteral("hostile.vfm"));
            ADD_FAILURE() << "read without error";
        } catch (const RuntimeError& e) {
            // Each case states its own expected code, since the size cases split between format
            // and memory errors.
            EXPECT_EQ(e.code(), c.code);
            EXPECT_TRUE(e.description().contains(QStringLiteral("hostile.vfm"))) << e.description().toStdString();
            for (const QString& part : c.parts)
                EXPECT_TRUE(e.description().contains(part)) << e.description().toStdString();
        }
    }

    // The limits themselves are taken.
    const QByteArray edge = withControl(
        QByteArray(FormFile::kMaxNameLength, 'n'), R"("left":-245760,"top":245760,"width":245760,"height":15)",
        R"({"key":"Caption","type":"text","value":")" + QByteArray(FormFile::kMaxTextLength, 'c') + "\"}");
    // Every value sits exactly on its limit: a name of kMaxNameLength characters, left -245760,
    // top and width 245760, a height of 15 twips (one pixel) and a caption of kMaxTextLength
    // characters. The label's large width costs no pixels, so no budget error arises.
    const FormData form = FormFile::parse(edge, QStringLiteral("edge.vfm"));
    ASSERT_EQ(form.controls.size(), 1u);
    EXPECT_EQ(form.controls[0].width, 245760);
    EXPECT_EQ(form.controls[0].left, -245760);
}

TEST(FormFile, PicturesAndControlsShareOneBudgetPerFile)
{
    // Two buttons of 10 x 10 pixels (150 twips) and pictures of 20 x 20 pixels: 200 + 400 + 400
    // pixels fill a budget of 1000 exactly; one more pixel of picture is too many. A label holds no
    // pixels of its own, so even one of the largest size costs nothing.
    constexpr std::int64_t budget = 1000;
    // The label comes first at the largest size and costs nothing; the budget is then filled by
    // buttons a and b and their pictures.
    const QByteArray twoControls
        = R"({"format":"vantrel-form","version":1,"controls":[)"
          R"({"name":"l","type":"Label","left":0,"top":0,"width":245760,"height":245760,"properties":[]},)"
          R"({"name":"a","type":"ctlButton","left":0,"top":0,"width":150,"height":150,"properties":[)"
        + pictureProperty("PicState1", 20)
        + R"(]},)"
          R"({"name":"b","type":"ctlButton","left":0,"top":0,"width":150,"height":150,"properties":[)"
        + pictureProperty("PicState1", 20) + "]}]}";
    // The third argument replaces the default pixel budget for this one parse.
    EXPECT_EQ(FormFile::parse(twoControls, QStringLiteral("fits.vfm"), budget).controls.size(), 3u);

    // Only the text at the very end of the document, button b's picture, grows to 21 x 21 = 441
    // pixels, making 200 + 400 + 441 = 1041 > 1000. The error must name b's PicState1, the item
    // that pushes the total over.
    const QByteArray over
        = QByteArray(twoControls)
              .replace(pictureProperty("PicState1", 20) + "]}]}", pictureProperty("PicState1", 21) + "]}]}");
    try {
        FormFile::parse(over, QStringLiteral("over.vfm"), budget);
        ADD_FAILURE() << "read without error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code(), RuntimeError::OutOfMemory);
        for (const char* part : {"property \"PicState1\" of control \"b\"", "over.vfm", "21 x 21", "1000 pixels"})
            EXPECT_TRUE(e.description().contains(QLatin1String(part))) << e.description().toStdString();
    }
}

#if !defined(_WIN32) // Unix file kinds and calls
TEST(FormFile, ReadsOnlyRegularFilesAndWritesIntoWhatIsNotOne)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("form.vfm"));
    // POSIX mkfifo makes a named pipe with no writer, which an ordinary open for reading would
    // wait on.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    try {
        FormFile::read(fifo);
        ADD_FAILURE() << "read a FIFO";
    } catch (const RuntimeError& e) {
        // The refusal names the file kind rather than a read failure.
        EXPECT_TRUE(e.description().contains(QStringLiteral("not a regular file"))) << e.description().toStdString();
    }
    // Writing onto the temporary directory's own path must throw, and the check after it shows
    // that the directory was neither removed nor replaced.
    EXPECT_THROW(FormFile::write(dir.path(), sampleForm()), RuntimeError);
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());
}
#endif

} // namespace
} // namespace vt
