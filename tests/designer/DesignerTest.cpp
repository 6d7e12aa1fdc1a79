// The design-time host: opening a form file, selecting and sizing buttons, adding one, styling
// through the style page, saving, and the question on close.
#include "RecordingFileSystem.h"
#include "stylepage/ThemeFixture.h"

#include "button/ctlButton.h"
#include "designer/DesignSurface.h"
#include "designer/DesignerWindow.h"
#include "designer/FormHistory.h"
#include "designer/PagePlacement.h"
#include "designer/SelectionOverlay.h"
#include "platform/RuntimeError.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/FileListBox.h"
#include "platform/controls/FormFile.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/Timer.h"
#include "skin/BusyGate.h"
#include "stylepage/shtStyles.h"
#include "support/BmpFixtures.h"
#include "support/ServiceDoubles.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vt::test {
namespace {

// The made form's normal face; hover and pressed add 1 and 2, changing only the low byte, red in a
// COLORREF.
constexpr gdi::COLORREF kFace = 0x00A06030u;
const QString kButtonName = QStringLiteral("cmd_desbloquear");

// Packs the centre pixel as a COLORREF, red low, green at bits 8-15, blue at 16-23, so qRgb(0x30,
// 0x60, 0xA0) gives 0x00A06030, which is kFace.
gdi::COLORREF middlePixel(const PicturePtr& picture)
{
    const QImage image = picture->image();
    const QRgb rgb = image.pixel(image.width() / 2, image.height() / 2);
    return static_cast<gdi::COLORREF>(qRed(rgb)) | (static_cast<gdi::COLORREF>(qGreen(rgb)) << 8)
        | (static_cast<gdi::COLORREF>(qBlue(rgb)) << 16);
}

// The committed main window form file, if the source tree has one yet.
QString committedMainForm()
{
    // The assets folder comes from a build-time macro; the first frmindex* file holding the button
    // is used.
    const QDir assets(QStringLiteral(VANTREL_ASSETS_DIR));
    for (const QString& name : assets.entryList({QStringLiteral("frmindex*")}, QDir::Files)) {
        const QString path = assets.filePath(name);
        // A file that fails to read raises RuntimeError and is skipped, so a damaged one falls
        // through to the next name.
        try {
            if (FormFile::read(path).find(kButtonName))
                return path;
        } catch (const RuntimeError&) {
        }
    }
    return {};
}

// A form like the main window's, made by the button itself: cmd_desbloquear with three stored faces
// of 153 x 33 pixels and the theme numbers 19 and 20, and a label the designer only shows.
void writeMainForm(const QString& path, bool preferCommitted = true)
{
    // With preferCommitted false a form is always made here, so its label and button values are
    // known exactly.
    const QString committed = preferCommitted ? committedMainForm() : QString();
    if (!committed.isEmpty()) {
        ASSERT_TRUE(QFile::copy(committed, path));
        return;
    }
    ctlButton button;
    button.setDisplayName(kButtonName);
    button.Move(0, 0, 2295, 495);
    button.setCaption(QStringLiteral("Desbloquear"));
    const PicturePtr face = Picture::fromBmp(solidBmp(153, 33, kFace));
    // True keeps these faces as they are; they are already 153 x 33, the size that matches 2295 x
    // 495 twips.
    button.SetSkin(face, Picture::fromBmp(solidBmp(153, 33, kFace + 1)), Picture::fromBmp(solidBmp(153, 33, kFace + 2)),
                   QStringLiteral("2295,495,60,60,60,60,60,60"), 19, 20, true);
    FormData form;
    ControlRecord label;
    label.name = QStringLiteral("lbl_info");
    label.type = QStringLiteral("Label");
    label.left = 120;
    label.top = 1200;
    label.width = 7000;
    label.height = 255;
    label.properties.WriteProperty(QStringLiteral("Caption"), PropertyValue::text(QStringLiteral("Seleccione")));
    form.controls.push_back(label);
    ControlRecord record;
    record.name = kButtonName;
    record.type = QStringLiteral("ctlButton");
    record.left = 2640;
    record.top = 3360;
    record.width = 2295;
    record.height = 495;
    // The button writes its own properties, the faces and numbers included, into the record that
    // is saved.
    button.WriteProperties(record.properties);
    form.controls.push_back(record);
    // The label comes first and the button second; ControlsShownOnlyAreSavedAsTheyWereRead checks
    // this order.
    FormFile::write(path, form);
}

// A full click at (3, 3), sent straight to the widget, so no hit testing or window activation is
// involved.
void press(QWidget& widget, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF at(3, 3);
    QMouseEvent down(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, modifiers);
    QMouseEvent up(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::NoButton, modifiers);
    QCoreApplication::sendEvent(&widget, &down);
    QCoreApplication::sendEvent(&widget, &up);
}

class Designer : public ::testing::Test {
protected:
    Designer()
    {
        // The application folder points at an empty temporary folder for each test.
        fakes.application.folder = appDir.path();
        // Every test starts from a fresh form in its own temporary folder.
        writeMainForm(formPath);
    }

