// The preview grid: its layout and scroll range, the previews, hover and press, and applying a
// style to the selected controls.
#include "RecordingTarget.h"
#include "ThemeFixture.h"

#include "button/ctlButton.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/FileListBox.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/ScrollBar.h"
#include "platform/gdi/Gdi.h"
#include "stylepage/shtStyles.h"
#include "support/ServiceDoubles.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace vt::test {
namespace {

// The colour at the middle of a picture, 0x00BBGGRR.
gdi::COLORREF middlePixel(const PicturePtr& picture)
{
    // QImage::pixel gives 0xAARRGGBB, so the channels are reassembled with red in the low byte.
    // Picture 1 (red 21, green 199, blue 120) reads back as 0x0078C715, the same value
    // themeColour(1) returns.
    const QImage image = picture->image();
    const QRgb rgb = image.pixel(image.width() / 2, image.height() / 2);
    return static_cast<gdi::COLORREF>(qRed(rgb)) | (static_cast<gdi::COLORREF>(qGreen(rgb)) << 8)
        | (static_cast<gdi::COLORREF>(qBlue(rgb)) << 16);
}

// Whether `upper` lies in front of `lower` among their siblings.
bool inFront(const QWidget& upper, const QWidget& lower)
{
    // Qt paints later children over earlier ones, and raising a widget moves it to the end of its
    // parent's list. So a higher index means in front. Both widgets must share a parent; a
    // non-sibling gives index -1.
    const QObjectList& siblings = upper.parent()->children();
    return siblings.indexOf(const_cast<QWidget*>(&upper)) > siblings.indexOf(const_cast<QWidget*>(&lower));
}

class StyleGrid : public ::testing::Test {
protected:
    // Each test gets a fresh application folder, which the service doubles report to the page.
    StyleGrid() { fakes.application.folder = appDir.path(); }

    // Loads a theme of `count` pictures through the file list, as a user's pick does.
    void load(shtStyles& page, int count)
    {
        // The name carries the count, for example 99 gives "g99.vqs". A second load with another
        // count therefore writes and picks a new list entry rather than the one already chosen.
        const QString name = QStringLiteral("g%1.vqs").arg(count);
        writeTheme(folder.path() + QLatin1Char('/') + name, count);
        // Setting the path refreshes the list. Selecting the matching entry is what makes the page
        // read the theme. The size check expects count + 1 slots, so picture i is found at index
        // i.
        page.File1().setPath(folder.path());
        for (int i = 0; i < page.File1().ListCount(); ++i)
            if (page.File1().List(i) == name)
                page.File1().setListIndex(i);
        ASSERT_EQ(page.ThemePictures().size(), static_cast<std::size_t>(count + 1));
    }

    void sendMouse(QWidget& widget, QEvent::Type type, Qt::MouseButton button)
    {
        // Events go straight to the widget at local point (5, 5). A move carries no held button; a
        // press or release holds the one it names.
        const QPointF at(5, 5);
        QMouseEvent event(type, at, widget.mapToGlobal(at), button, type == QEvent::MouseMove ? Qt::NoButton : button,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &event);
    }

