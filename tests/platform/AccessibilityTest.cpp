/*
 * Checks what Qt's accessibility layer reports for the platform controls once the project's
 * accessible factory is installed. It covers the role a control takes from its kind, and the
 * button role, name and press action that makePressable adds. It also covers the name a linked
 * label lends its control, and the names, states and actions declared through
 * AccessibleDeclaration. Each test builds controls under the fixture's window and reads them back
 * through accessibleOf, as an assistive bridge would. The recorded events confirm that a change is
 * announced once and that a repeat is not announced at all.
 */
#include "platform/controls/AccessibleDeclaration.h"
#include "platform/controls/AccessibleFactory.h"
#include "platform/controls/ControlLabel.h"
#include "platform/controls/Form.h"
#include "platform/controls/ImageControl.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/PressableControl.h"
#include "platform/controls/UserControl.h"
#include "support/AccessibilityEvents.h"

#include <QAccessibleActionInterface>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace vt {
namespace {

// Controls asked about through Qt, as a screen reader's bridge asks.
class Accessibility : public ::testing::Test {
protected:
    // Installed in the constructor, so it is in place before each test body builds or reads a
    // control.
    Accessibility() { installAccessibleFactory(); }

    test::AccessibilityEvents events;
    // Parent of the controls each test makes with new; Qt deletes them with it when the fixture is
    // destroyed.
    QWidget window;
};

TEST_F(Accessibility, ControlsThatDeclareNothingTakeTheRoleOfTheirKind)
{
    auto* label = new Label(&window);
    label->setCaption(QStringLiteral("Seleccione"));
    auto* image = new ImageControl(&window);
    auto* emptyBox = new PictureBox(&window);
    auto* frame = new PictureBox(&window);
    // The child makes this second picture box a container, which moves its role from Graphic to
    // Pane, while the empty box above stays Graphic.
    new Label(frame);
    auto* control = new UserControl(&window);
    Form form;
    form.setCaption(QStringLiteral("Vantrel"));

    const struct {
        QWidget* control;
        QAccessible::Role role;
    } cases[] = {
        {label, QAccessible::StaticText}, {image, QAccessible::Graphic},  {emptyBox, QAccessible::Graphic},
        {frame, QAccessible::Pane},       {control, QAccessible::Client}, {&form, QAccessible::Window},
    };
    for (const auto& c : cases)
        EXPECT_EQ(test::accessibleOf(*c.control).role(), c.role) << c.control->metaObject()->className();
    EXPECT_EQ(test::accessibleOf(*label).text(QAccessible::Name), QStringLiteral("Seleccione"));
    EXPECT_EQ(test::accessibleOf(form).text(QAccessible::Name), QStringLiteral("Vantrel"));
}

TEST_F(Accessibility, APressableImageIsAButtonForTheKeyboardAndTheScreenReaderAlike)
{
    auto* flag = new ImageControl(&window);
    int clicks = 0;
    QObject::connect(flag, &ImageControl::Click, [&] { ++clicks; });
    // The callback emits Click, so the screen reader's press action and the keys below both reach
    // the same counter.
    makePressable(*flag, QAccessible::Button, QStringLiteral("Español"), [flag] { emit flag->Click(); });

    QAccessibleInterface& read = test::accessibleOf(*flag);
    EXPECT_EQ(read.role(), QAccessible::Button);
    EXPECT_EQ(read.text(QAccessible::Name), QStringLiteral("Español"));
    EXPECT_EQ(flag->focusPolicy(), Qt::TabFocus); // Tab reaches it; a click does not move the focus
    QAccessibleActionInterface* actions = read.actionInterface();
    ASSERT_NE(actions, nullptr);
    // Press must be listed as the first action.
    EXPECT_EQ(actions->actionNames().value(0), QAccessibleActionInterface::pressAction());
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);

    // Space and Enter press it; other keys, modified keys and a key held down do not.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool repeat;
        int clicks;
    } keys[] = {
        {Qt::Key_Space, Qt::NoModifier, false, 1},       {Qt::Key_Return, Qt::NoModifier, false, 1},
        {Qt::Key_Enter, Qt::KeypadModifier, false, 1},   {Qt::Key_A, Qt::NoModifier, false, 0},
        {Qt::Key_Return, Qt::ControlModifier, false, 0}, {Qt::Key_Space, Qt::NoModifier, true, 0},
    };
    for (const auto& k : keys) {
        // Reset per key so each row's count stands alone: keypad Enter still presses with
        // KeypadModifier set, while Control+Return and an auto-repeated Space do not.
        clicks = 0;
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, QString(), k.repeat);
        QCoreApplication::sendEvent(flag, &press);
        EXPECT_EQ(clicks, k.clicks) << k.key;
    }
}

