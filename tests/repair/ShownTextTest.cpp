#include "repair/ShownText.h"

#include "repair/EntryPath.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace vt::repair {
namespace {

TEST(ShownText, EscapesWhatWouldDriveATerminalAndKeepsTheRest)
{
    struct Case {
        QString text;
        QString shown;
    };
    const std::vector<Case> cases {
        {QStringLiteral("Photos"), QStringLiteral("Photos")},
        {QStringLiteral("RECYCLER\\S-1-5\\x.exe"), QStringLiteral("RECYCLER\\S-1-5\\x.exe")},
        {QStringLiteral("Fotos de Mar\u00eda \u5199\u771f"), QStringLiteral("Fotos de Mar\u00eda \u5199\u771f")},
        {QStringLiteral("a\x1b[2Jb"), QStringLiteral("a\\x1b[2Jb")},
        {QStringLiteral("line\nHARMLESS\r\tz"), QStringLiteral("line\\nHARMLESS\\r\\tz")},
        {QString(QChar(0)) + QStringLiteral("\x07\x7f"), QStringLiteral("\\x00\\x07\\x7f")},
        {QStringLiteral("\u009b31m"), QStringLiteral("\\x9b31m")},                     // the one-byte CSI
        {QStringLiteral("photo\u202egpj.exe"), QStringLiteral("photo\\u202egpj.exe")}, // reads as "photoexe.jpg"
        {QStringLiteral("\U0001F600"), QStringLiteral("\U0001F600")},                  // a pair stays whole
        {QString(QChar(0xD800)) + QStringLiteral("x"), QStringLiteral("\\ud800x")},    // a lone half does not
    };
    for (const Case& c : cases)
        EXPECT_EQ(escapedText(c.text), c.shown) << c.text.toStdString();
}

TEST(ShownText, CutsLongTextsAndSaysHowMuchWasLeftOut)
{
    EXPECT_EQ(escapedText(QStringLiteral("abcdef"), 4), QStringLiteral("abcd... (2 more characters)"));
    EXPECT_EQ(escapedText(QStringLiteral("abcd"), 4), QStringLiteral("abcd"));
    EXPECT_EQ(escapedText(QString(8 << 20, QLatin1Char('A'))),
              QString(kShownTextLimit, QLatin1Char('A')) + QStringLiteral("... (8388208 more characters)"));
    // A cut never splits a surrogate pair: the whole pair goes.
    EXPECT_EQ(escapedText(QStringLiteral("ab\U0001F600"), 3), QStringLiteral("ab... (2 more characters)"));
}

TEST(ShownText, WritesOutTheBlanksThatCannotBeToldApartAndKeepsTheRestOfAName)
{
    struct Case {
        QString name;
        QString shown;
    };
    const std::vector<Case> cases {
        {QStringLiteral("\u00a0"), QStringLiteral("\\u00a0")},              // the shortcut worm's folder
        {QStringLiteral(" "), QStringLiteral("\\x20")},                     // a plain space
        {QStringLiteral("\u3000\u200b"), QStringLiteral("\\u3000\\u200b")}, // ideographic space, zero width
        {QStringLiteral("\u3164"), QStringLiteral("\\u3164")},              // the Hangul filler
        {QStringLiteral("My Docs"), QStringLiteral("My Docs")},
        {QStringLiteral(" Docs "), QStringLiteral(" Docs ")}, // readable, plain spaces around it stay
        {QStringLiteral("\u00a0.quarantined"), QStringLiteral("\\u00a0.quarantined")}, // the same folder quarantined
        {QStringLiteral("Fotos\u200b.jpg"), QStringLiteral("Fotos\\u200b.jpg")},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(visibleName(c.name), c.shown) << c.name.toStdString();
    // Every report names entries through the same two functions.
    EXPECT_EQ(shownPath({"\xc2\xa0", "Docs"}), QStringLiteral("\\u00a0\\Docs"));
    EXPECT_EQ(shownName(" "), QStringLiteral("\\x20"));
}

} // namespace
} // namespace vt::repair
