#pragma once

#include "platform/Picture.h"

#include <QFont>
#include <QString>

#include <cstdint>
#include <variant>

namespace vt {

// One typed value of a property bag: no object, a 16- or 32-bit integer, a boolean, a text, a font
// or a picture. The conversions follow the runtime's coercion of a stored value to the type a
// property expects:
// - numbers and booleans convert among themselves (True is -1, every nonzero number is True);
// - a text converts to a number when it holds one ("60", " 60 ", "60.0"; "True"/"False" as -1/0)
//   and to a boolean likewise; numbers and booleans convert to their text ("-1", "True");
// - a font converts only to a font, a picture (or no object) only to a picture;
// - anything else raises RuntimeError TypeMismatch (13); a number out of range raises Overflow (6).
// Fonts are Qt values (implicitly shared), pictures are shared objects.
class PropertyValue {
public:
    enum class Kind { Nothing, Int16, Int32, Boolean, Text, Font, Picture };

    PropertyValue() = default; // no object
    static PropertyValue int16(std::int16_t v) { return PropertyValue(Data(v)); }
    static PropertyValue int32(std::int32_t v) { return PropertyValue(Data(v)); }
    static PropertyValue boolean(bool v) { return PropertyValue(Data(v)); }
    static PropertyValue text(const QString& v) { return PropertyValue(Data(v)); }
    static PropertyValue font(const QFont& v) { return PropertyValue(Data(v)); }
    // A null pointer is no object (no picture).
    static PropertyValue picture(const PicturePtr& v);

    Kind kind() const { return static_cast<Kind>(m_data.index()); }
    bool isNothing() const { return kind() == Kind::Nothing; }

    std::int16_t toInt16() const;
    std::int32_t toInt32() const;
    bool toBoolean() const;
    QString toText() const;
    QFont toFont() const;
    PicturePtr toPicture() const; // null for no object

    // The "equal to its default" test of writing: numbers and booleans compare by value with each
    // other, texts exactly, fonts by family, size and style, pictures by identity (or both none).
    // A text never equals a number: the number 0 differs from the text "0".
    bool sameAs(const PropertyValue& other) const;

private:
    struct NoObject {
        bool operator==(const NoObject&) const = default;
    };
    using Data = std::variant<NoObject, std::int16_t, std::int32_t, bool, QString, QFont, PicturePtr>;
    explicit PropertyValue(Data d)
        : m_data(std::move(d))
    {
    }
    double toNumber() const;

    Data m_data;
};

} // namespace vt