    ctlButton& mainButton(DesignerWindow& window)
    {
        ctlButton* button = window.surface().button(kButtonName);
        // A missing button throws, so the test fails with a message instead of using a null
        // pointer.
        if (!button)
            throw std::logic_error("the form has no cmd_desbloquear");
        return *button;
    }

    ScopedServices fakes;
    QTemporaryDir appDir;
    QTemporaryDir dir;
    QString formPath = dir.filePath(QStringLiteral("frmindex.vfm"));
};

TEST_F(Designer, OpensTheFormWithStoredFacesAndReadsNoThemeFile)
{
    // The stored face is read from the file before any window opens, so it can be compared with
    // what the designer shows.
    const PicturePtr stored
        = FormFile::read(formPath).find(kButtonName)->properties.ReadProperty(QStringLiteral("PicState1")).toPicture();
    // Every file the open touches is recorded; no theme file may be among them.
    ScopedRecordingFiles recorded;
    DesignerWindow window;

    ASSERT_TRUE(window.open(formPath));

    const ctlButton& button = mainButton(window);
    EXPECT_EQ(button.Left(), 2640);
    EXPECT_EQ(button.Top(), 3360);
    EXPECT_EQ(button.Width(), 2295);
    EXPECT_EQ(button.Height(), 495);
    EXPECT_EQ(button.Skin_Cords(), QStringLiteral("2295,495,60,60,60,60,60,60"));
    EXPECT_EQ(button.theme_file_no(), 19);
    EXPECT_EQ(button.theme_no(), 20);
    ASSERT_TRUE(button.PicState1());
    EXPECT_EQ(button.PicState1()->image(), stored->image());
    EXPECT_TRUE(recorded.files().themePaths().isEmpty()) << recorded.files().themePaths().join(' ').toStdString();
    EXPECT_FALSE(window.isModified());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("frmindex.vfm - Vantrel Designer"));

    // Shown, the button shows its stored normal face.
    window.show();
    // pixels() is null until the surface has drawn, which is why the window is shown first.
    const QImage* shown = button.surface().pixels();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->pixel(shown->width() / 2, 2), stored->image().pixel(shown->width() / 2, 2));
}

