// The designer's undo history, deleting buttons, and the size fields on several buttons.
#include "button/ctlButton.h"
#include "designer/DesignSurface.h"
#include "designer/DesignerWindow.h"
#include "designer/FormHistory.h"
#include "platform/controls/FormFile.h"
#include "support/BmpFixtures.h"
#include "support/ServiceDoubles.h"

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <functional>

namespace vt::test {
namespace {

// A form of two buttons of their own sizes, made by the buttons themselves: "tall" 2295 x 495
// twips at (600, 600) and "wide" 3000 x 300 at (600, 1800), each with three stored faces.
QString writeTwoButtons(const QString& path)
{
    // Each button is laid out and saved by ctlButton itself, so the file holds the properties a
    // real button would write.
    FormData form;
    const struct {
        const char* name;
        std::int32_t left, top, width, height;
        gdi::COLORREF face;
    } buttons[] = {{"tall", 600, 600, 2295, 495, 0x00A06030u}, {"wide", 600, 1800, 3000, 300, 0x003060A0u}};
    for (const auto& b : buttons) {
        ctlButton button;
        button.setDisplayName(QString::fromLatin1(b.name));
        // The button is sized at the origin; its place on the form comes only from the record's
        // left and top below.
        button.Move(0, 0, b.width, b.height);
        button.setCaption(QString::fromLatin1(b.name));
        // Dividing the twip size by 15 gives the face bitmaps' pixel size: "tall" gets 153 x 33
        // and "wide" gets 200 x 20.
        const int w = b.width / 15;
        const int h = b.height / 15;
        // Each face colour differs by one, so the three stored faces are distinct. The skin
        // coordinates start with the button's twip width and height, followed by six margins of
        // 60.
        button.SetSkin(Picture::fromBmp(solidBmp(w, h, b.face)), Picture::fromBmp(solidBmp(w, h, b.face + 1)),
                       Picture::fromBmp(solidBmp(w, h, b.face + 2)),
                       QStringLiteral("%1,%2,60,60,60,60,60,60").arg(b.width).arg(b.height), 0, 1, true);
        ControlRecord record;
        record.name = QString::fromLatin1(b.name);
        record.type = QStringLiteral("ctlButton");
        record.left = b.left;
        record.top = b.top;
        record.width = b.width;
        record.height = b.height;
        button.WriteProperties(record.properties);
        form.controls.push_back(record);
    }
    FormFile::write(path, form);
    return path;
}

class DesignerUndo : public ::testing::Test {
public: // the table of changes below reaches the window through the fixture
    // The window opens the form while the fixture is being built. The check is EXPECT rather than
    // ASSERT because gtest's fatal assertions need a function that returns void.
    DesignerUndo()
    {
        fakes.application.folder = appDir.path();
        EXPECT_TRUE(window.open(writeTwoButtons(dir.filePath(QStringLiteral("two.vfm")))));
    }

    ctlButton& button(const char* name) { return *window.surface().button(QString::fromLatin1(name)); }
    // The form is compared as serialized bytes, so any property change on any button shows up.
    QByteArray form() const { return FormFile::serialize(window.surface().formData()); }
    QStringList selectedNames() const
    {
        QStringList names;
        for (const ctlButton* b : window.surface().selection())
            names.append(b->objectName());
        return names;
    }
    // The event is sent synchronously to the surface as a key press alone, with no release
    // following.
    void key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, qtKey, modifiers);
        QCoreApplication::sendEvent(&window.surface(), &press);
    }

    // Members are constructed in declaration order, so the service doubles and both folders exist
    // before the window and outlive it.
    ScopedServices fakes;
    QTemporaryDir appDir;
    QTemporaryDir dir;
    DesignerWindow window;
};

