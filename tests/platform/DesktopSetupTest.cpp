#include "platform/controls/DesktopSetup.h"
#include "platform/controls/TextMetrics.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFont>
#include <QFontInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(DesktopSetup, AFolderWithoutTahomaRegistersNothing)
{
    QTemporaryDir empty;
    EXPECT_FALSE(DesktopSetup::registerTahoma(empty.path()));
}

// The captions were laid out for Tahoma 8.25 pt: with the Tahoma of fonts-wine registered, the
// style page's "Buttons Preview / Test :" fits the 1740 twips its label was given.
TEST(DesktopSetup, TahomaOfTheWineFontsIsRegisteredAndCaptionsFitTheirLayout)
{
#if defined(_WIN32)
    // Tahoma comes with Windows; Wine without a display lists no fonts to the program.
    if (!QFontDatabase::families().contains(QStringLiteral("Tahoma")))
        GTEST_SKIP() << "this system lists no Tahoma";
#else
    if (!QFileInfo::exists(DesktopSetup::kWineFonts + QStringLiteral("/tahoma.ttf")))
        GTEST_SKIP() << "fonts-wine is not installed";
    ASSERT_TRUE(DesktopSetup::registerTahoma());
#endif
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    EXPECT_EQ(QFontInfo(tahoma).family(), QStringLiteral("Tahoma"));
    EXPECT_LE(textWidthTwips(QStringLiteral("Buttons Preview / Test :"), tahoma), 1740);
    EXPECT_LE(textWidthTwips(QStringLiteral("Styles Path : (Loads *.Vqs Styles)"), tahoma), 4935);
    EXPECT_LE(textWidthTwips(QStringLiteral("Select Theme Type :"), tahoma), 4695);
}

} // namespace
} // namespace vt
