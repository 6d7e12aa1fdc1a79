// The design surface as a screen reader finds it: its buttons named with their name and type,
// selectable, and the selection's changes announced.
#include "button/ctlButton.h"
#include "designer/DesignSurface.h"
#include "platform/controls/AccessibleFactory.h"
#include "platform/controls/FormFile.h"
#include "support/AccessibilityEvents.h"
#include "support/ServiceDoubles.h"

#include <QAccessibleActionInterface>

#include <gtest/gtest.h>

namespace vt::test {
namespace {

// The factory is installed before any interface is asked for, so the surface and its buttons are
// read through it.
TEST(DesignerAccessibility, ButtonsAreNamedWithTheirTypeAndTheSelectionIsAnnounced)
{
    installAccessibleFactory();
    ScopedServices fakes;
    AccessibilityEvents events;
    DesignSurface surface;
    ctlButton* first = surface.addButton();
    ctlButton* second = surface.addButton(); // selected alone

    // The surface reads as a list and each button as an item of it.
    EXPECT_EQ(accessibleOf(surface).role(), QAccessible::List);
    EXPECT_EQ(accessibleOf(*first).role(), QAccessible::ListItem);
    // The name is the object name, then the type in parentheses; buttons are numbered from 1 in
    // the order they were added.
    EXPECT_EQ(accessibleOf(*first).text(QAccessible::Name), QStringLiteral("ctlButton1 (ctlButton)"));
    EXPECT_EQ(accessibleOf(*second).text(QAccessible::Name), QStringLiteral("ctlButton2 (ctlButton)"));
    EXPECT_TRUE(accessibleOf(*first).state().selectable);
    EXPECT_FALSE(accessibleOf(*first).state().selected);
    EXPECT_TRUE(accessibleOf(*second).state().selected);
    // At design time a button is selected, not pressed.
    const QStringList actions = accessibleOf(*first).actionInterface()->actionNames();
    EXPECT_FALSE(actions.contains(QAccessibleActionInterface::pressAction()));
    ASSERT_TRUE(actions.contains(QStringLiteral("Select")));

    // Clearing first means only the announcements caused by Select are counted: one add, one
    // remove and one within, each exactly once.
    events.clear();
    accessibleOf(*first).actionInterface()->doAction(QStringLiteral("Select"));
    EXPECT_EQ(surface.selection(), QList<ctlButton*> {first});
    EXPECT_EQ(events.count(first, QAccessible::SelectionAdd), 1);
    EXPECT_EQ(events.count(second, QAccessible::SelectionRemove), 1);
    EXPECT_EQ(events.count(&surface, QAccessible::SelectionWithin), 1);
    EXPECT_TRUE(accessibleOf(*first).state().selected);
    EXPECT_FALSE(accessibleOf(*second).state().selected);

    events.clear();
    // With only the first button selected, clearing removes that one and announces the change on
    // the surface once.
    surface.clearSelection();
    EXPECT_EQ(events.count(first, QAccessible::SelectionRemove), 1);
    EXPECT_EQ(events.count(&surface, QAccessible::SelectionWithin), 1);
}

TEST(DesignerAccessibility, ControlsTheSurfaceOnlyDrawsAreReadWithTheirNameAndType)
{
    installAccessibleFactory();
    ScopedServices fakes;
    DesignSurface surface;
    // Every record gets the same place and size; only the name and type differ between controls.
    const auto form = [](std::initializer_list<std::pair<const char*, const char*>> controls) {
        FormData data;
        for (const auto& [name, type] : controls) {
            ControlRecord record;
            record.name = QString::fromLatin1(name);
            record.type = QString::fromLatin1(type);
            record.left = 120;
            record.top = 1200;
            record.width = 7335;
            record.height = 495;
            data.controls.push_back(record);
        }
        return data;
    };
    // Drawn-only controls are children with no QObject behind them; buttons, which have one, are
    // left out.
    const auto drawnNames = [&] {
        QAccessibleInterface& list = accessibleOf(surface);
        QStringList names;
        for (int i = 0; i < list.childCount(); ++i) {
            QAccessibleInterface* child = list.child(i);
            if (child && !child->object()) {
                // Each drawn child must map back to its own index and report the list as its
                // parent.
                EXPECT_EQ(list.indexOfChild(child), i);
                EXPECT_EQ(child->parent(), &list);
                EXPECT_EQ(child->role(), QAccessible::ListItem);
                names << child->text(QAccessible::Name);
            }
        }
        return names;
    };

    surface.load(form({{"lbl_info", "Label"}, {"List1", "ListBox"}}));
    EXPECT_EQ(drawnNames(), (QStringList {QStringLiteral("lbl_info (Label)"), QStringLiteral("List1 (ListBox)")}));
    // Another form replaces them.
    surface.load(form({{"fondo", "PictureBox"}}));
    // The second load leaves only the new form's control, with none of the first form's.
    EXPECT_EQ(drawnNames(), QStringList {QStringLiteral("fondo (PictureBox)")});
}

} // namespace
} // namespace vt::test