TEST_F(DesignerUndo, EveryChangeIsUndoneAndRedoneByNameWithItsSelection)
{
    // Each change is paired with the text the undo action must show once the change is made.
    const struct {
        const char* undoText;
        std::function<void(DesignerUndo&)> change;
    } changes[] = {
        {"&Undo Size",
         [](DesignerUndo& t) {
             t.window.widthField().setValue(3600);
             t.window.applyWidthField();
         }},
        {"&Undo Move", [](DesignerUndo& t) { t.key(Qt::Key_Right, Qt::ShiftModifier); }},
        {"&Undo Caption",
         [](DesignerUndo& t) {
             t.window.captionField().setText(QStringLiteral("Aceptar"));
             t.window.applyCaptionField();
         }},
        {"&Undo Add Button", [](DesignerUndo& t) { t.window.surface().addButton(); }},
        {"&Undo Delete tall", [](DesignerUndo& t) { t.window.deleteAction().trigger(); }},
    };
    // Each entry starts with "tall" selected on the opened form, because the previous entry's last
    // undo returns to it.
    for (const auto& c : changes) {
        SCOPED_TRACE(c.undoText);
        window.surface().select(&button("tall"));
        const QByteArray before = form();
        c.change(*this);
        // Pending events run here before the form, selection and undo text are read.
        QCoreApplication::processEvents();
        const QByteArray after = form();
        const QStringList selectedAfter = selectedNames();
        // A change that left the form unchanged stops this entry, since the checks after it would
        // be meaningless.
        ASSERT_NE(after, before);
        EXPECT_TRUE(window.isModified());
        ASSERT_TRUE(window.undoAction().isEnabled());
        EXPECT_EQ(window.undoAction().text(), QString::fromLatin1(c.undoText));

        window.undoAction().trigger();
        EXPECT_EQ(form(), before);
        // Undo restores the selection from before the change, even for adding or deleting a
        // button.
        EXPECT_EQ(selectedNames(), QStringList {QStringLiteral("tall")});
        EXPECT_EQ(window.redoAction().text(),
                  QString::fromLatin1(c.undoText).replace(QStringLiteral("&Undo"), QStringLiteral("&Redo")));

        window.redoAction().trigger();
        EXPECT_EQ(form(), after);
        // Redo restores whatever selection the change itself left, as recorded before the undo.
        EXPECT_EQ(selectedNames(), selectedAfter);
        window.undoAction().trigger(); // each change starts from the opened form
        EXPECT_FALSE(window.isModified()) << "back to the saved form";
        EXPECT_EQ(window.windowTitle(), QStringLiteral("two.vfm - Vantrel Designer"));
    }
    // Ctrl+Z undoes, Ctrl+Shift+Z redoes.
    EXPECT_EQ(window.undoAction().shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_TRUE(window.redoAction().shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Shift+Z"))));
}

// "wide" starts at top 1800 with height 300. Two Down presses move it to 1830, then the height
// field sets 450.
TEST_F(DesignerUndo, StepsUndoInTurnAndANewChangeDropsWhatWasUndone)
{
    const QByteArray opened = form();
    window.surface().select(&button("wide"));
    for (int i = 0; i < 2; ++i) {
        key(Qt::Key_Down);
        // Running events between the presses makes each press its own step instead of one merged
        // move.
        QCoreApplication::processEvents(); // each key press is an event of its own
    }
    window.heightField().setValue(450);
    window.applyHeightField();
    // The change under way becomes its step when undo asks, even before the event loop runs.
    window.history().undo();
    // The first undo removes only the height step, so the top stays 1830 from the two moves.
    EXPECT_EQ(button("wide").Height(), 300);
    EXPECT_EQ(button("wide").Top(), 1830);
    window.history().undo();
    window.history().undo();
    EXPECT_EQ(form(), opened);
    EXPECT_FALSE(window.undoAction().isEnabled());

    window.history().redo();
    // One redo gives 1815 = 1800 + 15, so each Down step moved 15 twips.
    EXPECT_EQ(button("wide").Top(), 1815);
    key(Qt::Key_Left);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.redoAction().isEnabled());
    // Two steps remain: the redone Down press and the new Left press. The undone Down and height
    // steps were dropped.
    EXPECT_EQ(window.history().stack().count(), 2);

    // Saving makes the present form the unmodified one; undo leaves it, redo comes back to it.
    ASSERT_TRUE(window.save());
    window.history().undo();
    EXPECT_TRUE(window.isModified());
    window.history().redo();
    EXPECT_FALSE(window.isModified());
}

// A style sets the faces and the margins of each button, and composing the faces lets waiting
// events run; the whole style is still one step.
TEST_F(DesignerUndo, AStyleIsOneStepEvenWhenComposingLetsEventsRun)
{
    // Every pump now runs the event loop, so events can run while the new faces are composed.
    fakes.pump.onEveryPump = [] { QCoreApplication::processEvents(); };
    window.surface().select(&button("tall"));
    window.surface().select(&button("wide"), true);
    const QByteArray opened = form();
    const PicturePtr face = Picture::fromBmp(solidBmp(30, 30, 0x00336699u));
    // The same face and coordinates go to both selected buttons.
    for (ctlButton* b : window.surface().selection())
        b->SetSkin(face, face, face, QStringLiteral("450,450,90,90,90,90,90,90"), 0, 2, false);
    QCoreApplication::processEvents();
    // Both buttons' skin changes, plus any events they let run, make a single history step.
    EXPECT_EQ(window.history().stack().count(), 1);
    EXPECT_EQ(window.undoAction().text(), QStringLiteral("&Undo Style"));
    window.undoAction().trigger();
    EXPECT_EQ(form(), opened);
}

TEST_F(DesignerUndo, DeleteRemovesTheSelectedButtonsAndUndoBringsThemBack)
{
    // With nothing selected, Delete is disabled.
    EXPECT_FALSE(window.deleteAction().isEnabled()); // nothing selected
    EXPECT_EQ(window.deleteAction().shortcut(), QKeySequence(QKeySequence::Delete));
    const QByteArray opened = form();
    window.surface().select(&button("tall"));
    window.surface().select(&button("wide"), true);
    ASSERT_TRUE(window.deleteAction().isEnabled());
    window.deleteAction().trigger();
    EXPECT_TRUE(window.surface().buttons().isEmpty());
    EXPECT_TRUE(window.surface().selection().isEmpty());
    // Once the selection is emptied, Delete and the size fields are disabled.
    EXPECT_FALSE(window.deleteAction().isEnabled());
    EXPECT_FALSE(window.widthField().isEnabled());
    EXPECT_TRUE(window.isModified());
    QCoreApplication::processEvents();
    // With more than one button deleted, the undo text gives the count instead of a name.
    EXPECT_EQ(window.undoAction().text(), QStringLiteral("&Undo Delete 2 Buttons"));

    window.undoAction().trigger();
    EXPECT_EQ(form(), opened);
    EXPECT_EQ(selectedNames(), (QStringList {QStringLiteral("tall"), QStringLiteral("wide")}));
    EXPECT_TRUE(window.deleteAction().isEnabled());
    // 200 pixels is 3000 / 15, the width of the face stored for "wide" when the form was written.
    EXPECT_EQ(button("wide").PicState1()->pixelWidth(), 200); // its faces came back with it
}

TEST_F(DesignerUndo, EachSizeFieldChangesOnlyTheSizeItNamesOnEverySelectedButton)
{
    window.surface().select(&button("tall"));
    window.surface().select(&button("wide"), true);
    // With two buttons selected, the fields show the values of "tall", which was selected first.
    EXPECT_EQ(window.widthField().value(), 2295); // the first selected button's
    EXPECT_EQ(window.heightField().value(), 495);

    window.widthField().setValue(2700);
    // Emitting editingFinished applies the field the way pressing Enter does.
    emit window.widthField().editingFinished(); // as Enter in the field
    EXPECT_EQ(button("tall").Width(), 2700);
    EXPECT_EQ(button("wide").Width(), 2700);
    EXPECT_EQ(button("tall").Height(), 495);
    EXPECT_EQ(button("wide").Height(), 300);
    // Only the first coordinate follows the new width; the height 300 and the 60 margins stay.
    EXPECT_EQ(button("wide").Skin_Cords(), QStringLiteral("2700,300,60,60,60,60,60,60"));

    window.heightField().setValue(600);
    emit window.heightField().editingFinished();
    EXPECT_EQ(button("tall").Height(), 600);
    // The height field leaves both widths at 2700 from the width change before it.
    EXPECT_EQ(button("wide").Height(), 600);
    EXPECT_EQ(button("tall").Width(), 2700);
    EXPECT_EQ(button("wide").Width(), 2700);
    // The faces are resized along with the button: 2700 / 15 = 180 and 600 / 15 = 40.
    EXPECT_EQ(button("wide").PicState1()->pixelWidth(), 180);
    EXPECT_EQ(button("wide").PicState1()->pixelHeight(), 40);
}

// With no room beside or below the window, the page docks in it; the form beside it keeps its own
// width, the window growing for the page or the page floating when the screen cannot hold both.
TEST_F(DesignerUndo, TheDockedPageNeverSqueezesTheForm)
{
#if defined(_WIN32)
    GTEST_SKIP() << "the minimal platform the Windows tests draw on places windows in no screen area";
#endif
    const QRect screenArea = window.screen()->availableGeometry();
    // The window is shown on the left half of the screen, then grown to the whole available area,
    // so there is no room beside or below it for the page.
    window.setGeometry(screenArea.adjusted(0, 0, -screenArea.width() / 2, 0));
    window.show();
    window.setGeometry(screenArea);
    QCoreApplication::processEvents();
    window.surface().select(&button("tall"));
    window.showStylePage();
    QCoreApplication::processEvents();
    auto* dock = qobject_cast<QDockWidget*>(window.stylePageHost());
    ASSERT_NE(dock, nullptr) << "no room beside the window: the page docks";
    auto* scroll = qobject_cast<QScrollArea*>(window.centralWidget());
    ASSERT_NE(scroll, nullptr);
    // A docked page shares the window with the scroll area, so the scroll area's viewport must
    // still fit the form's minimum width. A floating page leaves the whole window to the form.
    if (!dock->isFloating())
        EXPECT_GE(scroll->viewport()->width(), window.surface().minimumWidth());
    else
        EXPECT_GE(window.width(), window.surface().minimumWidth());
    // Either the page floats, or the window has grown wider than the half screen it started at.
    EXPECT_TRUE(dock->isFloating() || window.width() > screenArea.width() / 2);
}

} // namespace
} // namespace vt::test