TEST_F(Designer, DamagedOrMissingFormIsReportedAndChangesNothing)
{
    DesignerWindow window;
    ASSERT_TRUE(window.open(formPath));
    const QString bad = dir.filePath(QStringLiteral("bad.vfm"));
    const QByteArray good = [&] {
        QFile file(formPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // Three kinds of bad content: not JSON, the good file cut in half, and empty. Each gives
    // exactly one style-16 message and keeps the form that was open.
    for (const QByteArray& content : {QByteArray("not json"), good.left(good.size() / 2), QByteArray()}) {
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        fakes.messageBox.shown.clear();
        EXPECT_FALSE(window.open(bad));
        ASSERT_EQ(fakes.messageBox.shown.size(), 1u);
        EXPECT_EQ(fakes.messageBox.shown.front().style, 16);
        EXPECT_EQ(window.path(), formPath);
        EXPECT_NE(window.surface().button(kButtonName), nullptr);
    }
    // A missing file is refused as well.
    EXPECT_FALSE(window.open(dir.filePath(QStringLiteral("missing.vfm"))));
}

TEST_F(Designer, ClickSelectsCtrlClickAddsAndRemovesEmptyClickClears)
{
    DesignerWindow window;
    ASSERT_TRUE(window.open(formPath));
    ctlButton& first = mainButton(window);
    ctlButton* second = window.surface().addButton();
    // Adding a button selects it, so the selection is cleared to make the first plain click select
    // only the first button.
    window.surface().clearSelection();
    int clicks = 0;
    QObject::connect(&first, &ctlButton::Click, [&] { ++clicks; });
    const auto* overlay = window.surface().findChild<SelectionOverlay*>();
    ASSERT_NE(overlay, nullptr);

    press(first);
    EXPECT_EQ(window.surface().selection(), QList<ctlButton*>({&first}));
    // Ctrl adds a button to the selection, a second Ctrl click removes it, and a click on the
    // empty surface clears the selection and the overlay marks.
    press(*second, Qt::ControlModifier);
    EXPECT_EQ(window.surface().selection(), QList<ctlButton*>({&first, second}));
    EXPECT_EQ(overlay->marked(), QList<QWidget*>({&first, second}));
    press(first, Qt::ControlModifier);
    EXPECT_EQ(window.surface().selection(), QList<ctlButton*>({second}));
    press(window.surface());
    EXPECT_TRUE(window.surface().selection().isEmpty());
    EXPECT_TRUE(overlay->marked().isEmpty());

    EXPECT_EQ(clicks, 0) << "a button at design time is selected, not pressed";
    EXPECT_EQ(first.CurrentState(), 0);
}

TEST_F(Designer, SizeFieldsResizeTheSelectedButtonWhichRecomposesItsFaces)
{
    DesignerWindow window;
    ASSERT_TRUE(window.open(formPath));
    ctlButton& button = mainButton(window);
    press(button);
    EXPECT_EQ(window.widthField().value(), 2295);
    EXPECT_EQ(window.heightField().value(), 495);

    // 3000 twips is 200 pixels and 600 twips is 40 pixels; the fields only take effect when
    // applied.
    window.widthField().setValue(3000);
    window.heightField().setValue(600);
    window.applySizeFields();

    EXPECT_EQ(button.Width(), 3000);
    EXPECT_EQ(button.Height(), 600);
    EXPECT_EQ(button.Skin_Cords(), QStringLiteral("3000,600,60,60,60,60,60,60"));
    EXPECT_EQ(button.PicState1()->pixelWidth(), 200);
    EXPECT_EQ(button.PicState1()->pixelHeight(), 40);
    EXPECT_TRUE(window.isModified());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("frmindex.vfm* - Vantrel Designer"));
}

TEST_F(Designer, NewButtonTakesItsNameAsCaptionAndIsSavedAndReopened)
{
    // The file is read before the designer touches it, so the shown-only controls can be compared
    // after the save.
    const FormData original = FormFile::read(formPath);
    DesignerWindow window;
    ASSERT_TRUE(window.open(formPath));
    ctlButton* added = window.surface().addButton();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->objectName(), QStringLiteral("ctlButton1"));
    EXPECT_EQ(added->Caption(), QStringLiteral("ctlButton1"));
    // A new button is 2160 x 870 twips and is left selected.
    EXPECT_EQ(added->Width(), 2160);
    EXPECT_EQ(added->Height(), 870);
    EXPECT_EQ(window.surface().selection(), QList<ctlButton*>({added}));
    EXPECT_TRUE(window.isModified());
    // Numbering goes on from the last added button, so the next one is ctlButton2.
    EXPECT_EQ(window.surface().addButton()->objectName(), QStringLiteral("ctlButton2"));

    ASSERT_TRUE(window.save());
    EXPECT_FALSE(window.isModified());

    const FormData saved = FormFile::read(formPath);
    ASSERT_NE(saved.find(QStringLiteral("ctlButton1")), nullptr);
    // The controls the designer only shows are written back as they were read.
    for (const ControlRecord& before : original.controls) {
        if (before.type == QStringLiteral("ctlButton"))
            continue;
        const ControlRecord* after = saved.find(before.name);
        ASSERT_NE(after, nullptr) << before.name.toStdString();
        EXPECT_EQ(after->type, before.type);
        EXPECT_EQ(after->left, before.left);
        EXPECT_EQ(after->height, before.height);
        EXPECT_EQ(after->properties.entries().size(), before.properties.entries().size());
    }
    DesignerWindow reopened;
    ASSERT_TRUE(reopened.open(formPath));
    EXPECT_EQ(reopened.surface().buttons().size(), window.surface().buttons().size());
    EXPECT_EQ(reopened.surface().button(QStringLiteral("ctlButton1"))->Caption(), QStringLiteral("ctlButton1"));
}

TEST_F(Designer, FailedSaveKeepsTheFileAndTheChangesMarked)
{
    DesignerWindow window;
    ASSERT_TRUE(window.open(formPath));
    window.surface().addButton();
    // The form's folder goes away and a plain file takes its name: nothing can be written there.
    const QString folder = dir.filePath(QStringLiteral("sub"));
    QDir().mkpath(folder);
    const QString inside = folder + QStringLiteral("/form.vfm");
    ASSERT_TRUE(QFile::copy(formPath, inside));
    DesignerWindow other;
    ASSERT_TRUE(other.open(inside));
    other.surface().addButton();
    // The folder is removed and a plain file takes its name, so the path inside it cannot be
    // written.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // The failed save shows one style-16 message and leaves the changes marked.
    EXPECT_FALSE(other.save());
    ASSERT_EQ(fakes.messageBox.shown.size(), 1u);
    EXPECT_EQ(fakes.messageBox.shown.front().style, 16);
    EXPECT_TRUE(other.isModified());
}

