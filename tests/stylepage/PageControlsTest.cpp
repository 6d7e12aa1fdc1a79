// The controls the style page is made of: file list box, scroll bar, control array of picture
// boxes, the picture box's kept drawing, the text box's key release and the property page.
#include "platform/RuntimeError.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/FileListBox.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/PropertyPage.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/SystemColors.h"
#include "platform/controls/TextBox.h"
#include "platform/gdi/Gdi.h"
#include "support/ServiceDoubles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace vt::test {
namespace {

// Runs the step and returns the code of the RuntimeError it throws, or 0 when it returns normally;
// any other exception passes through to the test.
int codeOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const RuntimeError& error) {
        return error.code();
    }
    return 0;
}

// Opening for writing creates the empty file; a failed ASSERT_TRUE ends only this helper, so the
// calling test goes on and fails on its own checks.
void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// The folder holds two matching names that differ in case, a non-matching .txt, a dot-prefixed
// .vqs and a folder named d.vqs; the listing test shows only the two plain visible matches are
// kept.
class FileListBoxTest : public ::testing::Test {
protected:
    FileListBoxTest()
    {
        for (const char* name : {"b.vqs", "A.VQS", "c.txt", ".hidden.vqs"})
            touch(dir.path() + QLatin1Char('/') + QLatin1String(name));
        QDir(dir.path()).mkdir(QStringLiteral("d.vqs"));
        list.setPattern(QStringLiteral("*.vqs"));
        // Connected in the constructor, so each test counts Clicks from its first setPath onward.
        connect();
    }
    void connect()
    {
        QObject::connect(&list, &FileListBox::Click, [this] { ++clicks; });
    }

    ScopedServices services;
    QTemporaryDir dir;
    FileListBox list;
    int clicks = 0;
};

// A.VQS is listed under the lower-case pattern *.vqs; listing alone selects nothing and raises no
// Click.
TEST_F(FileListBoxTest, ListsMatchingPlainFilesByNameWithoutRegardToCase)
{
    list.setPath(dir.path());
    ASSERT_EQ(list.ListCount(), 2);
    EXPECT_EQ(list.List(0), QStringLiteral("A.VQS"));
    EXPECT_EQ(list.List(1), QStringLiteral("b.vqs"));
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.FileName(), QString());
    EXPECT_EQ(clicks, 0);
}