TEST_F(Accessibility, ALabelledControlIsNamedByTheLabelAndFollowsItsCaption)
{
    auto* label = new Label(&window);
    label->setCaption(QStringLiteral("Seleccione la unidad que desea desbloquear"));
    auto* list = new ListBox(&window);
    // Links the pair so that the list, which keeps its own interface, takes its name from the
    // label's caption.
    labelControl(*label, *list);

    QAccessibleInterface& readList = test::accessibleOf(*list);
    QAccessibleInterface& readLabel = test::accessibleOf(*label);
    EXPECT_EQ(readList.role(), QAccessible::List); // the list keeps Qt's own interface
    EXPECT_EQ(readList.text(QAccessible::Name), QStringLiteral("Seleccione la unidad que desea desbloquear"));
    EXPECT_EQ(readLabel.text(QAccessible::Name), QStringLiteral("Seleccione la unidad que desea desbloquear"));
    // The relation sits on the label's side and points at the one control it labels.
    const auto labelled = readLabel.relations(QAccessible::Labelled);
    ASSERT_EQ(labelled.size(), 1);
    EXPECT_EQ(labelled.front().first->object(), list);

    // Cleared so only the events caused by the caption change below are counted.
    events.clear();
    label->setCaption(QStringLiteral("Select the device to Unlock"));
    EXPECT_EQ(readList.text(QAccessible::Name), QStringLiteral("Select the device to Unlock"));
    EXPECT_EQ(readLabel.text(QAccessible::Name), QStringLiteral("Select the device to Unlock"));
    EXPECT_EQ(events.count(list, QAccessible::NameChanged), 1);
    EXPECT_EQ(events.count(label, QAccessible::NameChanged), 1);

    // The same caption again is no change to announce.
    events.clear();
    label->setCaption(QStringLiteral("Select the device to Unlock"));
    EXPECT_EQ(events.count(list, QAccessible::NameChanged), 0);
    EXPECT_EQ(events.count(label, QAccessible::NameChanged), 0);
}

TEST_F(Accessibility, DeclaredNamesStatesAndActionsAreAskedAfreshAndChangesAnnounced)
{
    auto* control = new UserControl(&window);
    QString name = QStringLiteral("Desbloquear");
    bool pressed = false;
    int presses = 0;
    // The name and states are given as callbacks, so each read of the interface calls them again
    // and sees the current values of name and pressed.
    AccessibleDeclaration& declared = AccessibleDeclaration::of(*control);
    declared.setRole(QAccessible::Button);
    declared.setName([&] { return name; });
    declared.setDescription(QStringLiteral("https://www.qorvi.com/"));
    declared.setStates([&](QAccessible::State& state) { state.pressed = pressed; });
    declared.addAction({QAccessibleActionInterface::pressAction(), QString(), {}, [&] { ++presses; }});

    QAccessibleInterface& read = test::accessibleOf(*control);
    EXPECT_EQ(read.text(QAccessible::Name), QStringLiteral("Desbloquear"));
    EXPECT_EQ(read.text(QAccessible::Description), QStringLiteral("https://www.qorvi.com/"));
    EXPECT_FALSE(read.state().pressed);
    EXPECT_TRUE(read.state().focusable);

    events.clear();
    name = QStringLiteral("Vantrel");
    pressed = true;
    // refresh compares the callbacks' current answers with what was last seen and announces each
    // difference, here one NameChanged and one StateChanged whose changed set holds pressed.
    AccessibleDeclaration::refresh(control);
    EXPECT_EQ(events.count(control, QAccessible::NameChanged), 1);
    ASSERT_EQ(events.count(control, QAccessible::StateChanged), 1);
    EXPECT_TRUE(events.events().back().changed.pressed);
    AccessibleDeclaration::refresh(control); // nothing new
    // Still only the two events of the first refresh.
    EXPECT_EQ(events.events().size(), 2u);

    read.actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(presses, 1);
    // disabled follows the widget's enabled flag without a refresh.
    control->setEnabled(false);
    EXPECT_TRUE(read.state().disabled);
}

} // namespace
} // namespace vt
