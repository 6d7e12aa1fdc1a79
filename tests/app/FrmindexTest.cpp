/*
 * Tests the main window frmindex. The fixture builds the window with one drive, E, backed by a
 * temporary folder, and with the message box and launcher doubles installed. Tests act on the
 * window through mouse and key events sent to its QWindow, through the drive variable, or by
 * calling the mount watcher's check() directly instead of waiting for it. They then check the
 * drive list, the captions, control placement in twips, the drawn pixels, and what the doubles
 * recorded. Case tables keep several variants in one test, with SCOPED_TRACE naming the failing
 * one.
 */
#include "app/frmindex.h"
#include "app/DriveListBox.h"
#include "app/DriveUnlock.h"
#include "app/WebAddresses.h"
#include "button/ctlButton.h"
#include "platform/RuntimeError.h"
#include "platform/controls/ImageControl.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/drives/MountWatcher.h"
#include "support/ScopedDrives.h"
#include "support/ServiceDoubles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWindow>

#include "ExpectedResultMessage.h"
#include "MessageText.h"

#include <gtest/gtest.h>

#include <memory>

namespace vt {
namespace {

const QString kSpanishInfo = QStringLiteral("Seleccione la unidad que desea desbloquear");
const QString kEnglishInfo = QStringLiteral("Select the device to Unlock");

// A reference to the shared expected text, so every test compares against the same independent
// copy.
const QString& kResultMessage = test::kExpectedResultMessage;

// The window shown on the offscreen platform, with the service doubles installed and drive E
// pointing at a temporary folder (a removable drive, type 2).
class FrmindexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder must exist before its path goes into the drive variable, or drive E would
        // point nowhere.
        ASSERT_TRUE(m_drive.isValid());
        // Held through a pointer so a test can restore the variable and install a different one
        // before building a new window.
        m_drives = std::make_unique<test::ScopedDrives>(QStringLiteral("E=%1:2").arg(m_drive.path()));
        m_window = std::make_unique<frmindex>();
        m_window->show();
        // Lets the show take effect; windowHandle() must exist because mouse() sends every event
        // to it.
        QApplication::processEvents();
        ASSERT_NE(m_window->windowHandle(), nullptr);
    }