TEST_F(Designer, ControlsShownOnlyAreSavedAsTheyWereRead)
{
    // A made form, not the committed one, so the label's exact values can be checked.
    const QString made = dir.filePath(QStringLiteral("made.vfm"));
    writeMainForm(made, false);
    DesignerWindow window;
    ASSERT_TRUE(window.open(made));
    window.surface().addButton();
    ASSERT_TRUE(window.save());

    const FormData saved = FormFile::read(made);
    // Label, main button, then the added button: read order is kept and new buttons go last.
    ASSERT_EQ(saved.controls.size(), 3u);
    const ControlRecord& label = saved.controls.front();
    EXPECT_EQ(label.name, QStringLiteral("lbl_info"));
    EXPECT_EQ(label.type, QStringLiteral("Label"));
    EXPECT_EQ(label.left, 120);
    EXPECT_EQ(label.top, 1200);
    EXPECT_EQ(label.width, 7000);
    EXPECT_EQ(label.height, 255);
    EXPECT_EQ(label.properties.ReadProperty(QStringLiteral("Caption")).toText(), QStringLiteral("Seleccione"));
    EXPECT_EQ(saved.controls[1].name, kButtonName);
    EXPECT_EQ(saved.controls[2].name, QStringLiteral("ctlButton1"));
}

// answer is the fake message box's reply; saved says whether ctlButton1 is in the file afterwards.
struct CloseCase {
    const char* name;
    int answer;
    bool saved;
    bool leaves; // whether the form is left (the window closed, the other form opened)
};

class CloseQuestion : public Designer, public ::testing::WithParamInterface<CloseCase> { };

