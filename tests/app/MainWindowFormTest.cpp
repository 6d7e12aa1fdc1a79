#include "app/Screenshot.h"
#include "app/frmindex.h"
#include "button/ctlButton.h"
#include "platform/RuntimeError.h"
#include "platform/controls/SystemColors.h"
#include "platform/services/Services.h"
#include "support/ScopedDrives.h"
#include "support/ServiceDoubles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace vt {
namespace {

const ControlRecord& storedButton(const FormData& form)
{
    const ControlRecord* record = form.find(QStringLiteral("cmd_desbloquear"));
    if (!record)
        throw std::runtime_error("no cmd_desbloquear in the form file");
    return *record;
}

TEST(MainWindowForm, HoldsTheStoredSettingsOfTheUnlockButton)
{
    const FormData form = frmindex::storedForm();
    ASSERT_EQ(form.controls.size(), 1u);
    const ControlRecord& button = storedButton(form);
    EXPECT_EQ(button.type, QStringLiteral("ctlButton"));
    EXPECT_EQ(QRect(button.left, button.top, button.width, button.height), QRect(2640, 3360, 2295, 495));
    const PropertyBag& bag = button.properties;

    // Keys are stored in lower case; numbers keep the kinds the button writes them with.
    struct Number {
        const char* key;
        PropertyValue::Kind kind;
        std::int32_t value;
    };
    const Number numbers[] = {
        {"theme_file_no", PropertyValue::Kind::Int16, 19},
        {"theme_no", PropertyValue::Kind::Int16, 20},
        {"forecolor", PropertyValue::Kind::Int32, static_cast<std::int32_t>(kButtonText)},
        {"backcolor", PropertyValue::Kind::Int32, 0x00FFFFFF},
        {"enabled", PropertyValue::Kind::Int32, -1},
        {"toolbarmode", PropertyValue::Kind::Boolean, 0},
    };
    for (const Number& n : numbers) {
        SCOPED_TRACE(n.key);
        ASSERT_TRUE(bag.contains(QLatin1String(n.key)));
        const PropertyValue v = bag.ReadProperty(QLatin1String(n.key));
        EXPECT_EQ(v.kind(), n.kind);
        EXPECT_EQ(v.toInt32(), n.value);
    }
    for (const PropertyBag::Entry& entry : bag.entries())
        EXPECT_EQ(entry.key, entry.key.toLower());

    const QFont font = bag.ReadProperty(QStringLiteral("Font")).toFont();
    EXPECT_EQ(font.family(), QStringLiteral("Tahoma"));
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 8.25);
    EXPECT_FALSE(font.bold() || font.italic() || font.underline() || font.strikeOut());
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Caption")).toText(), QStringLiteral("Desbloquear"));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Skin_Cords")).toText(), QStringLiteral("2295,495,60,60,60,60,60,60"));
    for (const char* face : {"PicState1", "PicState2", "PicState3"}) {
        SCOPED_TRACE(face);
        const PicturePtr picture = bag.ReadProperty(QLatin1String(face)).toPicture();
        ASSERT_TRUE(picture && picture->handle() != 0);
        EXPECT_EQ(picture->pixelWidth(), 153);
        EXPECT_EQ(picture->pixelHeight(), 33);
        EXPECT_EQ(picture->width(), 4048); // HiMetric: 153 px at 96 dpi
        EXPECT_EQ(picture->height(), 873);
    }
    EXPECT_FALSE(bag.contains(QStringLiteral("BtnPicture")));
}

// A person must see the hover: the face lights up in blue. In the middle of the face the normal
// gradient is about half-way between 0xF2 and 0xD6 in red (about 228), the hover one between 0xD6
// and 0x9C (about 185); the rim of the hover face is the darker 0x2F76B5.
TEST(MainWindowForm, HoverFaceIsClearlyDifferentFromTheNormalOne)
{
    const FormData form = frmindex::storedForm();
    const PropertyBag& bag = storedButton(form).properties;
    const QImage normal = bag.ReadProperty(QStringLiteral("PicState1")).toPicture()->image();
    const QImage hover = bag.ReadProperty(QStringLiteral("PicState2")).toPicture()->image();
    const QRgb normalMiddle = normal.pixel(76, 16);
    const QRgb hoverMiddle = hover.pixel(76, 16);
    EXPECT_GE(qRed(normalMiddle) - qRed(hoverMiddle), 30);
    EXPECT_GE(qBlue(hoverMiddle), 0xE8); // still a light face: the caption stays readable
    // Over the whole face, the two differ by more than 12 levels per channel on average.
    long long difference = 0;
    for (int y = 0; y < normal.height(); ++y)
        for (int x = 0; x < normal.width(); ++x) {
            const QRgb a = normal.pixel(x, y);
            const QRgb b = hover.pixel(x, y);
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    EXPECT_GT(difference / (3LL * normal.width() * normal.height()), 12);
}

TEST(MainWindowForm, ButtonComesFromTheFormFileAndNoThemeIsRead)
{
    // Damaged theme files wait wherever a theme could be looked for: the current folder, the
    // application folder, its themes folder and the style page's stored theme folder. Reading any
    // of them would show the loader's error message.
    test::ScopedServices services;
    QTemporaryDir place;
    ASSERT_TRUE(place.isValid());
    ASSERT_TRUE(QDir(place.path()).mkpath(QStringLiteral("themes")));
    for (const QString& name : {QStringLiteral("Aqua.vqs"), QStringLiteral("themes/Aqua.vqs")}) {
        QFile damaged(QDir(place.path()).filePath(name));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(200, 'x'));
    }
    services.application.folder = place.path();
    vt::services().settings().save(QStringLiteral("Morvane"), QStringLiteral("Button Themes"), QStringLiteral("Path"),
                                   QDir(place.path()).filePath(QStringLiteral("themes")));
    const QString formerFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(place.path()));
    test::ScopedDrives drives(QStringLiteral("E=%1:2").arg(place.path()));

    frmindex window;
    QDir::setCurrent(formerFolder);
    EXPECT_TRUE(services.messageBox.shown.empty());

    const ctlButton& button = window.cmd_desbloquear();
    EXPECT_TRUE(button.PropertiesLoaded());
    EXPECT_EQ(button.Skin_Cords(), QStringLiteral("2295,495,60,60,60,60,60,60"));
    EXPECT_EQ(button.theme_file_no(), 19);
    EXPECT_EQ(button.theme_no(), 20);
    EXPECT_EQ(button.ForeColor(), kButtonText);
    EXPECT_EQ(button.BackColor(), 0x00FFFFFFu);
    EXPECT_TRUE(button.Enabled());
    EXPECT_FALSE(button.ToolbarMode());
    EXPECT_FALSE(button.HasPicture());
    EXPECT_EQ(button.Font().family(), QStringLiteral("Tahoma"));

    // The faces are the form file's pictures, pixel for pixel.
    const FormData form = frmindex::storedForm();
    const PropertyBag& bag = storedButton(form).properties;
    const PicturePtr shown[] = {button.PicState1(), button.PicState2(), button.PicState3()};
    const char* keys[] = {"picstate1", "picstate2", "picstate3"};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(keys[k]);
        ASSERT_TRUE(shown[k]);
        EXPECT_EQ(shown[k]->image(), bag.ReadProperty(QLatin1String(keys[k])).toPicture()->image());
    }
}

