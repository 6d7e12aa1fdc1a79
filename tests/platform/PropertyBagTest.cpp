/*
 * Pins down how PropertyBag stores values and how PropertyValue coerces them. The bag matches keys
 * regardless of case, drops an entry when a written value equals the given default, and returns
 * the caller's default for a missing key. Each conversion either returns a number, boolean, text,
 * picture or font, or throws RuntimeError with Overflow or TypeMismatch.
 */
#include "platform/controls/PropertyBag.h"
#include "platform/RuntimeError.h"
#include "platform/controls/SystemColors.h"

#include <gtest/gtest.h>

#include <functional>

namespace vt {
namespace {

using V = PropertyValue;

TEST(PropertyBag, FindsKeysWithoutRegardToCaseAndKeepsTheFirstSpelling)
{
    PropertyBag bag;
    // The second write matches the first key regardless of case, so it replaces the value with 128
    // but the entry keeps the spelling "forecolor".
    bag.WriteProperty(QStringLiteral("forecolor"), V::int32(255));
    bag.WriteProperty(QStringLiteral("ForeColor"), V::int32(128));
    ASSERT_EQ(bag.entries().size(), 1u);
    EXPECT_EQ(bag.entries()[0].key, QStringLiteral("forecolor"));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("FORECOLOR"), V::int16(0)).toInt32(), 128);
    // A missing key yields the default passed to ReadProperty, here 7.
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Missing"), V::int16(7)).toInt32(), 7);
}

TEST(PropertyBag, DoesNotStoreAValueEqualToItsDefaultAndForgetsTheOldOne)
{
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("theme_no"), V::int16(3), V::int16(0));
    ASSERT_TRUE(bag.contains(QStringLiteral("theme_no")));
    // Writing the default for a key already stored removes the entry rather than leaving the old 3
    // behind.
    bag.WriteProperty(QStringLiteral("theme_no"), V::int16(0), V::int16(0));
    EXPECT_FALSE(bag.contains(QStringLiteral("theme_no")));
    // Numbers of different widths and booleans compare by value; a text never equals a number.
    bag.WriteProperty(QStringLiteral("Forecolor"), V::int32(0), V::int16(0));
    EXPECT_FALSE(bag.contains(QStringLiteral("Forecolor")));
    bag.WriteProperty(QStringLiteral("Enabled"), V::int32(0), V::text(QStringLiteral("0")));
    EXPECT_TRUE(bag.contains(QStringLiteral("Enabled")));
    // True compares equal to -1, so this write stores nothing.
    bag.WriteProperty(QStringLiteral("Flag"), V::boolean(true), V::int16(-1));
    EXPECT_FALSE(bag.contains(QStringLiteral("Flag")));
    // Without a default the value is always stored, False included.
    bag.WriteProperty(QStringLiteral("ToolbarMode"), V::boolean(false));
    EXPECT_TRUE(bag.contains(QStringLiteral("ToolbarMode")));
    // No picture against the default no picture is not stored; an empty picture object is.
    bag.WriteProperty(QStringLiteral("BtnPicture"), V::picture(nullptr), V());
    EXPECT_FALSE(bag.contains(QStringLiteral("BtnPicture")));
    bag.WriteProperty(QStringLiteral("BtnPicture"), V::picture(Picture::empty()), V());
    EXPECT_TRUE(bag.contains(QStringLiteral("BtnPicture")));
}

// One row of the conversion table: a value, the conversion applied to it as a double, and either
// the result it must give or the error code it must throw.
struct Conversion {
    const char* name;
    V value;
    std::function<double(const V&)> convert;
    double expected; // NaN-free: a value the conversion must give
    int error;       // 0 when the conversion succeeds, else the RuntimeError code
};

TEST(PropertyValue, ConvertsAsTheRuntimeCoercesStoredValues)
{
    const auto i16 = [](const V& v) { return double(v.toInt16()); };
    const auto i32 = [](const V& v) { return double(v.toInt32()); };
    const auto b = [](const V& v) { return v.toBoolean() ? 1.0 : 0.0; };
    const auto pic = [](const V& v) { return v.toPicture() ? 1.0 : 0.0; };
    const auto font = [](const V& v) { return v.toFont().pointSizeF(); };
    // Booleans map to 1 or 0 and a picture to whether it is non-null, so every conversion can be
    // checked as a double; the 16-bit case fails because 40000 is above 32767.
    const Conversion cases[] = {
        {"missing Enabled, the number 0", V::int16(0), b, 0, 0},
        {"missing ToolbarMode, the text 0", V::text(QStringLiteral("0")), b, 0, 0},
        {"stored Enabled -1", V::int32(-1), b, 1, 0},
        {"any nonzero number is True", V::int16(2), b, 1, 0},
        {"text True", V::text(QStringLiteral("True")), b, 1, 0},
        {"text with blanks and a decimal point", V::text(QStringLiteral(" 60.0 ")), i16, 60, 0},
        {"True as a number", V::boolean(true), i16, -1, 0},
        {"a colour with the top bit", V::int32(static_cast<std::int32_t>(kButtonFace)), i32, -2147483633.0, 0},
        {"16 bits overflow", V::int32(40000), i16, 0, RuntimeError::Overflow},
        {"text that is no number", V::text(QStringLiteral("abc")), i16, 0, RuntimeError::TypeMismatch},
        {"empty text as a boolean", V::text(QString()), b, 0, RuntimeError::TypeMismatch},
        {"a font is no number", V::font(QFont(QStringLiteral("Tahoma"))), i32, 0, RuntimeError::TypeMismatch},
        {"a picture is no boolean", V::picture(Picture::empty()), b, 0, RuntimeError::TypeMismatch},
        {"a number is no picture", V::int16(0), pic, 0, RuntimeError::TypeMismatch},
        {"no object is no picture, without error", V(), pic, 0, 0},
        {"a text is no font", V::text(QStringLiteral("Tahoma")), font, 0, RuntimeError::TypeMismatch},
        {"no object is no font", V(), font, 0, RuntimeError::TypeMismatch},
    };
    // Each case runs under its name in the trace, so a failing row is named in the output.
    for (const Conversion& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.error == 0) {
            EXPECT_EQ(c.convert(c.value), c.expected);
        } else {
            try {
                c.convert(c.value);
                // Reached only when the conversion returned instead of throwing; an exception of
                // any other type escapes the catch, and gtest reports it as a failure of the whole
                // test.
                ADD_FAILURE() << "no error";
            } catch (const RuntimeError& e) {
                EXPECT_EQ(e.code(), c.error);
            }
        }
    }
}

TEST(PropertyValue, GivesNumbersAndBooleansAsText)
{
    // Numbers come back as plain decimal text and False as the word False; a picture has no text
    // form and throws.
    EXPECT_EQ(V::int32(-1).toText(), QStringLiteral("-1"));
    EXPECT_EQ(V::boolean(false).toText(), QStringLiteral("False"));
    EXPECT_EQ(V::text(QStringLiteral("cmd")).toText(), QStringLiteral("cmd"));
    EXPECT_THROW(V::picture(Picture::empty()).toText(), RuntimeError);
}

} // namespace
} // namespace vt
