// The style page as a screen reader finds it: labelled folder box and file list, and one button
// per style whose Press applies the style.
#include "RecordingTarget.h"
#include "ThemeFixture.h"

#include "platform/controls/AccessibleFactory.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/FileListBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "stylepage/shtStyles.h"
#include "support/AccessibilityEvents.h"
#include "support/ServiceDoubles.h"

#include <QAccessibleActionInterface>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vt::test {
namespace {

class StyleAccessibility : public ::testing::Test {
protected:
    StyleAccessibility()
    {
        installAccessibleFactory();
        fakes.application.folder = appDir.path();
    }

    // Loads a theme of `count` pictures through the file list, as a user's pick does.
    void load(shtStyles& page, int count)
    {
        writeTheme(folder.path() + QStringLiteral("/styles.vqs"), count);
        page.File1().setPath(folder.path());
        page.File1().setListIndex(0);
        ASSERT_EQ(page.ThemePictures().size(), static_cast<std::size_t>(count + 1));
    }

    ScopedServices fakes;
    AccessibilityEvents events;
    QTemporaryDir appDir;
    QTemporaryDir folder;
};

TEST_F(StyleAccessibility, TheFolderBoxAndTheFileListCarryTheirLabels)
{
    shtStyles page;
    EXPECT_EQ(accessibleOf(page.Text1()).text(QAccessible::Name), QStringLiteral("Styles Path : (Loads *.Vqs Styles)"));
    EXPECT_EQ(accessibleOf(page.File1()).text(QAccessible::Name), QStringLiteral("Select Theme Type :"));
}

TEST_F(StyleAccessibility, EachStyleIsAButtonWhosePressAppliesIt)
{
    shtStyles page;
    load(page, 15); // five styles
    RecordingTarget target(0, 0);
    page.setSelectedControls({&target});

    for (const int k : {0, 3, 4}) {
        SCOPED_TRACE(k);
        PictureBox& normal = page.State1()(k);
        QAccessibleInterface& style = accessibleOf(normal);
        EXPECT_EQ(style.role(), QAccessible::Button);
        EXPECT_EQ(style.text(QAccessible::Name), QStringLiteral("Style %1").arg(k + 1));
        // The hover and pressed previews under it are skipped.
        EXPECT_TRUE(accessibleOf(page.State2()(k)).state().invisible);
        EXPECT_TRUE(accessibleOf(page.State3()(k)).state().invisible);

        target.calls.clear();
        style.actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        ASSERT_EQ(target.calls.size(), 1u);
        const auto first = static_cast<std::size_t>(3 * k + 1);
        EXPECT_EQ(target.calls[0].state1, page.ThemePictures().at(first));
        EXPECT_EQ(target.calls[0].state3, page.ThemePictures().at(first + 2));
        EXPECT_EQ(target.calls[0].selection, k);
        EXPECT_FALSE(target.calls[0].inControlCall);
        // As after a press and release of the mouse, the normal preview is in front again.
        const QObjectList& siblings = normal.parent()->children();
        EXPECT_GT(siblings.indexOf(&normal), siblings.indexOf(&page.State3()(k)));
    }
}

} // namespace
} // namespace vt::test