TEST(MainWindowForm, FormWithoutTheButtonBuildsNoWindow)
{
    test::ScopedServices services;
    FormData other;
    ControlRecord label;
    label.name = QStringLiteral("cmd_desbloquear");
    label.type = QStringLiteral("Label");
    other.controls.push_back(label);
    const qsizetype before = QApplication::allWidgets().size();
    for (const FormData& form : {FormData {}, other}) {
        try {
            frmindex window(form);
            ADD_FAILURE() << "a window was built";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.code(), 321);
            EXPECT_TRUE(e.description().contains(QStringLiteral("cmd_desbloquear")));
        }
    }
    EXPECT_EQ(QApplication::allWidgets().size(), before);
}

TEST(MainWindowScreenshot, ShowsBackgroundFlagsButtonListAndInstruction)
{
    test::ScopedServices services;
    QTemporaryDir drive;
    test::ScopedDrives drives(QStringLiteral("C=%1:3;E=%1:2").arg(drive.path()));
    frmindex window;
    const QImage shot = screenshotOf(window);
    ASSERT_EQ(shot.size(), QSize(501, 315));

    // The flags at their own size: Spain red, yellow, red at 440, 296; the United Kingdom's
    // red cross (columns 7 and 8, row 5) on its white border, and the blue field clear of the
    // diagonals, at 472, 296.
    struct Pixel {
        int x, y;
        QRgb colour;
    };
    const Pixel flags[] = {
        {440 + 10, 296 + 1, qRgb(0xAA, 0x15, 0x1B)}, {440 + 10, 296 + 5, qRgb(0xF1, 0xBF, 0x00)},
        {440 + 10, 296 + 9, qRgb(0xAA, 0x15, 0x1B)}, {472 + 7, 296 + 2, qRgb(0xC8, 0x10, 0x2E)},
        {472 + 8, 296 + 9, qRgb(0xC8, 0x10, 0x2E)},  {472 + 0, 296 + 5, qRgb(0xC8, 0x10, 0x2E)},
        {472 + 6, 296 + 0, qRgb(0xFF, 0xFF, 0xFF)},  {472 + 4, 296 + 0, qRgb(0x01, 0x21, 0x69)},
    };
    for (const Pixel& p : flags)
        EXPECT_EQ(shot.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;

    // The list frame is white where no entry is drawn, and the entries are blue.
    EXPECT_EQ(shot.pixel(223 + 50, 120 + 70), qRgb(255, 255, 255));
    const auto countIn = [&](const QRect& area, QRgb colour) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += shot.pixel(x, y) == colour;
        return n;
    };
    EXPECT_GT(countIn(QRect(223, 120, 53, 74), qRgb(51, 153, 204)), 20);
    // The instruction line in grey, and the button with its face and a caption in the button-text
    // colour.
    EXPECT_GT(countIn(QRect(8, 80, 489, 33), qRgb(128, 128, 128)), 50);
    const QImage face = window.cmd_desbloquear().PicState1()->image();
    EXPECT_EQ(shot.pixel(176 + 76, 224 + 1), face.pixel(76, 1));
    const QColor text = QApplication::palette().color(QPalette::Active, QPalette::ButtonText);
    EXPECT_GT(countIn(QRect(176, 224, 153, 33), text.rgb()), 10);
    // The background's title band is dark, its working area light.
    EXPECT_LT(qGray(shot.pixel(150, 20)), 80);
    EXPECT_GT(qGray(shot.pixel(60, 200)), 240);
}

} // namespace
} // namespace vt
