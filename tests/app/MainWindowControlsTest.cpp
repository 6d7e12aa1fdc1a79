// The controls the main window is made of: form, picture box, list box, image and mouse pointer.
#include "platform/controls/Form.h"
#include "platform/controls/ImageControl.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/MousePointer.h"
#include "platform/controls/PictureBox.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>

#include <gtest/gtest.h>

namespace vt {
namespace {

// On press the button is reported as held; on release none is held, as after a real release. The
// point is also mapped to global coordinates.
void sendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

TEST(ListBox, KeepsEntriesInOrderAndAnswersTheSelectedText)
{
    ListBox list;
    for (const char* entry : {"C:\\", "E:\\", "D:\\"})
        list.AddItem(QLatin1String(entry));
    ASSERT_EQ(list.ListCount(), 3);
    EXPECT_EQ(list.List(2), QStringLiteral("D:\\"));
    // Indexes past the end and below zero answer an empty string rather than failing.
    EXPECT_EQ(list.List(3), QString());
    EXPECT_EQ(list.List(-1), QString());

    struct Case {
        int select;
        int index;
        const char* text;
    };
    // Selecting an index outside 0 to 2, such as 3 or -5, leaves no selection: the index is -1 and
    // the text is empty.
    const Case cases[] = {{-1, -1, ""}, {1, 1, "E:\\"}, {0, 0, "C:\\"}, {3, -1, ""}, {2, 2, "D:\\"}, {-5, -1, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.select);
        list.setListIndex(c.select);
        EXPECT_EQ(list.ListIndex(), c.index);
        EXPECT_EQ(list.Text(), QLatin1String(c.text));
    }
    // A selection is made first so that the check shows Clear also resets the index.
    list.setListIndex(1);
    list.Clear();
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.Text(), QString());
}

TEST(ListBox, DrawsItsEntriesInTheForeColourOnTheBackColour)
{
    ListBox list;
    list.Move(0, 0, 1500, 600);
    QFont font = list.Font();
    font.setPixelSize(20);
    font.setBold(true);
    list.setFont(font);
    list.AddItem(QStringLiteral("MMMM"));
    list.setForeColor(0x00CC9933u); // red 0x33, green 0x99, blue 0xCC
    list.setBackColor(0x0000FFFFu); // yellow
    list.doItemsLayout();           // a hidden list lays out its entries only when asked
    const QImage shown = list.viewport()->grab().toImage();
    // Only exact fore-colour pixels are counted; smoothed text edges don't match, and bold
    // 20-pixel text still gives more than 20.
    int text = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            text += shown.pixel(x, y) == qRgb(0x33, 0x99, 0xCC);
    EXPECT_GT(text, 20);
    // A pixel near the bottom-right corner, away from the text, must show the back colour.
    EXPECT_EQ(shown.pixel(shown.width() - 2, shown.height() - 2), qRgb(0xFF, 0xFF, 0x00));
}

TEST(ImageControl, ShowsItsPictureAtItsOwnSizeOrStretched)
{
    QImage red(2, 2, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    QWidget ground;
    ground.resize(20, 20);
    ground.setAutoFillBackground(true);
    QPalette green;
    green.setColor(QPalette::Window, QColor(0, 255, 0));
    ground.setPalette(green);
    ImageControl image(&ground);
    image.Move(0, 0, 90, 60); // 6 x 4 pixels
    image.setPicture(Picture::fromImage(red));

    QImage shown = ground.grab().toImage();
    // At its own size the 2 x 2 picture covers only pixels 0 and 1 of each row, so (2, 1) already
    // shows the ground.
    EXPECT_EQ(shown.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(2, 1), qRgb(0, 255, 0)); // beyond the picture, the ground shows
    EXPECT_EQ(shown.pixel(5, 3), qRgb(0, 255, 0));
    image.setStretch(true);
    shown = ground.grab().toImage();
    // Stretched over the 6 x 4 control, the last pixel (5, 3) is red, while (6, 4) lies outside
    // the control.
    EXPECT_EQ(shown.pixel(5, 3), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(6, 4), qRgb(0, 255, 0));
    image.setPicture(nullptr);
    shown = ground.grab().toImage();
    // With no picture, the control lets the ground show through.
    EXPECT_EQ(shown.pixel(1, 1), qRgb(0, 255, 0));
}

TEST(ImageControl, ClicksOnALeftPressAndReleaseInsideOnly)
{
    struct Case {
        const char* name;
        Qt::MouseButton button;
        QPoint release;
        int clicks;
    };
    const Case cases[] = {{"left inside", Qt::LeftButton, QPoint(5, 5), 1},
                          {"left released outside", Qt::LeftButton, QPoint(40, 5), 0},
                          {"right inside", Qt::RightButton, QPoint(5, 5), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh control for each case, so clicks cannot carry over between cases.
        ImageControl image;
        // 240 by 165 twips is 16 x 11 pixels, so a release at x 40 falls outside.
        image.Move(0, 0, 240, 165);
        int clicks = 0;
        QObject::connect(&image, &ImageControl::Click, [&] { ++clicks; });
        sendMouse(image, QEvent::MouseButtonPress, QPoint(5, 5), c.button);
        sendMouse(image, QEvent::MouseButtonRelease, c.release, c.button);
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST(MousePointer, CustomShowsTheMouseIconAndDefaultShowsTheContainers)
{
    QPixmap icon(32, 32);
    icon.fill(Qt::white);
    QWidget container;
    ImageControl& image = *new ImageControl(&container); // owned by the container
    image.setMouseIcon(QCursor(icon, 11, 2));
    // Setting the icon alone does not change the pointer; only the custom pointer setting applies
    // it.
    EXPECT_FALSE(image.testAttribute(Qt::WA_SetCursor)); // still the default pointer
    image.setMousePointer(vbCustom);
    ASSERT_TRUE(image.testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(image.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(image.cursor().hotSpot(), QPoint(11, 2));
    image.setMousePointer(vbIbeam);
    EXPECT_EQ(image.cursor().shape(), Qt::IBeamCursor);
    // Back to the default, the control clears its own cursor, so the container's cursor shows.
    image.setMousePointer(vbDefault);
    EXPECT_FALSE(image.testAttribute(Qt::WA_SetCursor));
}

TEST(PictureBox, FillsWithItsBackColourAndDrawsABorderOnlyWhenAsked)
{
    PictureBox box;
    box.Move(0, 0, 150, 150); // 10 x 10 pixels
    box.setBackColor(0x00FFFFFFu);
    box.setBorderStyle(PictureBox::BorderNone);
    const QImage plain = box.grab().toImage();
    for (const QPoint p : {QPoint(0, 0), QPoint(9, 9), QPoint(5, 0), QPoint(0, 5)})
        EXPECT_EQ(plain.pixel(p), qRgb(255, 255, 255)) << p.x() << "," << p.y();
    box.setBorderStyle(PictureBox::BorderFixedSingle);
    const QImage framed = box.grab().toImage();
    // The border changes the corner pixel, while the interior keeps the back colour.
    EXPECT_NE(framed.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(framed.pixel(5, 5), qRgb(255, 255, 255));
}

TEST(PictureBox, CutsOffChildrenAtItsEdges)
{
    // A child placed 1 pixel above and left of the box and larger than it covers the box, and only
    // the part inside shows.
    QWidget ground;
    ground.resize(30, 30);
    PictureBox box(&ground);
    // At 15 twips per pixel, 150 twips is 10 pixels.
    box.Move(150, 150, 150, 150); // at 10, 10, size 10 x 10
    box.setBorderStyle(PictureBox::BorderNone);
    box.setBackColor(0x00FFFFFFu);
    PictureBox child(&box);
    child.Move(-15, -15, 195, 195); // at -1, -1, size 13 x 13
    child.setBorderStyle(PictureBox::BorderNone);
    // Colours are stored as 0x00BBGGRR, so 0x000000FF is pure red, as the checks below expect.
    child.setBackColor(0x000000FFu);
    ground.setAutoFillBackground(true);
    QPalette black;
    black.setColor(QPalette::Window, Qt::black);
    ground.setPalette(black);
    const QImage shown = ground.grab().toImage();
    // The box covers pixels 10 to 19; the red child fills all of it, and the black ground shows on
    // either side at 9 and 20.
    EXPECT_EQ(shown.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(19, 19), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(9, 9), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(20, 20), qRgb(0, 0, 0));
}

TEST(Form, HasAFixedClientAreaInTwipsAndAMinimiseButtonOnly)
{
    Form form;
    form.setClientSize(7515, 4725);
    form.setMaxButton(false);
    EXPECT_EQ(form.ScaleWidth(), 7515);
    EXPECT_EQ(form.ScaleHeight(), 4725);
    // Equal minimum, maximum and current sizes keep the client area fixed: 7515 / 15 = 501 and
    // 4725 / 15 = 315.
    EXPECT_EQ(form.size(), QSize(501, 315));
    EXPECT_EQ(form.minimumSize(), QSize(501, 315));
    EXPECT_EQ(form.maximumSize(), QSize(501, 315));
    EXPECT_TRUE(form.isWindow());
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

TEST(Form, CentresOnTheScreenForTheCentredStartPositions)
{
    Form form;
    form.setClientSize(7515, 4725); // 501 x 315 pixels
    struct Case {
        int position;
        QRect area;
        QPoint topLeft; // (area - size) / 2, rounded down, from the area's corner
        bool placed;
    };
    // Worked example: (1024 - 501) / 2 = 261.5, giving 261; (768 - 315) / 2 = 226.5, giving 226;
    // on the offset area, 389 and 334 are added to the corner at 1920, 40.
    const Case cases[] = {
        {Form::StartCenterOwner, QRect(0, 0, 1024, 768), QPoint(261, 226), true},
        {Form::StartCenterScreen, QRect(0, 0, 1024, 768), QPoint(261, 226), true},
        {Form::StartCenterOwner, QRect(1920, 40, 1280, 984), QPoint(1920 + 389, 40 + 334), true},
        {Form::StartManual, QRect(0, 0, 1024, 768), QPoint(), false},
        {Form::StartWindowsDefault, QRect(0, 0, 1024, 768), QPoint(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        form.setStartUpPosition(c.position);
        const QRect placed = form.startGeometry(c.area);
        // A null rectangle means the form leaves placement alone, as the manual and default
        // positions do.
        EXPECT_EQ(!placed.isNull(), c.placed);
        if (c.placed) {
            EXPECT_EQ(placed.topLeft(), c.topLeft);
            EXPECT_EQ(placed.size(), QSize(501, 315));
        }
    }
}

TEST(Form, StretchesItsBackgroundPictureOverTheClientArea)
{
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 0, 255));
    Form form;
    form.setClientSize(300, 150); // 20 x 10 pixels
    form.setPicture(Picture::fromImage(picture));
    const QImage shown = form.grab().toImage();
    // The 2-pixel-wide picture stretched to 20 x 10 gives red in columns 0 to 9 and blue in 10 to
    // 19, on every row.
    EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(2, 9), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(19, 0), qRgb(0, 0, 255));
    EXPECT_EQ(shown.pixel(17, 9), qRgb(0, 0, 255));
}

} // namespace
} // namespace vt
