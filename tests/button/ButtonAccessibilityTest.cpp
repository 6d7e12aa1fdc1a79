/*
 * Tests a skinned ctlButton as Qt's accessibility interfaces present it: its Button role, its name
 * from the caption, a press action bound to Return, its pressed, focused and disabled states, and
 * the events it announces. The fixture loads three state pictures, skin coordinates, Enabled and a
 * caption from a property bag, and records each KeyDown code. An AccessibilityEvents member
 * records what the button announces.
 */
#include "ButtonFixture.h"

#include "platform/controls/AccessibleFactory.h"
#include "platform/controls/PropertyBag.h"
#include "support/AccessibilityEvents.h"

#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QScopeGuard>

namespace vt::test {
namespace {

using V = PropertyValue;

// A skinned button as a screen reader finds it through Qt.
class ButtonAccessibility : public ButtonTest {
protected:
    ButtonAccessibility()
    {
        // Installed before any query, so read() gets the interface this factory makes for the
        // button.
        installAccessibleFactory();
        PropertyBag bag;
        bag.WriteProperty(QStringLiteral("PicState1"), V::picture(solidPicture(153, 33, 0x0000FF)));
        bag.WriteProperty(QStringLiteral("PicState2"), V::picture(solidPicture(153, 33, 0x00FF00)));
        bag.WriteProperty(QStringLiteral("PicState3"), V::picture(solidPicture(153, 33, 0xFF0000)));
        bag.WriteProperty(QStringLiteral("Skin_Cords"), V::text(QStringLiteral("2295,495,60,60,60,60,60,60")));
        // The number -1 is read as enabled, as the property tests also show.
        bag.WriteProperty(QStringLiteral("Enabled"), V::int32(-1));
        bag.WriteProperty(QStringLiteral("Caption"), V::text(QStringLiteral("Desbloquear")));
        button->ReadProperties(bag);
        QObject::connect(button.get(), &ctlButton::KeyDown, [this](std::int16_t& code) { keyDowns << code; });
    }

    QAccessibleInterface& read()
    {
        // EXPECT, not ASSERT, because gtest's ASSERT macros only work in functions returning void.
        QAccessibleInterface* found = QAccessible::queryAccessibleInterface(button.get());
        EXPECT_NE(found, nullptr);
        return *found;
    }
    void press() { read().actionInterface()->doAction(QAccessibleActionInterface::pressAction()); }
    void mouse(QEvent::Type type)
    {
        const QPointF at(20, 10);
        // The buttons held are those after the event: the left button during the press, none after
        // the release.
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, at, at, Qt::LeftButton, held, Qt::NoModifier);
        // sendEvent delivers at once, so the state checks right after each call already see its
        // effect.
        QCoreApplication::sendEvent(button.get(), &event);
    }

    AccessibilityEvents events;
    QList<std::int16_t> keyDowns;
};

TEST_F(ButtonAccessibility, IsAPushButtonNamedByItsCaption)
{
    EXPECT_EQ(read().role(), QAccessible::Button);
    EXPECT_EQ(read().text(QAccessible::Name), QStringLiteral("Desbloquear"));
    // Cleared so the count below holds only what the caption change announced: exactly one
    // NameChanged.
    events.clear();
    button->setCaption(QStringLiteral("Vantrel"));
    EXPECT_EQ(read().text(QAccessible::Name), QStringLiteral("Vantrel"));
    EXPECT_EQ(events.count(button.get(), QAccessible::NameChanged), 1);
}

TEST_F(ButtonAccessibility, PressIsTheEnterKeyAndRaisesExactlyOneClick)
{
    const QStringList actions = read().actionInterface()->actionNames();
    EXPECT_EQ(actions.value(0), QAccessibleActionInterface::pressAction());
    EXPECT_EQ(read().actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
              QStringList {QStringLiteral("Return")});
    press();
    EXPECT_EQ(clicks, 1);
    // The press goes through the same KeyDown path as a real Enter key, with code 13.
    EXPECT_EQ(keyDowns, QList<std::int16_t> {13}); // the KeyDown handlers saw Enter first
    EXPECT_EQ(button->CurrentState(), 0);          // a key shows no pressed face

    // A KeyDown handler that clears the key code stops the press as it stops Enter.
    QObject::connect(button.get(), &ctlButton::KeyDown, [](std::int16_t& code) { code = 0; });
    press();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonAccessibility, ReportsPressedWhileThePressedFaceShowsAndAnnouncesIt)
{
    EXPECT_FALSE(read().state().pressed);
    events.clear();
    mouse(QEvent::MouseButtonPress);
    // State 2 is the pressed face; pressed must be reported only while it shows.
    ASSERT_EQ(button->CurrentState(), 2);
    EXPECT_TRUE(read().state().pressed);
    ASSERT_GE(events.count(button.get(), QAccessible::StateChanged), 1);
    // The last recorded event must carry the pressed flag in its changed set, so a screen reader
    // hears the change.
    EXPECT_TRUE(events.events().back().changed.pressed);
    mouse(QEvent::MouseButtonRelease);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(read().state().pressed);
}

TEST_F(ButtonAccessibility, ReportsFocusAndUnavailability)
{
    QWidget window;
    button->setParent(&window);
    // The window would delete its children when destroyed, and the fixture's unique_ptr also owns
    // the button, so it is taken back out first.
    const auto giveBack = qScopeGuard([this] { button->setParent(nullptr); }); // the fixture owns it
    button->show();
    window.show();
    window.activateWindow();
    // Focus only takes in a shown, active top-level window, hence parenting the button into one.
    QApplication::setActiveWindow(&window);
    button->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(button->hasFocus());
    EXPECT_TRUE(read().state().focusable);
    EXPECT_TRUE(read().state().focused);
    EXPECT_FALSE(read().state().disabled);

    button->setEnabled(false);
    EXPECT_TRUE(read().state().disabled);
    press();
    EXPECT_EQ(clicks, 0); // a button that is not enabled cannot be pressed
}

} // namespace
} // namespace vt::test