    // A mouse event delivered to the window as the window system delivers it, so that Qt finds
    // the control under the point itself. `at` is in the window's client pixels.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        // A press holds its button. A release or a move holds none, since Qt's held buttons
        // exclude the one just released.
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
        QMouseEvent event(type, QPointF(at), m_window->mapToGlobal(QPointF(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
        // Sending to the QWindow rather than a widget makes Qt pick the control under the point
        // and track the press. A release away from the pressed control then behaves as it would
        // for a real user.
        QCoreApplication::sendEvent(m_window->windowHandle(), &event);
    }
    void clickAt(QPoint at)
    {
        mouse(QEvent::MouseButtonPress, at);
        mouse(QEvent::MouseButtonRelease, at);
    }
    // Clicks the control's centre in window coordinates. If another control covers that point,
    // that other control gets the click.
    void clickOn(const QWidget& control) { clickAt(control.mapTo(m_window.get(), control.rect().center())); }

    frmindex& window() { return *m_window; }
    QString drivePath(const QString& name) const { return QDir(m_drive.path()).filePath(name); }

    // Members are destroyed in reverse order: the window goes first, then the drive variable is
    // restored, and the service doubles outlive both.
    test::ScopedServices m_services;
    QTemporaryDir m_drive;
    std::unique_ptr<test::ScopedDrives> m_drives;
    std::unique_ptr<frmindex> m_window;
};

// Writes a stand-in for the kernel's mount table in place, as the kernel changes its own.
void writeMountTable(const QString& path, const QByteArray& text)
{
    QFile file(path);
    // Truncate makes a shorter table leave no tail of the previous text.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

TEST_F(FrmindexTest, DriveListFollowsTheMountsAndKeepsTheSelectedDrive)
{
    QTemporaryDir other;
    const QString table = QDir(other.path()).filePath(QStringLiteral("mountinfo"));
    writeMountTable(table, "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n");
    // From here the watcher reads this file instead of the system's own mount table.
    window().mountWatcher().watch(table);
    const auto entries = [&] {
        QStringList list;
        for (int i = 0; i < window().List1().ListCount(); ++i)
            list << window().List1().List(i);
        return list;
    };
    ASSERT_EQ(entries(), QStringList({QStringLiteral("E:\\")}));
    // check() returns true only when something changed since the watch began.
    EXPECT_FALSE(window().mountWatcher().check()) << "nothing changed yet";

    // A stick is plugged in: it appears in its place, and the selected drive stays selected.
    window().List1().setListIndex(0);
    // Adds D ahead of E. The list shows drives in letter order, so E moves from index 0 to 1.
    test::ScopedDrives plugged(QStringLiteral("D=%1:2;E=%2:2").arg(other.path(), m_drive.path()));
    // A second mount line makes the table differ, so check() sees a change.
    writeMountTable(table, "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n40 22 8:17 / /media/stick rw - vfat /dev/sdb1 rw\n");
    EXPECT_TRUE(window().mountWatcher().check());
    EXPECT_EQ(entries(), QStringList({QStringLiteral("D:\\"), QStringLiteral("E:\\")}));
    // The selection follows the text "E:\", not index 0.
    EXPECT_EQ(window().List1().Text(), QStringLiteral("E:\\"));

    // The selected drive goes away: the list loses it and nothing is selected.
    test::ScopedDrives removed(QStringLiteral("D=%1:2").arg(other.path()));
    // The table text is the same as before, so the change check() reports comes from the variable
    // alone.
    writeMountTable(table, "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n40 22 8:17 / /media/stick rw - vfat /dev/sdb1 rw\n");
    EXPECT_TRUE(window().mountWatcher().check()) << "VANTREL_DRIVES is read again";
    EXPECT_EQ(entries(), QStringList({QStringLiteral("D:\\")}));
    // -1 means no entry is selected.
    EXPECT_EQ(window().List1().ListIndex(), -1);
}

TEST_F(FrmindexTest, MountFollowingStartsAfterTheFirstPaintAndCatchesUpWithWhatChangedBefore)
{
    const auto entries = [](const frmindex& window) {
        QStringList list;
        for (int i = 0; i < window.List1().ListCount(); ++i)
            list << window.List1().List(i);
        return list;
    };
    // A second window, built but not shown, so it has not been painted yet.
    frmindex fresh;
    int painted = 0;
    QObject::connect(&fresh, &frmindex::firstPainted, [&] { ++painted; });
    ASSERT_EQ(entries(fresh), QStringList({QStringLiteral("E:\\")}));

    // A stick is plugged in after Load and before the window is first painted.
    QTemporaryDir other;
    test::ScopedDrives plugged(QStringLiteral("D=%1:2;E=%2:2").arg(other.path(), m_drive.path()));
    // Events run before any paint, so the newly plugged D must not appear yet.
    QApplication::processEvents();
    EXPECT_EQ(painted, 0);
    EXPECT_EQ(entries(fresh), QStringList({QStringLiteral("E:\\")})) << "nothing is followed before the first paint";

    fresh.show();
    // Offscreen painting can take more than one round of events; up to ten rounds are allowed for
    // the first paint.
    for (int round = 0; round < 10 && painted == 0; ++round)
        QApplication::processEvents();
    // Forces a second paint, to prove firstPainted is raised only once.
    fresh.update();
    QApplication::processEvents();
    EXPECT_EQ(painted, 1) << "raised once, after the first paint only";
    EXPECT_EQ(entries(fresh), QStringList({QStringLiteral("D:\\"), QStringLiteral("E:\\")}));
    // The list was caught up at the first paint, so that change is not reported again.
    EXPECT_FALSE(fresh.mountWatcher().check()) << "the catch-up counts as seen";
}

TEST_F(FrmindexTest, FirstDownInTheDriveListSelectsTheFirstDrive)
{
    QTemporaryDir other;
    test::ScopedDrives two(QStringLiteral("E=%1:2;F=%2:2").arg(m_drive.path(), other.path()));
    // check() is called directly so the list takes F without waiting for the watcher.
    window().mountWatcher().check();
    ASSERT_EQ(window().List1().ListCount(), 2);
    ASSERT_EQ(window().List1().ListIndex(), -1);
    window().activateWindow();
    window().List1().setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Down with no selection picks entry 0, then 1. At the last entry it stays at 1 instead of
    // wrapping.
    for (int expected : {0, 1, 1}) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(&window().List1(), &down);
        EXPECT_EQ(window().List1().ListIndex(), expected);
    }
}

TEST_F(FrmindexTest, StartsInSpanishWithItsCaptionAndLinkTip)
{
    EXPECT_EQ(window().Caption(), QStringLiteral("Vantrel"));
    EXPECT_EQ(window().lbl_info().Caption(), kSpanishInfo);
    EXPECT_EQ(window().cmd_desbloquear().Caption(), QStringLiteral("Desbloquear"));
    EXPECT_EQ(window().lbllink().toolTip(), QStringLiteral("Visitar Qorvi"));
    EXPECT_TRUE(window().lbllink().Caption().isEmpty());
}

TEST_F(FrmindexTest, FlagsSwitchExactlyTwoCaptionsAndNothingElse)
{
    struct Case {
        const char* clicks; // e for the English flag, s for the Spanish one
        bool english;
    };
    // The last flag clicked decides the language: "ees" ends in Spanish and "se" in English.
    const Case cases[] = {{"e", true}, {"ee", true}, {"ees", false}, {"s", false}, {"es", false}, {"se", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicks);
        // Starting each case from Spanish keeps the cases independent of one another.
        clickOn(window().es()); // every case starts in Spanish
        for (const char* k = c.clicks; *k; ++k)
            clickOn(*k == 'e' ? window().en() : window().es());
        EXPECT_EQ(window().lbl_info().Caption(), c.english ? kEnglishInfo : kSpanishInfo);
        EXPECT_EQ(window().cmd_desbloquear().Caption(),
                  c.english ? QStringLiteral("Vantrel") : QStringLiteral("Desbloquear"));
        EXPECT_EQ(window().Caption(), QStringLiteral("Vantrel"));
        EXPECT_EQ(window().lbllink().toolTip(), QStringLiteral("Visitar Qorvi"));
        // Switching language leaves the drive list untouched.
        ASSERT_EQ(window().List1().ListCount(), 1);
        EXPECT_EQ(window().List1().List(0), QStringLiteral("E:\\"));
    }
    EXPECT_TRUE(m_services.messageBox.shown.empty());
    EXPECT_TRUE(m_services.launcher.launched.empty());
}

TEST_F(FrmindexTest, LinkAreaOpensTheMakersSiteOnceMaximised)
{
    // (400, 28) lies inside lbllink's pixel rectangle, which runs from (304, 8) to (496, 48): 304
    // + 193 - 1 and 8 + 41 - 1.
    clickAt(QPoint(400, 28)); // inside the link area, over the wordmark
    ASSERT_EQ(m_services.launcher.launched.size(), 1u);
    EXPECT_EQ(m_services.launcher.launched[0].commandLine, QStringLiteral("explorer.exe ") + kMakerAddress);
    EXPECT_EQ(m_services.launcher.launched[0].windowStyle, 3);
    EXPECT_TRUE(m_services.messageBox.shown.empty());
}

TEST_F(FrmindexTest, LinkThatCannotBeOpenedIsReportedAndTheWindowStays)
{
    // With the launcher failing, nothing is recorded as launched and one message box reports the
    // failure instead.
    m_services.launcher.fail = true;
    clickOn(window().lbllink());
    EXPECT_TRUE(m_services.launcher.launched.empty());
    ASSERT_EQ(m_services.messageBox.shown.size(), 1u);
    EXPECT_EQ(m_services.messageBox.shown[0].style, 16);
    EXPECT_EQ(test::readable(m_services.messageBox.shown[0].text),
              QStringLiteral("No se pudo abrir el sitio de Qorvi (https://www.qorvi.com/) en el navegador.\r\n\r\n"
                             "Detalle: No se pudo iniciar explorer.exe https://www.qorvi.com/"));
    EXPECT_FALSE(test::breaksInside(m_services.messageBox.shown[0].text, QStringLiteral("https://www.qorvi.com/")));
    // The failure leaves the window open.
    EXPECT_TRUE(window().isVisible());
}

TEST_F(FrmindexTest, PressingTheButtonUnlocksTheSelectedDriveAndAnswersInSpanish)
{
    struct Case {
        const char* name;
        bool english;
        int answer;
    };
    const Case cases[] = {{"Spanish, answered No", false, MessageBoxService::No},
                          {"English, answered Yes", true, MessageBoxService::Yes}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The doubles keep their records across cases, so each case clears them first.
        m_services.messageBox.shown.clear();
        m_services.launcher.launched.clear();
        m_services.messageBox.answer = c.answer;
        // The file is written afresh in each case because the previous case's unlock deleted it.
        QFile autorun(drivePath(QStringLiteral("autorun.inf")));
        ASSERT_TRUE(autorun.open(QIODevice::WriteOnly));
        autorun.write("[autorun]\r\nopen=virus.exe\r\n");
        autorun.close();
        if (c.english)
            clickOn(window().en());

        // Select the drive by clicking its entry, then press and release the button's middle.
        DriveListBox& list = window().List1();
        const QRect entry = list.visualItemRect(list.item(0));
        // Item rectangles are in viewport coordinates, so the entry's centre is mapped from the
        // viewport rather than from the list.
        clickAt(list.viewport()->mapTo(m_window.get(), entry.center()));
        ASSERT_EQ(list.Text(), QStringLiteral("E:\\"));
        clickOn(window().cmd_desbloquear());

        // Unlocking deletes autorun.inf from the folder behind drive E.
        EXPECT_FALSE(QFile::exists(drivePath(QStringLiteral("autorun.inf"))));
        ASSERT_EQ(m_services.messageBox.shown.size(), 1u);
        // The same message text is expected in both languages.
        EXPECT_EQ(m_services.messageBox.shown[0].text, kResultMessage);
        EXPECT_EQ(m_services.messageBox.shown[0].style, 68);
        // The site is opened only when the message box is answered Yes.
        if (c.answer == MessageBoxService::Yes) {
            ASSERT_EQ(m_services.launcher.launched.size(), 1u);
            EXPECT_EQ(m_services.launcher.launched[0].commandLine, QStringLiteral("explorer.exe ") + kBrenvaxAddress);
            EXPECT_EQ(m_services.launcher.launched[0].windowStyle, 3);
        } else {
            EXPECT_TRUE(m_services.launcher.launched.empty());
        }
    }
}

TEST_F(FrmindexTest, ReleaseOutsideTheButtonUnlocksNothing)
{
    QFile autorun(drivePath(QStringLiteral("autorun.inf")));
    ASSERT_TRUE(autorun.open(QIODevice::WriteOnly));
    // An empty file is enough, since only its existence is checked.
    autorun.close();
    window().List1().setListIndex(0);
    const ctlButton& button = window().cmd_desbloquear();
    mouse(QEvent::MouseButtonPress, button.mapTo(m_window.get(), button.rect().center()));
    // (20, 200) lies outside the button's rectangle, which runs from (176, 224) to (328, 256). The
    // press therefore ends away from the button.
    mouse(QEvent::MouseButtonRelease, QPoint(20, 200));
    EXPECT_TRUE(QFile::exists(drivePath(QStringLiteral("autorun.inf"))));
    EXPECT_TRUE(m_services.messageBox.shown.empty());
}

TEST_F(FrmindexTest, HoverAndPressShowTheStoredFaces)
{
    ctlButton& button = window().cmd_desbloquear();
    const QPoint middle = button.mapTo(m_window.get(), button.rect().center());
    // A pixel of the face's top edge, away from the caption in the middle.
    const auto edgePixel = [&] { return button.surface().pixels()->pixel(76, 1); };
    const auto faceEdge = [](const PicturePtr& face) { return face->image().pixel(76, 1); };
    // The three faces must differ at this pixel, so that each equality below identifies which face
    // is shown.
    ASSERT_NE(faceEdge(button.PicState1()), faceEdge(button.PicState2()));
    ASSERT_NE(faceEdge(button.PicState2()), faceEdge(button.PicState3()));

    EXPECT_EQ(button.CurrentState(), 0);
    EXPECT_EQ(edgePixel(), faceEdge(button.PicState1()));
    // A move with no button held puts the button in its hover state, 1. A press then gives state
    // 2.
    mouse(QEvent::MouseMove, middle);
    EXPECT_EQ(button.CurrentState(), 1);
    EXPECT_EQ(edgePixel(), faceEdge(button.PicState2()));
    mouse(QEvent::MouseButtonPress, middle);
    EXPECT_EQ(button.CurrentState(), 2);
    EXPECT_EQ(edgePixel(), faceEdge(button.PicState3()));
}

TEST_F(FrmindexTest, ListsTheDrivesInBlueAfterLoad)
{
    DriveListBox& list = window().List1();
    EXPECT_EQ(list.ForeColor(), 13408563u);
    ASSERT_EQ(list.ListCount(), 1);
    // The entry's text is drawn in red 51, green 153, blue 204 (and never in the layout's grey).
    const QImage shown = list.viewport()->grab().toImage();
    // Only pixels of exactly these colours are counted. Antialiasing leaves some text pixels in
    // blends, so the test asks for more than 10 blue pixels, not an exact count.
    int blue = 0;
    int grey = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            blue += shown.pixel(x, y) == qRgb(51, 153, 204);
            grey += shown.pixel(x, y) == qRgb(128, 128, 128);
        }
    EXPECT_GT(blue, 10);
    EXPECT_EQ(grey, 0);
}

TEST_F(FrmindexTest, PlacesEveryControlAtItsTwips)
{
    struct Case {
        const TwipsControl* control;
        const char* name;
        int left, top, width, height;
        QRect pixels; // twips / 15, halves to even
    };
    frmindex& w = window();
    // Each pixel value is the twips value divided by 15: 2640/15 = 176, 3350/15 = 223.3 gives 223,
    // and -10/15 = -0.67 gives -1.
    const Case cases[] = {
        {&w.cmd_desbloquear(), "cmd_desbloquear", 2640, 3360, 2295, 495, QRect(176, 224, 153, 33)},
        {&w.fondo(), "fondo", 3350, 1800, 795, 1110, QRect(223, 120, 53, 74)},
        {&w.List1(), "List1", -10, -10, 825, 1230, QRect(-1, -1, 55, 82)},
        {&w.en(), "en", 7080, 4440, 240, 165, QRect(472, 296, 16, 11)},
        {&w.es(), "es", 6600, 4440, 240, 165, QRect(440, 296, 16, 11)},
        {&w.lbllink(), "lbllink", 4560, 120, 2895, 615, QRect(304, 8, 193, 41)},
        {&w.lbl_info(), "lbl_info", 120, 1200, 7335, 495, QRect(8, 80, 489, 33)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Checking objectName ties each case row to the right control.
        EXPECT_EQ(c.control->widget()->objectName(), QLatin1String(c.name));
        EXPECT_EQ(c.control->Left(), c.left);
        EXPECT_EQ(c.control->Top(), c.top);
        EXPECT_EQ(c.control->Width(), c.width);
        EXPECT_EQ(c.control->Height(), c.height);
        EXPECT_EQ(c.control->widget()->geometry(), c.pixels);
    }
    // List1's position of (-10, -10) is relative to the frame, so the list starts one pixel above
    // and to the left of it.
    EXPECT_EQ(w.List1().parentWidget(), &w.fondo());
    // 7515/15 = 501 and 4725/15 = 315, which matches the pixel size checked next.
    EXPECT_EQ(w.ScaleWidth(), 7515);
    EXPECT_EQ(w.ScaleHeight(), 4725);
    EXPECT_EQ(w.size(), QSize(501, 315));
    // Equal minimum and maximum sizes make the window's size fixed.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

TEST_F(FrmindexTest, ALongDriveListShowsItsLastEntryAndItsDownArrowWholeInsideTheFrame)
{
    QStringList drives;
    // Nine letters, E to M, all pointing at the same folder.
    for (const char letter : QByteArrayLiteral("EFGHIJKLM"))
        drives.append(QStringLiteral("%1=%2:2").arg(QLatin1Char(letter)).arg(m_drive.path()));
    // The window is rebuilt so that its list is filled from the nine drives when it loads.
    m_window.reset();
    m_drives.reset(); // puts the variable back first, so that the new one is not undone by it
    m_drives = std::make_unique<test::ScopedDrives>(drives.join(QLatin1Char(';')));
    m_window = std::make_unique<frmindex>();
    m_window->show();
    QApplication::processEvents();
    DriveListBox& list = window().List1();
    // Nine entries do not fit the list's 82 pixels, so a vertical scroll bar is expected.
    ASSERT_EQ(list.ListCount(), 9);

    // The frame shows rows 0 to 73 of its 74; the list's entries and its scroll bar end on row 73.
    const auto inFrame
        = [&](const QWidget& part) { return QRect(part.mapTo(&window().fondo(), QPoint(0, 0)), part.size()); };
    // The list spans frame rows -1 to 80 (top -1, height 82). Its viewport and scroll bar must
    // still end on row 73, the last row the 74-row frame shows.
    EXPECT_EQ(inFrame(*list.viewport()).bottom(), 73);
    ASSERT_TRUE(list.verticalScrollBar()->isVisible());
    EXPECT_EQ(inFrame(*list.verticalScrollBar()).bottom(), 73);
    // Column 52 is the last of the frame's 53 columns, so the scroll bar must fit inside the
    // frame.
    EXPECT_LE(inFrame(*list.verticalScrollBar()).right(), 52);

    list.setListIndex(8);
    list.scrollToItem(list.item(8));
    QApplication::processEvents();
    const QRect last = list.visualItemRect(list.item(8));
    // Once scrolled to, the last entry must lie wholly within the viewport, top and bottom.
    EXPECT_GE(last.top(), 0);
    EXPECT_LE(last.bottom(), list.viewport()->height() - 1);
}

TEST_F(FrmindexTest, WhiteFrameCutsOffTheListsBorderOnEverySide)
{
    // Nothing is selected, so every pixel on the frame's four edges is white: the list's own
    // border lies outside the frame on all sides.
    const QImage frame = window().fondo().grab().toImage();
    // 795/15 = 53 and 1110/15 = 74, the frame's size in pixels.
    ASSERT_EQ(frame.size(), QSize(53, 74));
    for (int x = 0; x < frame.width(); ++x) {
        EXPECT_EQ(frame.pixel(x, 0), qRgb(255, 255, 255)) << "top " << x;
        EXPECT_EQ(frame.pixel(x, frame.height() - 1), qRgb(255, 255, 255)) << "bottom " << x;
    }
    for (int y = 0; y < frame.height(); ++y) {
        EXPECT_EQ(frame.pixel(0, y), qRgb(255, 255, 255)) << "left " << y;
        EXPECT_EQ(frame.pixel(frame.width() - 1, y), qRgb(255, 255, 255)) << "right " << y;
    }
}

TEST_F(FrmindexTest, FlagsAndLinkShowTheHandCursor)
{
    for (const QWidget* control :
         {static_cast<const QWidget*>(&window().en()), static_cast<const QWidget*>(&window().es()),
          static_cast<const QWidget*>(&window().lbllink())}) {
        SCOPED_TRACE(control->objectName().toStdString());
        // WA_SetCursor is set only on widgets given a cursor of their own; lbl_info has none, as
        // checked below.
        ASSERT_TRUE(control->testAttribute(Qt::WA_SetCursor));
        // A 32-by-32 bitmap cursor, not one of Qt's built-in shapes.
        EXPECT_EQ(control->cursor().shape(), Qt::BitmapCursor);
        EXPECT_EQ(control->cursor().pixmap().size(), QSize(32, 32));
    }
    EXPECT_FALSE(window().lbl_info().testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(window().en().cursor().hotSpot(), QPoint(11, 2));
}

TEST_F(FrmindexTest, CarriesItsBackgroundIconAndFlagsAtTheirSizes)
{
    ASSERT_TRUE(window().Picture());
    // The background picture matches the window's 501-by-315 pixel size.
    EXPECT_EQ(QSize(window().Picture()->pixelWidth(), window().Picture()->pixelHeight()), QSize(501, 315));
    const QList<QSize> sizes = window().windowIcon().availableSizes();
    // Each of the three icon sizes must be present among the icon's available sizes.
    for (const int size : {16, 32, 48})
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    for (const ImageControl* flag : {&window().en(), &window().es()}) {
        SCOPED_TRACE(flag->objectName().toStdString());
        ASSERT_TRUE(flag->Picture());
        // 16 by 11 matches each flag's placed size: 240/15 by 165/15.
        EXPECT_EQ(QSize(flag->Picture()->pixelWidth(), flag->Picture()->pixelHeight()), QSize(16, 11));
    }
}

} // namespace
} // namespace vt