    // The service doubles stay installed for the fixture's life.
    ScopedServices fakes;
    QTemporaryDir appDir;
    // Holds the theme files the tests write. QTemporaryDir removes it, with its files, when the
    // fixture ends.
    QTemporaryDir folder;
};

// Where a style's three boxes are expected in twips. The tag is the number of the style's first
// picture, 3 * style + 1.
struct BoxPlace {
    int style;
    std::int32_t left;
    std::int32_t top;
    const char* tag;
};

TEST_F(StyleGrid, OneStyleSitsAtTheTemplatePlaceWithoutScrolling)
{
    shtStyles page;
    load(page, 3);
    // Three pictures make one style, so every array holds only index 0. The content fits the
    // window, leaving no scroll range.
    EXPECT_EQ(page.State1().UBound(), 0);
    for (ControlArray* boxes : {&page.State1(), &page.State2(), &page.State3()}) {
        EXPECT_EQ((*boxes)(0).Left(), 120);
        EXPECT_EQ((*boxes)(0).Top(), 120);
        EXPECT_FALSE((*boxes)(0).isHidden());
    }
    EXPECT_EQ(page.State1()(0).Tag(), QStringLiteral("1"));
    EXPECT_EQ(page.VScroll1().Max(), 0);
    EXPECT_EQ(page.Picture2().Height(), page.Picture3().Height());
    EXPECT_EQ(page.PreviewWidth(), 1335);
    EXPECT_EQ(page.PreviewHeight(), 300);
}

TEST_F(StyleGrid, FiveStylesFillTheFirstRowAndStartTheSecond)
{
    // Columns step by 1385 (width 1335 plus a gap of 50), so 120 + 1385 = 1505. Rows step by 350
    // (height 300 plus 50). Four styles fill a row, so style 4 wraps to x 120, y 470.
    const BoxPlace places[]
        = {{0, 120, 120, "1"}, {1, 1505, 120, "4"}, {2, 2890, 120, "7"}, {3, 4275, 120, "10"}, {4, 120, 470, "13"}};
    shtStyles page;
    load(page, 15);
    ASSERT_EQ(page.State1().UBound(), 4);
    for (const BoxPlace& place : places) {
        SCOPED_TRACE(place.style);
        EXPECT_EQ(page.State1()(place.style).Tag(), QString::fromLatin1(place.tag));
        for (ControlArray* boxes : {&page.State1(), &page.State2(), &page.State3()}) {
            const PictureBox& box = (*boxes)(place.style);
            EXPECT_EQ(box.Left(), place.left);
            EXPECT_EQ(box.Top(), place.top);
            EXPECT_EQ(box.Width(), 1335);
            EXPECT_EQ(box.Height(), 300);
            EXPECT_FALSE(box.isHidden());
        }
    }
}

TEST_F(StyleGrid, EveryStyleShowsItsNormalPictureInFront)
{
    shtStyles page;
    load(page, 15);
    // 15 pictures give styles 0 to 4. Style k shows picture 3k+1 normally, 3k+2 on hover and 3k+3
    // when pressed.
    for (int k = 0; k <= 4; ++k) {
        SCOPED_TRACE(k);
        const PictureBox& normal = page.State1()(k);
        // Each box holds its picture composed at 1335 x 300 twips: 89 x 20 pixels of its colour.
        ASSERT_TRUE(normal.Picture());
        // 15 twips per pixel: 1335 / 15 = 89 and 300 / 15 = 20.
        EXPECT_EQ(normal.Picture()->pixelWidth(), 89);
        EXPECT_EQ(normal.Picture()->pixelHeight(), 20);
        EXPECT_EQ(middlePixel(normal.Picture()), themeColour(3 * k + 1));
        EXPECT_EQ(middlePixel(page.State2()(k).Picture()), themeColour(3 * k + 2));
        EXPECT_EQ(middlePixel(page.State3()(k).Picture()), themeColour(3 * k + 3));
        EXPECT_TRUE(inFront(normal, page.State2()(k)));
        EXPECT_TRUE(inFront(normal, page.State3()(k)));
    }
}

// Nine rows: the last row's bottom is 120 + 8 * 350 + 300 = 3220, the content 3370 high and the
// maximum 3370 + 50 - 3135 = 285.
TEST_F(StyleGrid, NineRowsScrollBy285)
{
    shtStyles page;
    load(page, 99);
    // 99 pictures make 33 styles, which fill 8 rows of four plus one style on a ninth.
    EXPECT_EQ(page.State1().UBound(), 32);
    EXPECT_EQ(page.Picture2().Height(), 3370);
    EXPECT_EQ(page.VScroll1().Max(), 285);
    // Picture2 is the content moving inside the window, so its top follows minus the scroll value.
    page.VScroll1().setValue(285);
    EXPECT_EQ(page.Picture2().Top(), -285);
}

// The wheel over any part of the grid turns the scroll bar by its own rule: its small change of 100
// twips for each line a notch scrolls.
TEST_F(StyleGrid, WheelOverTheGridScrollsThroughTheScrollBar)
{
    shtStyles page;
    load(page, 150);
    // 150 pictures make 50 styles: 12 full rows plus a thirteenth.
    ASSERT_EQ(page.VScroll1().Max(), 1685);
    const int notch = QApplication::wheelScrollLines() * 100;
    // An angle of 120 is one notch. There is no pixel delta, so the angle alone decides the step.
    const auto wheel = [](QWidget& over, int angle) {
        const QPointF at(5, 5);
        QWheelEvent event(at, over.mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&over, &event);
    };
    // Qt hands a wheel that a preview does not take on to the boxes around it, up to Picture3, the
    // grid's visible window; the events go to Picture3 here.
    wheel(page.Picture3(), -120); // one notch down
    EXPECT_EQ(page.VScroll1().Value(), notch);
    EXPECT_EQ(page.Picture2().Top(), -notch);
    wheel(page.Picture3(), -240); // two more
    // Three notches at the default of three lines move 900 twips. Larger system settings are
    // capped at the maximum.
    EXPECT_EQ(page.VScroll1().Value(), std::min(3 * notch, 1685));
    wheel(page.Picture3(), 120 * 20); // far up: stops at the top
    EXPECT_EQ(page.VScroll1().Value(), 0);
    EXPECT_EQ(page.Picture2().Top(), 0);
}

TEST_F(StyleGrid, LeftPressWithNothingSelectedSaysSoInThePage)
{
    shtStyles page;
    load(page, 15);
    page.setSelectedControls({});
    sendMouse(page.State1()(2), QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_EQ(page.Caption(),
              QStringLiteral("Vantrel - No button selected: select a button on the form, then press a style."));
    // The release completes the click so the box is not left pressed.
    sendMouse(page.State1()(2), QEvent::MouseButtonRelease, Qt::LeftButton);
}

// A page loads firstCount pictures and scrolls to value, then loads secondCount pictures. It
// should end with the given maximum and value.
struct RebuildCase {
    const char* name;
    int firstCount;
    std::int16_t value;
    int secondCount;
    std::int16_t max;
    std::int16_t valueAfter;
};

class Rebuild : public StyleGrid, public ::testing::WithParamInterface<RebuildCase> { };

// A file of 150 pictures has 13 rows: maximum 4320 + 300 + 150 + 50 - 3135 = 1685.
TEST_P(Rebuild, SmallerFileRemovesTheExtraBoxesAndKeepsTheScrollConsistent)
{
    const RebuildCase& c = GetParam();
    shtStyles page;
    load(page, c.firstCount);
    page.VScroll1().setValue(c.value);
    load(page, c.secondCount);

    // Rounds up so a partial last style counts: 12 gives 4, 16 gives 6.
    const int styles = (c.secondCount + 2) / 3;
    for (ControlArray* boxes : {&page.State1(), &page.State2(), &page.State3()}) {
        EXPECT_EQ(boxes->UBound(), styles - 1);
        EXPECT_EQ(boxes->Count(), styles);
    }
    EXPECT_EQ(page.VScroll1().Max(), c.max);
    EXPECT_EQ(page.VScroll1().Value(), c.valueAfter);
    EXPECT_EQ(page.Picture2().Top(), -c.valueAfter);
}

// 12 pictures fit one row, so the maximum and the value both drop to 0. From 1685 the value is cut
// to the new maximum of 285. A value of 200 already lies below 285 and is kept.
INSTANTIATE_TEST_SUITE_P(StyleGrid, Rebuild,
                         ::testing::Values(RebuildCase {"twelveAfterNinetyNine", 99, 285, 12, 0, 0},
                                           RebuildCase {"clampedToTheNewMaximum", 150, 1685, 99, 285, 285},
                                           RebuildCase {"valueBelowTheNewMaximumStays", 150, 200, 99, 285, 200}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(StyleGrid, HoverBringsTheHoverBoxForwardAndThePreviousNormalBoxBack)
{
    shtStyles page;
    load(page, 24);
    // The first hover has no previous box to restore. It only raises hover box 2 and records index
    // 2.
    sendMouse(page.State1()(2), QEvent::MouseMove, Qt::NoButton);
    EXPECT_EQ(page.LastHover(), 2);
    EXPECT_TRUE(inFront(page.State2()(2), page.State1()(2)));

    // Moving to another style must undo the earlier hover. Normal box 2 comes back in front of
    // both its siblings.
    sendMouse(page.State1()(5), QEvent::MouseMove, Qt::NoButton);

    EXPECT_EQ(page.LastHover(), 5);
    EXPECT_TRUE(inFront(page.State2()(5), page.State1()(5)));
    EXPECT_TRUE(inFront(page.State2()(5), page.State3()(5)));
    EXPECT_TRUE(inFront(page.State1()(2), page.State2()(2)));
    EXPECT_TRUE(inFront(page.State1()(2), page.State3()(2)));
}

TEST_F(StyleGrid, RightPressShowsThePressedBoxAndAppliesNothing)
{
    shtStyles page;
    load(page, 15);
    RecordingTarget target(0, 0);
    page.setSelectedControls({&target});

    // A right press only shows the pressed picture; the selected target receives no call.
    sendMouse(page.State1()(3), QEvent::MouseButtonPress, Qt::RightButton);

    EXPECT_TRUE(inFront(page.State3()(3), page.State1()(3)));
    EXPECT_TRUE(inFront(page.State3()(3), page.State2()(3)));
    EXPECT_TRUE(target.calls.empty());

    sendMouse(page.State1()(3), QEvent::MouseButtonRelease, Qt::RightButton);
    EXPECT_TRUE(inFront(page.State1()(3), page.State3()(3)));
}

// Pictures 10, 11 and 12 have the margins (x 2, y 4), (3, 5) and (4, 6) pixels: 30,60 45,75 60,90
// twips.
TEST_F(StyleGrid, LeftPressAppliesTheStyleToEverySelectedControlInOrder)
{
    shtStyles page;
    // a.vqs is listed before g15.vqs, which puts the loaded theme at list index 1. That index is
    // passed on as the call's file.
    writeTheme(folder.path() + QStringLiteral("/a.vqs"), 3);
    load(page, 15);
    ASSERT_EQ(page.File1().ListIndex(), 1);
    RecordingTarget first(0, 0);
    RecordingTarget second(0, 0);
    QObject notAButton;
    // The plain QObject gets nothing and does not stop the controls after it.
    page.setSelectedControls({&first, &notAButton, &second});

    // A press on the hover box, the one in front after a hover, applies style 3 just as the normal
    // box would.
    sendMouse(page.State2()(3), QEvent::MouseButtonPress, Qt::LeftButton);

    for (RecordingTarget* target : {&first, &second}) {
        ASSERT_EQ(target->calls.size(), 1u);
        const SetSkinCall& call = target->calls.front();
        EXPECT_EQ(call.state1, page.ThemePictures().at(10));
        EXPECT_EQ(call.state2, page.ThemePictures().at(11));
        EXPECT_EQ(call.state3, page.ThemePictures().at(12));
        EXPECT_EQ(call.cords, QStringLiteral("1000,300,30,60,45,75,60,90"));
        EXPECT_EQ(call.file, 1);
        EXPECT_EQ(call.selection, 3);
        EXPECT_FALSE(call.inControlCall);
    }
    EXPECT_TRUE(inFront(page.State3()(3), page.State2()(3)));
}

TEST_F(StyleGrid, IncompleteLastStyleShowsWhatItHasAndAppliesNothing)
{
    shtStyles page;
    // 16 pictures leave picture 16 alone in a sixth style. Its hover and pressed boxes get no
    // picture.
    load(page, 16);
    RecordingTarget target(0, 0);
    page.setSelectedControls({&target});

    ASSERT_EQ(page.State1().UBound(), 5);
    EXPECT_EQ(page.State1()(5).Tag(), QStringLiteral("16"));
    EXPECT_EQ(middlePixel(page.State1()(5).Picture()), themeColour(16));
    EXPECT_FALSE(page.State2()(5).Picture());
    EXPECT_FALSE(page.State3()(5).Picture());
    // The build still finishes: the window is visible and the file list is enabled again.
    EXPECT_FALSE(page.Picture3().isHidden());
    EXPECT_TRUE(page.File1().isEnabled());

    // A press on the incomplete style applies nothing, while the full style before it applies
    // once.
    page.State_MouseDown(5, 1);
    EXPECT_TRUE(target.calls.empty());
    page.State_MouseDown(4, 1);
    EXPECT_EQ(target.calls.size(), 1u);
}

TEST_F(StyleGrid, SingleLoosePictureStillEndsTheBuildShown)
{
    shtStyles page;
    load(page, 1);
    // With a single picture, that picture is the whole grid.
    EXPECT_EQ(page.State1().UBound(), 0);
    EXPECT_EQ(middlePixel(page.State1()(0).Picture()), themeColour(1));
    EXPECT_FALSE(page.State2()(0).Picture());
    EXPECT_FALSE(page.Picture3().isHidden());
    EXPECT_TRUE(page.File1().isEnabled());
}

// Margins of pictures 4, 5, 6: (x 6, y 5), (2, 6), (3, 7) pixels.
TEST_F(StyleGrid, LeftPressStylesARealButtonAtItsOwnSize)
{
    shtStyles page;
    load(page, 9);
    ctlButton button;
    // 2295 x 495 twips is 153 x 33 pixels. The face is composed at the button's size, not the
    // preview's.
    button.Move(0, 0, 2295, 495);
    page.setSelectedControls({&button});

    page.State_MouseDown(1, 1);

    EXPECT_EQ(button.theme_no(), 1);
    EXPECT_EQ(button.theme_file_no(), 0);
    // Margins in twips: picture 4 gives 90,75, picture 5 gives 30,90 and picture 6 gives 45,105.
    EXPECT_EQ(button.Skin_Cords(), QStringLiteral("2295,495,90,75,30,90,45,105"));
    ASSERT_TRUE(button.PicState1());
    EXPECT_EQ(button.PicState1()->pixelWidth(), 153);
    EXPECT_EQ(button.PicState1()->pixelHeight(), 33);
    EXPECT_EQ(middlePixel(button.PicState1()), themeColour(4));
    EXPECT_EQ(middlePixel(button.PicState3()), themeColour(6));
}

TEST_F(StyleGrid, PageGivesBackEveryDeviceContextAndBitmap)
{
    // The page is destroyed before the second count. Loading 99 and then 12 also covers the boxes
    // removed by a rebuild.
    const std::size_t before = gdi::liveObjectCount();
    {
        auto page = std::make_unique<shtStyles>();
        load(*page, 99);
        load(*page, 12);
    }
    EXPECT_EQ(gdi::liveObjectCount(), before);
}

} // namespace
} // namespace vt::test