// Every way out of a form with unsaved changes: closing the window, Quit (Ctrl+Q), opening another form.
TEST_P(CloseQuestion, UnsavedChangesAreOfferedForSavingOnEveryWayOut)
{
    const CloseCase& c = GetParam();
    fakes.messageBox.answer = c.answer;
    const QString other = dir.filePath(QStringLiteral("other.vfm"));
    ASSERT_TRUE(QFile::copy(formPath, other));
    // The original bytes are written back before each way out, so a save by the "yes" case does
    // not carry over into the next one.
    const QByteArray original = [&] {
        QFile file(formPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // Each way out returns whether the form was left.
    const std::vector<std::pair<const char*, std::function<bool(DesignerWindow&)>>> waysOut = {
        {"close", [](DesignerWindow& w) { return w.close(); }},
        {"ctrl+q",
         [](DesignerWindow& w) {
             auto* quit = w.findChild<QAction*>(QStringLiteral("quit"));
             // The action is looked up by object name and must be bound to Ctrl+Q, or the test
             // stops.
             if (!quit || quit->shortcut() != QKeySequence(Qt::CTRL | Qt::Key_Q))
                 throw std::logic_error("no Quit on Ctrl+Q");
             w.show();
             quit->trigger();
             // Quit counts as leaving when the window is no longer visible.
             return !w.isVisible();
         }},
        {"open another", [&](DesignerWindow& w) { return w.open(other); }},
    };
    for (const auto& [way, leave] : waysOut) {
        SCOPED_TRACE(way);
        QFile restore(formPath);
        ASSERT_TRUE(restore.open(QIODevice::WriteOnly));
        restore.write(original);
        restore.close();
        fakes.messageBox.shown.clear();
        DesignerWindow window;
        ASSERT_TRUE(window.open(formPath));
        window.surface().addButton();

        // The question is asked exactly once, and leaving depends only on the answer given.
        EXPECT_EQ(leave(window), c.leaves);

        ASSERT_EQ(fakes.messageBox.shown.size(), 1u);
        EXPECT_EQ(fakes.messageBox.shown.front().style, 35); // Yes, No and Cancel, question icon
        EXPECT_EQ(fakes.messageBox.shown.front().text, QStringLiteral("Save the changes to frmindex.vfm?"));
        // The file holds the new button only when the answer was Yes.
        EXPECT_EQ(FormFile::read(formPath).find(QStringLiteral("ctlButton1")) != nullptr, c.saved);
        if (!c.leaves) {
            // The window keeps the form and its unsaved change.
            EXPECT_EQ(window.path(), formPath);
            EXPECT_TRUE(window.isModified());
            EXPECT_NE(window.surface().button(QStringLiteral("ctlButton1")), nullptr);
        }
        // Hidden first, then closed with No, so the last close ends the window without saving; the
        // case's answer is then restored for the next way out.
        window.hide();
        fakes.messageBox.answer = MessageBoxService::No; // let the window go at the end
        window.close();
        fakes.messageBox.answer = c.answer;
    }
}

// Each instance is named after its case, such as yesSaves.
INSTANTIATE_TEST_SUITE_P(Designer, CloseQuestion,
                         ::testing::Values(CloseCase {"yesSaves", MessageBoxService::Yes, true, true},
                                           CloseCase {"noDiscards", MessageBoxService::No, false, true},
                                           CloseCase {"cancelKeeps", MessageBoxService::Cancel, false, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The question is worded in the system's language, the one its Yes, No and Cancel buttons speak.
TEST_F(Designer, SaveQuestionSpeaksTheSystemsLanguage)
{
    // The test expects Spanish to get its own wording, and German, which has none here, to get the
    // English one.
    const std::pair<QLocale::Language, const char*> cases[] = {
        {QLocale::Spanish, "\xc2\xbfGuardar los cambios en frmindex.vfm?"},
        {QLocale::English, "Save the changes to frmindex.vfm?"},
        {QLocale::German, "Save the changes to frmindex.vfm?"},
    };
    // The default locale is saved here and restored after the loop, so later tests use it.
    const QLocale before;
    fakes.messageBox.answer = MessageBoxService::No;
    for (const auto& [language, question] : cases) {
        QLocale::setDefault(QLocale(language));
        fakes.messageBox.shown.clear();
        DesignerWindow window;
        ASSERT_TRUE(window.open(formPath));
        window.surface().addButton();
        window.close();
        ASSERT_EQ(fakes.messageBox.shown.size(), 1u);
        EXPECT_EQ(fakes.messageBox.shown.front().text, QString::fromUtf8(question));
    }
    QLocale::setDefault(before);
}

// A drag with the left button from one point of the target to another (pixels of the target where
// the press is made), with a step half-way; all events go to the target, as the mouse grab sends them.
void drag(QWidget& target, QPoint from, QPoint to)
{
    // Integer halves: from (3, 3) to (13, -1) the step lands at (8, 1).
    const QPoint half = from + (to - from) / 2;
    // The screen points are fixed before anything moves: the mouse moves over the screen.
    const QPointF fromOnScreen = target.mapToGlobal(QPointF(from));
    const QPointF halfOnScreen = target.mapToGlobal(QPointF(half));
    const QPointF toOnScreen = target.mapToGlobal(QPointF(to));
    QMouseEvent down(QEvent::MouseButtonPress, from, fromOnScreen, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &down);
    QMouseEvent step(QEvent::MouseMove, half, halfOnScreen, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &step);
    QMouseEvent end(QEvent::MouseMove, to, toOnScreen, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &end);
    QMouseEvent up(QEvent::MouseButtonRelease, to, toOnScreen, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &up);
}

TEST_F(Designer, DraggingAButtonMovesTheSelectionByTheDraggedAmount)
{
    DesignerWindow window;
    ASSERT_TRUE(window.open(formPath));
    ctlButton& button = mainButton(window);
    ctlButton* added = window.surface().addButton();
    const std::int32_t addedLeft = added->Left();
    const std::int32_t addedTop = added->Top();
    window.surface().clearSelection();
    press(button);
    press(*added, Qt::ControlModifier);
    // Saving clears the changes mark, so the mark set afterwards comes from the drag.
    ASSERT_TRUE(window.save());

    // 10 pixels are 150 twips and 4 pixels are 60; both selected buttons move by this amount.
    drag(button, {3, 3}, {13, -1}); // 10 pixels right, 4 up

    EXPECT_EQ(button.Left(), 2640 + 150);
    EXPECT_EQ(button.Top(), 3360 - 60);
    EXPECT_EQ(added->Left(), addedLeft + 150);
    EXPECT_EQ(added->Top(), addedTop - 60);
    EXPECT_EQ(button.Width(), 2295);
    // A drag keeps the selection it moved.
    EXPECT_EQ(window.surface().selection(), QList<ctlButton*>({&button, added}));
    EXPECT_TRUE(window.isModified());
}

TEST_F(Designer, DraggingAGripResizesFromThatCornerAndTheFieldsFollow)
{
    DesignerWindow window;
    ASSERT_TRUE(window.open(formPath));
    ctlButton& button = mainButton(window);
    press(button);
    // The bottom-right grip lies on the frame one pixel outside the button's corner.
    const QPoint grip = button.geometry().bottomRight() + QPoint(2, 2);

    // 20 pixels add 300 twips and 6 add 90, giving 2595 x 585, recomposed at 173 x 39 pixels (2595
    // / 15, 585 / 15).
    drag(window.surface(), grip, grip + QPoint(20, 6));

    EXPECT_EQ(button.Left(), 2640);
    EXPECT_EQ(button.Top(), 3360);
    EXPECT_EQ(button.Width(), 2295 + 300);
    EXPECT_EQ(button.Height(), 495 + 90);
    EXPECT_EQ(button.Skin_Cords(), QStringLiteral("2595,585,60,60,60,60,60,60"));
    EXPECT_EQ(button.PicState1()->pixelWidth(), 173);
    EXPECT_EQ(button.PicState1()->pixelHeight(), 39);
    EXPECT_EQ(window.widthField().value(), 2595);
    EXPECT_EQ(window.heightField().value(), 585);
    EXPECT_EQ(window.surface().selection(), QList<ctlButton*>({&button})) << "a grip drag keeps the selection";
    EXPECT_TRUE(window.isModified());

    // The top-left grip keeps the bottom-right corner in place.
    const QPoint topLeft = button.geometry().topLeft() - QPoint(2, 2);
    drag(window.surface(), topLeft, topLeft + QPoint(4, 2));
    EXPECT_EQ(button.Left(), 2640 + 60);
    EXPECT_EQ(button.Top(), 3360 + 30);
    EXPECT_EQ(button.Width(), 2595 - 60);
    EXPECT_EQ(button.Height(), 585 - 30);
}

TEST_F(Designer, ArrowKeysMoveTheSelectionByOnePixelOrEightWithShift)
{
    DesignerWindow window;
    ASSERT_TRUE(window.open(formPath));
    ctlButton& button = mainButton(window);
    press(button);
    struct Step {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::int32_t left, top;
    };
    // One pixel is 15 twips and Shift moves 8 pixels, 120 twips: 2640 + 15 = 2655, 3360 + 15 =
    // 3375, 2655 - 120 = 2535, 3375 - 120 = 3255.
    const Step steps[] = {{Qt::Key_Right, Qt::NoModifier, 2655, 3360},
                          {Qt::Key_Down, Qt::NoModifier, 2655, 3375},
                          {Qt::Key_Left, Qt::ShiftModifier, 2535, 3375},
                          {Qt::Key_Up, Qt::ShiftModifier, 2535, 3255}};
    for (const Step& s : steps) {
        QKeyEvent key(QEvent::KeyPress, s.key, s.modifiers);
        QCoreApplication::sendEvent(&window.surface(), &key);
        EXPECT_EQ(button.Left(), s.left) << s.key;
        EXPECT_EQ(button.Top(), s.top) << s.key;
    }
    EXPECT_TRUE(window.isModified());
}

TEST_F(Designer, CaptionFieldNamesTheSelectedButton)
{
    DesignerWindow window;
    ASSERT_TRUE(window.open(formPath));
    // With nothing selected the field is disabled; adding a button selects it and fills the field
    // with its caption.
    EXPECT_FALSE(window.captionField().isEnabled());
    ctlButton* added = window.surface().addButton();
    EXPECT_EQ(window.captionField().text(), QStringLiteral("ctlButton1"));
    window.captionField().setText(QStringLiteral("Aceptar"));
    // The text reaches the button only when applied, and it survives a save and a reopen.
    window.applyCaptionField();
    EXPECT_EQ(added->Caption(), QStringLiteral("Aceptar"));
    ASSERT_TRUE(window.save());
    DesignerWindow reopened;
    ASSERT_TRUE(reopened.open(formPath));
    EXPECT_EQ(reopened.surface().button(QStringLiteral("ctlButton1"))->Caption(), QStringLiteral("Aceptar"));
}

// The style page's frame beside a form at (100, 50), 600 x 400, on screens of several sizes.
TEST(StylePagePlacement, GoesRightElseBelowElseDocks)
{
    // The form's right edge is at 700 and its bottom at 450; the page needs 470 across and 380
    // down.
    const QRect form(100, 50, 600, 400);
    const QSize page(470, 380);
    struct Case {
        const char* name;
        QRect screen;
        PagePlacement::Side side;
        QPoint topLeft;
    };
    // Right fits when the screen reaches 700 + 470 = 1170, and 420 - 380 pushes it up to 40; below
    // needs 450 + 380 = 830 down, and 560 - 470 pushes it left to 90; a 1024 x 768 screen has room
    // for neither.
    const Case cases[] = {
        {"room at the right", QRect(0, 0, 1280, 1024), PagePlacement::Side::Right, QPoint(700, 50)},
        {"exactly room at the right", QRect(0, 0, 1170, 500), PagePlacement::Side::Right, QPoint(700, 50)},
        {"right, pushed up to stay on screen", QRect(0, 0, 1280, 420), PagePlacement::Side::Right, QPoint(700, 40)},
        {"no room at the right: below", QRect(0, 0, 1169, 1024), PagePlacement::Side::Below, QPoint(100, 450)},
        {"below, pushed left", QRect(0, 0, 560, 1024), PagePlacement::Side::Below, QPoint(90, 450)},
        {"no room anywhere: docked", QRect(0, 0, 1024, 768), PagePlacement::Side::Dock, QPoint()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PagePlacement placement = PagePlacement::beside(form, page, c.screen);
        EXPECT_EQ(placement.side, c.side);
        if (c.side != PagePlacement::Side::Dock) {
            EXPECT_EQ(placement.topLeft, c.topLeft);
            // A placed page never covers the form.
            EXPECT_FALSE(QRect(placement.topLeft, page).intersects(form));
        }
    }
}

TEST_F(Designer, CloseWithoutChangesAsksNothing)
{
    DesignerWindow window;
    ASSERT_TRUE(window.open(formPath));
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(fakes.messageBox.shown.empty());
}

// Pictures 4, 5 and 6 of the fixture theme have the margins (x 6, y 5), (2, 6) and (3, 7) pixels.
TEST_F(Designer, StyleChosenOnThePageIsSavedAndComesBackWithoutTheTheme)
{
    QTemporaryDir themes;
    // The settings point the style page at the folder holding the fixture theme.
    writeTheme(themes.filePath(QStringLiteral("Sample.vqs")), 9);
    services().settings().save(QStringLiteral("Morvane"), QStringLiteral("Button Themes"), QStringLiteral("Path"),
                               themes.path());
    const QString copy = dir.filePath(QStringLiteral("copy.vfm"));
    ASSERT_TRUE(QFile::copy(formPath, copy));
    {
        DesignerWindow window;
        ASSERT_TRUE(window.open(copy));
        ctlButton& button = mainButton(window);
        press(button);
        shtStyles& page = window.showStylePage();
        EXPECT_EQ(page.SelectedControls(), QList<QObject*>({&button}));
        page.Timer1().Fire(); // the button's file number 19 is not in this folder: nothing is picked
        EXPECT_TRUE(page.ThemePictures().empty());

        page.File1().setListIndex(0);
        // Each margin in pixels times 15 gives a cords field: picture 4 gives 90,75, picture 5
        // gives 30,90 and picture 6 gives 45,105.
        press(page.State1()(1));

        EXPECT_EQ(button.Skin_Cords(), QStringLiteral("2295,495,90,75,30,90,45,105"));
        EXPECT_EQ(button.theme_file_no(), 0);
        EXPECT_EQ(button.theme_no(), 1);
        EXPECT_EQ(button.PicState1()->pixelWidth(), 153);
        // The normal face is composed from theme picture 4, so its middle has that picture's
        // colour.
        EXPECT_EQ(middlePixel(button.PicState1()), themeColour(4));
        EXPECT_TRUE(window.isModified());
        // The page's caption, and the title of the window holding it, name the style applied; the
        // change is one step of the history.
        EXPECT_TRUE(page.Caption().endsWith(QStringLiteral(" - Theme File Selected : Sample.vqs , Style Selected : 1")))
            << page.Caption().toStdString();
        EXPECT_EQ(window.stylePageHost()->windowTitle(), page.Caption());
        QCoreApplication::processEvents();
        EXPECT_EQ(window.undoAction().text(), QStringLiteral("&Undo Style"));
        EXPECT_EQ(window.history().stack().count(), 1);
        ASSERT_TRUE(window.save());
    }
    // Removing the theme folder shows that the reopened faces come from the form alone.
    ASSERT_TRUE(themes.remove());

    ScopedRecordingFiles recorded;
    DesignerWindow reopened;
    ASSERT_TRUE(reopened.open(copy));
    const ctlButton& button = mainButton(reopened);
    EXPECT_EQ(button.Skin_Cords(), QStringLiteral("2295,495,90,75,30,90,45,105"));
    EXPECT_EQ(button.theme_no(), 1);
    EXPECT_EQ(middlePixel(button.PicState1()), themeColour(4));
    EXPECT_EQ(middlePixel(button.PicState2()), themeColour(5));
    EXPECT_EQ(middlePixel(button.PicState3()), themeColour(6));
    EXPECT_TRUE(recorded.files().themePaths().isEmpty());
}

} // namespace
} // namespace vt::test

namespace vt::test {
namespace {

// The form of the fixture with other Skin_Cords stored for the button.
QString formWithCords(const QString& from, const QString& to, const QString& cords)
{
    // Every other control and property is copied unchanged; only the button's Skin_Cords is
    // replaced.
    FormData form = FormFile::read(from);
    for (ControlRecord& control : form.controls)
        if (control.name == kButtonName)
            control.properties.WriteProperty(QStringLiteral("Skin_Cords"), PropertyValue::text(cords));
    FormFile::write(to, form);
    return to;
}

// A margin too large for 32 bits makes composing the faces raise the overflow error in the middle
// of a resize: the error is shown (style 16), the designer goes on, and the form, its buttons and
// the changes mark stay as they were.
TEST_F(Designer, AnErrorWhileResizingIsShownAndLeavesTheFormAsItWas)
{
    // 3000000000 is beyond the 32-bit signed range, and 1e308 is far beyond it.
    const QString cases[] = {
        QStringLiteral("2295,495,3000000000,60,60,60,60,60"), // fails on the first face
        QStringLiteral("2295,495,60,60,1e308,60,60,60"),      // fails after the first face is made
    };
    for (const QString& cords : cases) {
        SCOPED_TRACE(cords.toStdString());
        const QString path = formWithCords(formPath, dir.filePath(QStringLiteral("hostile.vfm")), cords);
        DesignerWindow window;
        ASSERT_TRUE(window.open(path));
        // The whole form is serialized before the resize, so any change to it at all would show in
        // the comparison.
        const QByteArray before = FormFile::serialize(window.surface().formData());
        press(mainButton(window));
        fakes.messageBox.shown.clear();

        window.widthField().setValue(3000);
        // editingFinished is emitted directly, so the resize runs as it would after Enter in the
        // field.
        emit window.widthField().editingFinished(); // as Enter in the field

        ASSERT_EQ(fakes.messageBox.shown.size(), 1u);
        EXPECT_EQ(fakes.messageBox.shown.front().style, 16);
        EXPECT_EQ(fakes.messageBox.shown.front().text, QStringLiteral("Overflow"));
        EXPECT_EQ(FormFile::serialize(window.surface().formData()), before);
        EXPECT_EQ(mainButton(window).Width(), 2295);
        // The field goes back to the button's width as well.
        EXPECT_EQ(window.widthField().value(), 2295);
        EXPECT_FALSE(window.isModified());
        EXPECT_EQ(window.surface().selection(), QList<ctlButton*>({&mainButton(window)}));
        // The busy counter must be back at zero after the error, or later work would be held up.
        EXPECT_EQ(basGeneral::SubBusy, 0);

        // The designer goes on: a size it can make is made.
        EXPECT_TRUE(window.save());
        window.surface().addButton();
        EXPECT_TRUE(window.isModified());
    }
}

// A form whose controls are larger than a form may hold is refused with a message naming the
// control and the limit; nothing of it is shown.
TEST_F(Designer, AFormWithAControlBeyondTheLimitsIsRefused)
{
    const QString path = dir.filePath(QStringLiteral("huge.vfm"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One label with a width and height of 15000000 twips, well beyond what a form may hold.
    file.write(R"({"format":"vantrel-form","version":1,"controls":[{"name":"l","type":"Label","left":0,)"
               R"("top":0,"width":15000000,"height":15000000,"properties":[]}]})");
    file.close();
    DesignerWindow window;
    EXPECT_FALSE(window.open(path));
    ASSERT_EQ(fakes.messageBox.shown.size(), 1u);
    EXPECT_EQ(fakes.messageBox.shown.front().style, 16);
    // The message must name the limit, 245760.
    EXPECT_TRUE(fakes.messageBox.shown.front().text.contains(QStringLiteral("245760")));
    // Refused, the window keeps no path and shows no control.
    EXPECT_TRUE(window.path().isEmpty());
    EXPECT_TRUE(window.surface().formData().controls.empty());
}

} // namespace
} // namespace vt::test