// Click fires on every assignment, including a repeat of the current index, so handlers must cope
// with two calls for one entry.
TEST_F(FileListBoxTest, SelectingInCodeRaisesClick)
{
    list.setPath(dir.path());
    list.setListIndex(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(list.FileName(), QStringLiteral("b.vqs"));
    list.setListIndex(1);
    EXPECT_EQ(clicks, 2) << "selecting the selected entry again is a click too";
}

// With two entries, 2 is one past the end and -2 and 19 lie further out; each gives 380, the
// selection stays 0 and the count keeps only the Click from setListIndex(0).
TEST_F(FileListBoxTest, IndexOutsideTheListIsRefused)
{
    list.setPath(dir.path());
    list.setListIndex(0);
    for (int index : {-2, 2, 19}) {
        EXPECT_EQ(codeOf([&] { list.setListIndex(index); }), 380);
        EXPECT_EQ(list.ListIndex(), 0);
    }
    EXPECT_EQ(clicks, 1);
}

// A missing folder, an empty string and a path naming a file each give 76; Path is compared in
// cleaned form, and list and selection survive every refusal.
TEST_F(FileListBoxTest, FolderThatDoesNotExistLeavesTheListAsItWas)
{
    list.setPath(dir.path());
    list.setListIndex(1);
    for (const QString& missing :
         {dir.path() + QStringLiteral("/missing"), QString(), dir.path() + QStringLiteral("/c.txt")}) {
        EXPECT_EQ(codeOf([&] { list.setPath(missing); }), 76) << missing.toStdString();
        EXPECT_EQ(list.Path(), QDir::cleanPath(dir.path()));
        EXPECT_EQ(list.ListCount(), 2);
        EXPECT_EQ(list.FileName(), QStringLiteral("b.vqs"));
    }
}

// 0.vqs sorts ahead of A.VQS, so the selection is kept by name and its index moves from 0 to 1;
// Refresh raises no Click.
TEST_F(FileListBoxTest, RefreshFindsNewFilesAndKeepsTheSelectedName)
{
    list.setPath(dir.path());
    list.setListIndex(0);
    touch(dir.path() + QStringLiteral("/0.vqs"));
    list.Refresh();
    EXPECT_EQ(list.ListCount(), 3);
    EXPECT_EQ(list.FileName(), QStringLiteral("A.VQS"));
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(FileListBoxTest, UserChangingTheSelectionRaisesClick)
{
    list.setPath(dir.path());
    list.setCurrentRow(1); // as the mouse or the arrow keys change it
    EXPECT_EQ(clicks, 1);
}

// A separator is added only when the folder does not already end in one, and an ending backslash
// is kept.
TEST(FileListBoxPaths, JoinUsesOneSeparator)
{
    EXPECT_EQ(FileListBox::joinPath(QStringLiteral("/a/b"), QStringLiteral("x.vqs")), QStringLiteral("/a/b/x.vqs"));
    EXPECT_EQ(FileListBox::joinPath(QStringLiteral("C:/a"), QStringLiteral("x.vqs")), QStringLiteral("C:/a/x.vqs"));
    EXPECT_EQ(FileListBox::joinPath(QStringLiteral("/"), QStringLiteral("x.vqs")), QStringLiteral("/x.vqs"));
    EXPECT_EQ(FileListBox::joinPath(QStringLiteral("C:\\"), QStringLiteral("x.vqs")), QStringLiteral("C:\\x.vqs"));
}

// ---- Scroll bar ----------------------------------------------------------------------------------------

class ScrollBarTest : public ::testing::Test {
protected:
    // The Change handler records the value it sees when the signal fires, so the vector shows both
    // how often and with which value Change came.
    ScrollBarTest()
    {
        bar.setMax(1000);
        QObject::connect(&bar, &ScrollBar::Change, [this] { changes.push_back(bar.Value()); });
        QObject::connect(&bar, &ScrollBar::Scroll, [this] { ++scrolls; });
    }
    ScrollBar bar;
    std::vector<int> changes;
    int scrolls = 0;
};

TEST_F(ScrollBarTest, AssigningAValueRaisesChangeOnce)
{
    bar.setValue(300);
    bar.setValue(300);
    EXPECT_EQ(changes, std::vector<int>({300}));
}

// With the range 0 to 1000, -1 and 1001 are each one step outside; both give 380 and leave 10, and
// a negative maximum is refused the same way.
TEST_F(ScrollBarTest, ValueOutsideTheRangeIsRefused)
{
    bar.setValue(10);
    for (std::int16_t value : {std::int16_t(-1), std::int16_t(1001)})
        EXPECT_EQ(codeOf([&] { bar.setValue(value); }), 380);
    EXPECT_EQ(bar.Value(), 10);
    EXPECT_EQ(codeOf([&] { bar.setMax(-5); }), 380);
}

// Lowering the maximum clamps 900 to 285 and raises Change for that move; raising it to 500 later
// leaves 285 and raises nothing.
TEST_F(ScrollBarTest, LoweringTheMaximumBelowTheValueMovesTheValue)
{
    bar.setValue(900);
    bar.setMax(285);
    EXPECT_EQ(bar.Value(), 285);
    EXPECT_EQ(changes, std::vector<int>({900, 285}));
    bar.setMax(500);
    EXPECT_EQ(bar.Value(), 285);
    EXPECT_EQ(changes.size(), 2u);
}

// While the slider is held down each position raises Scroll only; Change waits for the release and
// reports just the last position, 200.
TEST_F(ScrollBarTest, DraggingRaisesScrollThenChangeOnRelease)
{
    bar.setSliderDown(true);
    bar.setSliderPosition(100);
    bar.setSliderPosition(200);
    EXPECT_EQ(scrolls, 2);
    EXPECT_TRUE(changes.empty());
    bar.setSliderDown(false);
    EXPECT_EQ(changes, std::vector<int>({200}));
}

// ---- Control array and picture box ---------------------------------------------------------------------

TEST(ControlArrayTest, NewElementCopiesElementZeroAndStartsHidden)
{
    // Element 1 takes its parent, geometry, colours, border style and Tag from element 0, starts
    // hidden, and comes after element 0 among the container's children.
    QWidget container;
    auto* first = new PictureBox(&container);
    first->Move(120, 120, 1335, 300);
    first->setBackColor(kWindowBackground);
    first->setForeColor(kWindowText);
    first->setBorderStyle(0);
    first->setTag(QStringLiteral("1"));
    ControlArray boxes(*first);

    boxes.Load(1);

    const PictureBox& made = boxes(1);
    EXPECT_EQ(made.parentWidget(), &container);
    EXPECT_EQ(made.Left(), 120);
    EXPECT_EQ(made.Top(), 120);
    EXPECT_EQ(made.Width(), 1335);
    EXPECT_EQ(made.Height(), 300);
    EXPECT_EQ(made.BackColor(), kWindowBackground);
    EXPECT_EQ(made.ForeColor(), kWindowText);
    EXPECT_EQ(made.BorderStyle(), 0);
    EXPECT_EQ(made.Tag(), QStringLiteral("1"));
    EXPECT_TRUE(made.isHidden());
    EXPECT_GT(container.children().indexOf(const_cast<PictureBox*>(&made)), container.children().indexOf(first));
    EXPECT_EQ(boxes.UBound(), 1);
}

// Loading an index already present gives 360 and a negative one 340; unloading element 0 gives
// 362, and unloading or reading the never-loaded gap at 1 gives 340. Unloading 2 brings UBound
// back to 0 and leaves only element 0's widget as a child.
TEST(ControlArrayTest, LoadAndUnloadRefuseWhatTheRuntimeRefuses)
{
    QWidget container;
    ControlArray boxes(*new PictureBox(&container));
    boxes.Load(2);
    EXPECT_EQ(codeOf([&] { boxes.Load(2); }), 360);
    EXPECT_EQ(codeOf([&] { boxes.Load(-1); }), 340);
    EXPECT_EQ(codeOf([&] { boxes.Unload(0); }), 362);
    EXPECT_EQ(codeOf([&] { boxes.Unload(1); }), 340);
    EXPECT_EQ(codeOf([&] { boxes(1); }), 340);
    boxes.Unload(2);
    EXPECT_FALSE(boxes.exists(2));
    EXPECT_EQ(boxes.UBound(), 0);
    EXPECT_EQ(container.findChildren<PictureBox*>().size(), 1);
}

// The slot receives the element index first; a right-button press on element 3 arrives as button
// 2.
TEST(ControlArrayTest, MouseEventsCarryTheElementIndex)
{
    QWidget container;
    ControlArray boxes(*new PictureBox(&container));
    boxes.Load(3);
    std::vector<std::pair<int, int>> downs;
    QObject::connect(&boxes, &ControlArray::MouseDown,
                     [&](int index, int button, int, double, double) { downs.emplace_back(index, button); });
    const QPointF at(2, 3);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&boxes(3), &press);
    EXPECT_EQ(downs, (std::vector<std::pair<int, int>> {{3, 2}}));
}

// The live GDI object count is compared around the block, so the box must release every object its
// kept drawing made.
TEST(PictureBoxTest, ImageIsACopyOfTheKeptDrawing)
{
    const std::size_t before = gdi::liveObjectCount();
    {
        PictureBox box;
        box.Move(0, 0, 150, 75);
        box.setBackColor(0x00112233u);
        EXPECT_EQ(box.hDC(), 0u);
        box.setAutoRedraw(true);
        ASSERT_NE(box.hDC(), 0u);
        gdi::SetPixel(box.hDC(), 1, 1, 0x000000FFu);
        // The second SetPixel comes after Image, yet the image still shows red, so Image hands
        // back a copy rather than the live drawing.
        const PicturePtr image = box.Image();
        gdi::SetPixel(box.hDC(), 1, 1, 0x0000FF00u);
        const QImage pixels = image->image();
        // A 150 by 75 box gives a 10 by 5 pixel image, 15 units per pixel; COLORREF is 0x00BBGGRR,
        // so 0x000000FF reads back red and 0x00112233 as red 0x33, green 0x22, blue 0x11.
        EXPECT_EQ(pixels.width(), 10);
        EXPECT_EQ(pixels.height(), 5);
        EXPECT_EQ(pixels.pixel(1, 1), qRgb(255, 0, 0));
        EXPECT_EQ(pixels.pixel(0, 0), qRgb(0x33, 0x22, 0x11));
        box.Cls();
        EXPECT_EQ(gdi::GetPixel(box.hDC(), 1, 1), 0x00112233u);
    }
    EXPECT_EQ(gdi::liveObjectCount(), before);
}

// ---- Text box and property page ------------------------------------------------------------------------

TEST(TextBoxTest, KeyReleaseReportsTheKeyAfterTheTextChanged)
{
    // The text is read inside the KeyUp handler, so it already holds the typed a when the release
    // is reported; 65 is the value of Qt::Key_A.
    TextBox box;
    QString seen;
    int code = 0;
    QObject::connect(&box, &TextBox::KeyUp, [&](std::int16_t keyCode, int) {
        seen = box.Text();
        code = keyCode;
    });
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(&box, &press);
    QCoreApplication::sendEvent(&box, &release);
    EXPECT_EQ(seen, QStringLiteral("a"));
    EXPECT_EQ(code, 65);
}

// After the second object is destroyed, SelectedControls no longer hands it back and keeps only
// the live one.
TEST(PropertyPageTest, SelectedControlsDropAControlThatWent)
{
    PropertyPage page;
    QObject kept;
    auto gone = std::make_unique<QObject>();
    page.setSelectedControls({&kept, gone.get()});
    EXPECT_EQ(page.SelectedControls().count(), 2);
    gone.reset();
    EXPECT_EQ(page.SelectedControls(), QList<QObject*>({&kept}));
}

} // namespace
} // namespace vt::test
