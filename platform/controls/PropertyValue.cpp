/*
 * Values live in a variant whose index is the Kind. Every numeric conversion goes through toNumber
 * as a double, and num::toInt16/toInt32 then narrow the result. Texts become numbers by
 * textToNumber, and kinds with no conversion throw TypeMismatch.
 */
#include "platform/controls/PropertyValue.h"

#include "platform/Numbers.h"
#include "platform/RuntimeError.h"

#include <QLocale>

namespace vt {

namespace {

[[noreturn]] void typeMismatch()
{
    throw RuntimeError(RuntimeError::TypeMismatch);
}

// A text as a number: blanks around it are allowed, "." is the decimal point, and the words True
// and False stand for -1 and 0.
double textToNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return -1;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return 0;
    bool ok = false;
    // The C locale makes "." the decimal point whatever the user's locale, so " 60.0 " gives 60.
    const double v = QLocale::c().toDouble(trimmed, &ok);
    if (!ok)
        typeMismatch();
    return v;
}

} // namespace

PropertyValue PropertyValue::picture(const PicturePtr& v)
{
    // A null pointer is stored as no object, so its kind is Nothing and it matches any other empty
    // value.
    return v ? PropertyValue(Data(v)) : PropertyValue();
}

double PropertyValue::toNumber() const
{
    switch (kind()) {
    case Kind::Int16:
        return std::get<std::int16_t>(m_data);
    case Kind::Int32:
        return std::get<std::int32_t>(m_data);
    case Kind::Boolean:
        return std::get<bool>(m_data) ? -1 : 0;
    case Kind::Text:
        return textToNumber(std::get<QString>(m_data));
    // Nothing, Font and Picture have no numeric value.
    default:
        typeMismatch();
    }
}

std::int16_t PropertyValue::toInt16() const
{
    return num::toInt16(toNumber());
}

std::int32_t PropertyValue::toInt32() const
{
    return num::toInt32(toNumber());
}

bool PropertyValue::toBoolean() const
{
    // Any nonzero value is True, so the text "0.5" gives 0.5 and then True.
    return toNumber() != 0;
}

QString PropertyValue::toText() const
{
    switch (kind()) {
    case Kind::Int16:
        return QString::number(std::get<std::int16_t>(m_data));
    case Kind::Int32:
        return QString::number(std::get<std::int32_t>(m_data));
    case Kind::Boolean:
        return std::get<bool>(m_data) ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Text:
        return std::get<QString>(m_data);
    default:
        typeMismatch();
    }
}

QFont PropertyValue::toFont() const
{
    if (kind() != Kind::Font)
        typeMismatch();
    return std::get<QFont>(m_data);
}

PicturePtr PropertyValue::toPicture() const
{
    switch (kind()) {
    case Kind::Nothing:
        return nullptr;
    case Kind::Picture:
        return std::get<PicturePtr>(m_data);
    default:
        typeMismatch();
    }
}

bool PropertyValue::sameAs(const PropertyValue& other) const
{
    const auto numeric = [](Kind k) { return k == Kind::Int16 || k == Kind::Int32 || k == Kind::Boolean; };
    // Int16 0 and Boolean False both give 0 and compare equal, as do Int32 -1 and True.
    if (numeric(kind()) && numeric(other.kind()))
        return toNumber() == other.toNumber();
    // A text and a number differ in kind, so they are never the same.
    if (kind() != other.kind())
        return false;
    switch (kind()) {
    case Kind::Nothing:
        return true;
    case Kind::Text:
        return std::get<QString>(m_data) == std::get<QString>(other.m_data);
    case Kind::Font: {
        const QFont& a = std::get<QFont>(m_data);
        const QFont& b = std::get<QFont>(other.m_data);
        // Only these six attributes are compared; a font differing in anything else still counts
        // as the same.
        return a.family() == b.family() && a.pointSizeF() == b.pointSizeF() && a.bold() == b.bold()
            && a.italic() == b.italic() && a.underline() == b.underline() && a.strikeOut() == b.strikeOut();
    }
    case Kind::Picture:
        // Two pictures match only if they are the same shared object, not equal pixels.
        return std::get<PicturePtr>(m_data) == std::get<PicturePtr>(other.m_data);
    default:
        return false;
    }
}

} // namespace vt
