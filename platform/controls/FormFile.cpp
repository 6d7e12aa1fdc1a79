/*
 * Converts FormData to and from JSON form documents and turns every damage found while reading
 * into one RuntimeError. parse runs formFromJson under a LoadBudget. formFromJson checks the
 * header and reads each control through controlFromJson, and each property through valueFromJson.
 * The helpers member, text and whole check presence, type, length and range, and raise a
 * FormatError whose text parse wraps with the file name. read and write wrap file errors with the
 * path but keep their codes.
 */
#include "platform/controls/FormFile.h"

#include "platform/JsonErrorText.h"
#include "platform/LoadBudget.h"
#include "platform/Numbers.h"
#include "platform/RuntimeError.h"
#include "platform/files/DataFile.h"
#include "platform/files/OutputFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cmath>
#include <limits>

namespace vt {

namespace {

// serialize writes this pair and formFromJson requires it exactly.
const QString kFormat = QStringLiteral("vantrel-form");
constexpr int kVersion = 1;

// Raised while reading one document; the caller adds the file name.
struct FormatError {
    // The text completes the sentence "The form file ... is damaged: <what>."
    QString what;
};

// Being [[noreturn]] lets a function such as valueFromJson end with fail() and no return.
[[noreturn]] void fail(const QString& what)
{
    throw FormatError {what};
}

QJsonValue member(const QJsonObject& object, const QString& key, QJsonValue::Type type, const QString& where)
{
    const QJsonValue v = object.value(key);
    // A missing key and a key of another type get different messages; a JSON null counts as the
    // wrong type.
    if (v.isUndefined())
        fail(QStringLiteral("%1 has no \"%2\"").arg(where, key));
    if (v.type() != type)
        fail(QStringLiteral("\"%2\" of %1 has the wrong type").arg(where, key));
    return v;
}

// A text of at most `limit` characters.
QString text(const QJsonObject& object, const QString& key, const QString& where, qsizetype limit)
{
    QString value = member(object, key, QJsonValue::String, where).toString();
    // The limit counts UTF-16 code units, as QString::size does.
    if (value.size() > limit)
        fail(QStringLiteral("\"%2\" of %1 is longer than %3 characters").arg(where, key).arg(limit));
    return value;
}

// Where a text is shown in a message, a long one is cut short.
QString shown(const QString& value)
{
    constexpr qsizetype kShown = 64;
    // A 100-character name is shown as its first 64 characters followed by "...".
    return value.size() > kShown ? value.left(kShown) + QStringLiteral("...") : value;
}

// A whole number within the given range.
std::int64_t whole(const QJsonValue& v, std::int64_t low, std::int64_t high, const QString& what)
{
    if (!v.isDouble())
        fail(QStringLiteral("%1 is not a number").arg(what));
    const double d = v.toDouble();
    // A fraction such as 2.5 fails the floor test, and 32768 read as int16 fails the range test. A
    // value that is not a number fails earlier with its own message.
    if (!(d == std::floor(d)) || d < static_cast<double>(low) || d > static_cast<double>(high))
        fail(QStringLiteral("%1 is not a whole number from %2 to %3").arg(what).arg(low).arg(high));
    // The value is whole and within [low, high] here, so the cast loses nothing.
    return static_cast<std::int64_t>(d);
}

QJsonObject fontToJson(const QFont& font)
{
    return QJsonObject {
        {QStringLiteral("family"), font.family()},       {QStringLiteral("size"), font.pointSizeF()},
        {QStringLiteral("bold"), font.bold()},           {QStringLiteral("italic"), font.italic()},
        {QStringLiteral("underline"), font.underline()}, {QStringLiteral("strikeout"), font.strikeOut()}};
}

QFont fontFromJson(const QJsonObject& object, const QString& where)
{
    QFont font(text(object, QStringLiteral("family"), where, FormFile::kMaxNameLength));
    const double size = member(object, QStringLiteral("size"), QJsonValue::Double, where).toDouble();
    // Zero, negative sizes and NaN all fail, since a NaN makes the comparison false.
    if (!(size > 0 && size <= 1638))
        fail(QStringLiteral("the font size of %1 is out of range").arg(where));
    font.setPointSizeF(size);
    font.setBold(member(object, QStringLiteral("bold"), QJsonValue::Bool, where).toBool());
    font.setItalic(member(object, QStringLiteral("italic"), QJsonValue::Bool, where).toBool());
    font.setUnderline(member(object, QStringLiteral("underline"), QJsonValue::Bool, where).toBool());
    font.setStrikeOut(member(object, QStringLiteral("strikeout"), QJsonValue::Bool, where).toBool());
    return font;
}

QJsonObject valueToJson(const QString& key, const PropertyValue& value)
{
    QJsonObject o {{QStringLiteral("key"), key}};
    // Every kind has a case, so each value is written with a "type" and, except for "nothing", a
    // "value".
    switch (value.kind()) {
    case PropertyValue::Kind::Nothing:
        o.insert(QStringLiteral("type"), QStringLiteral("nothing"));
        break;
    case PropertyValue::Kind::Int16:
        o.insert(QStringLiteral("type"), QStringLiteral("int16"));
        o.insert(QStringLiteral("value"), value.toInt16());
        break;
    case PropertyValue::Kind::Int32:
        o.insert(QStringLiteral("type"), QStringLiteral("int32"));
        o.insert(QStringLiteral("value"), value.toInt32());
        break;
    case PropertyValue::Kind::Boolean:
        o.insert(QStringLiteral("type"), QStringLiteral("boolean"));
        o.insert(QStringLiteral("value"), value.toBoolean());
        break;
    case PropertyValue::Kind::Text:
        o.insert(QStringLiteral("type"), QStringLiteral("text"));
        o.insert(QStringLiteral("value"), value.toText());
        break;
    case PropertyValue::Kind::Font:
        o.insert(QStringLiteral("type"), QStringLiteral("font"));
        o.insert(QStringLiteral("value"), fontToJson(value.toFont()));
        break;
    case PropertyValue::Kind::Picture:
        o.insert(QStringLiteral("type"), QStringLiteral("picture"));
        // The picture is stored as BMP bytes in base64; base64 uses only ASCII, so Latin-1 is
        // enough.
        o.insert(QStringLiteral("value"), QString::fromLatin1(value.toPicture()->toBmp().toBase64()));
        break;
    }
    return o;
}

PropertyValue valueFromJson(const QJsonObject& o, const QString& where)
{
    const QString type = text(o, QStringLiteral("type"), where, FormFile::kMaxNameLength);
    const QString valueWhat = QStringLiteral("the value of %1").arg(where);
    // "nothing" needs no "value" member.
    if (type == QLatin1String("nothing"))
        return {};
    if (type == QLatin1String("int16"))
        return PropertyValue::int16(
            static_cast<std::int16_t>(whole(o.value(QStringLiteral("value")), -32768, 32767, valueWhat)));
    if (type == QLatin1String("int32"))
        return PropertyValue::int32(
            static_cast<std::int32_t>(whole(o.value(QStringLiteral("value")), std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max(), valueWhat)));
    if (type == QLatin1String("boolean"))
        return PropertyValue::boolean(member(o, QStringLiteral("value"), QJsonValue::Bool, where).toBool());
    if (type == QLatin1String("text"))
        return PropertyValue::text(text(o, QStringLiteral("value"), where, FormFile::kMaxTextLength));
    if (type == QLatin1String("font"))
        return PropertyValue::font(
            fontFromJson(member(o, QStringLiteral("value"), QJsonValue::Object, where).toObject(), where));
    if (type == QLatin1String("picture")) {
        const QByteArray base64 = member(o, QStringLiteral("value"), QJsonValue::String, where).toString().toLatin1();
        // With AbortOnBase64DecodingErrors, stray characters fail the decode instead of being
        // skipped.
        const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            fail(QStringLiteral("the picture of %1 is not valid base64").arg(where));
        // An empty string stands for an empty picture and charges nothing to the budget.
        if (decoded.decoded.isEmpty())
            return PropertyValue::picture(Picture::empty());
        if (LoadBudget* budget = LoadBudget::current())
            budget->setItem(where);
        try {
            return PropertyValue::picture(Picture::fromBmp(decoded.decoded));
        } catch (const RuntimeError& e) {
            if (e.code() == RuntimeError::OutOfMemory)
                throw; // over the budget: the message names the file, the picture and the limit
            fail(QStringLiteral("the picture of %1 is not a usable bitmap (%2)").arg(where, e.description()));
        }
    }
    // Reached for any type name not matched above.
    fail(QStringLiteral("%1 has the unknown type \"%2\"").arg(where, type));
}

// A position or size in twips within the range a control may have.
std::int32_t geometryMember(const QJsonObject& object, const QString& key, const QString& where, std::int32_t low)
{
    // The upper bound is always kMaxTwips; callers pass -kMaxTwips as the lower bound for
    // positions and 0 for sizes.
    return static_cast<std::int32_t>(whole(member(object, key, QJsonValue::Double, where), low, FormFile::kMaxTwips,
                                           QStringLiteral("\"%1\" of %2").arg(key, where)));
}

ControlRecord controlFromJson(const QJsonObject& o, int index, LoadBudget& budget)
{
    ControlRecord record;
    // Until the name has been read, messages name the control by its 1-based place, such as
    // "control 3".
    const QString at = QStringLiteral("control %1").arg(index + 1);
    record.name = text(o, QStringLiteral("name"), at, FormFile::kMaxNameLength);
    if (record.name.isEmpty())
        fail(QStringLiteral("%1 has an empty name").arg(at));
    const QString where = QStringLiteral("control \"%1\"").arg(record.name);
    record.type = text(o, QStringLiteral("type"), where, FormFile::kMaxNameLength);
    record.left = geometryMember(o, QStringLiteral("left"), where, -FormFile::kMaxTwips);
    record.top = geometryMember(o, QStringLiteral("top"), where, -FormFile::kMaxTwips);
    const QJsonValue width = o.value(QStringLiteral("width"));
    const QJsonValue height = o.value(QStringLiteral("height"));
    // A negative size gets its own message. A size that is missing or not a number is reported by
    // geometryMember below.
    if (width.isDouble() && height.isDouble() && (width.toDouble() < 0 || height.toDouble() < 0))
        fail(QStringLiteral("%1 has a negative size").arg(where));
    record.width = geometryMember(o, QStringLiteral("width"), where, 0);
    record.height = geometryMember(o, QStringLiteral("height"), where, 0);
    // A control that keeps its own drawing (the skinned button: its surface and its composed faces)
    // counts against the file's budget like its pictures, so a form of reasonable bytes cannot ask
    // for gigabytes of surfaces. Other controls hold no pixels of their own, so a form may have as
    // many of them as it likes.
    if (record.type.compare(QLatin1String("ctlButton"), Qt::CaseInsensitive) == 0) {
        budget.setItem(where);
        // The area in pixels, width times height, is charged.
        budget.charge(num::twipsToPixels(record.width), num::twipsToPixels(record.height));
    }

    const QJsonArray properties = member(o, QStringLiteral("properties"), QJsonValue::Array, where).toArray();
    QSet<QString> keys;
    keys.reserve(properties.size());
    for (qsizetype i = 0; i < properties.size(); ++i) {
        const QString propertyAt = QStringLiteral("property %1 of %2").arg(i + 1).arg(where);
        const QJsonValue entry = properties.at(i);
        if (!entry.isObject())
            fail(QStringLiteral("%1 is not an object").arg(propertyAt));
        const QJsonObject p = entry.toObject();
        const QString key = text(p, QStringLiteral("key"), propertyAt, FormFile::kMaxNameLength);
        const QString propertyWhere = QStringLiteral("property \"%1\" of %2").arg(key, where);
        // Keys are compared case-folded, so "Caption" and "caption" in one control fail as stored
        // twice.
        if (key.isEmpty() || keys.contains(key.toCaseFolded()))
            fail(QStringLiteral("%1 is empty or stored twice").arg(propertyWhere));
        keys.insert(key.toCaseFolded());
        // appendNew keeps the properties in the file's order, which serialize writes back.
        record.properties.appendNew(key, valueFromJson(p, propertyWhere));
    }
    return record;
}

FormData formFromJson(const QByteArray& json, LoadBudget& budget)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        fail(QStringLiteral("it is not valid JSON (%1)").arg(jsonErrorText(error)));
    if (!document.isObject())
        fail(QStringLiteral("it holds no form object"));
    const QJsonObject root = document.object();
    // A missing or non-text "format" reads as empty text and fails this test.
    if (root.value(QStringLiteral("format")).toString() != kFormat)
        fail(QStringLiteral("it is not a form file (no \"format\": \"%1\")").arg(kFormat));
    // The version must first be a whole number in the int32 range, and then exactly kVersion.
    if (whole(root.value(QStringLiteral("version")), 0, std::numeric_limits<std::int32_t>::max(),
              QStringLiteral("the version"))
        != kVersion)
        fail(QStringLiteral("its version is not %1").arg(kVersion));
    const QJsonArray controls
        = member(root, QStringLiteral("controls"), QJsonValue::Array, QStringLiteral("the form")).toArray();
    FormData form;
    form.controls.reserve(static_cast<std::size_t>(controls.size()));
    // Names seen so far, case-folded: one look-up per control keeps reading linear in the file.
    QSet<QString> names;
    names.reserve(controls.size());
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const QJsonValue entry = controls.at(i);
        if (!entry.isObject())
            fail(QStringLiteral("control %1 is not an object").arg(i + 1));
        // controlFromJson can fail on the control's own fields before the duplicate-name check is
        // reached.
        ControlRecord record = controlFromJson(entry.toObject(), static_cast<int>(i), budget);
        const QString folded = record.name.toCaseFolded();
        if (names.contains(folded))
            fail(QStringLiteral("two controls are named \"%1\"").arg(shown(record.name)));
        names.insert(folded);
        form.controls.push_back(std::move(record));
    }
    return form;
}

} // namespace

const ControlRecord* FormData::find(const QString& name) const
{
    // The search is linear and returns the first match; parse has already rejected duplicate
    // names.
    for (const ControlRecord& c : controls)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

FormData FormFile::parse(const QByteArray& json, const QString& sourceName, std::int64_t pixelLimit)
{
    // One budget per parse call covers all the controls and pictures of this document.
    LoadBudget budget(QStringLiteral("the form file \"%1\"").arg(sourceName), pixelLimit);
    try {
        return formFromJson(json, budget);
    } catch (const FormatError& e) {
        // Only FormatError is translated here. A RuntimeError, such as running over the budget,
        // reaches the caller unchanged.
        throw RuntimeError(RuntimeError::InvalidFileFormat,
                           QStringLiteral("The form file \"%1\" is damaged: %2.").arg(sourceName, e.what));
    }
}

FormData FormFile::read(const QString& path)
{
    QByteArray bytes;
    try {
        bytes = readDataFile(path);
    } catch (const RuntimeError& e) {
        // The original error code is kept and the message gains the path.
        throw RuntimeError(e.code(),
                           QStringLiteral("The form file \"%1\" cannot be read: %2").arg(path, e.description()));
    }
    // parse uses the default pixel limit here.
    return parse(bytes, path);
}

QByteArray FormFile::serialize(const FormData& form)
{
    QJsonArray controls;
    for (const ControlRecord& c : form.controls) {
        QJsonArray properties;
        for (const PropertyBag::Entry& e : c.properties.entries())
            properties.append(valueToJson(e.key, e.value));
        // The geometry is written as JSON numbers; int32 values are exact in a double, so reading
        // them back gives the same values.
        controls.append(QJsonObject {{QStringLiteral("name"), c.name},
                                     {QStringLiteral("type"), c.type},
                                     {QStringLiteral("left"), c.left},
                                     {QStringLiteral("top"), c.top},
                                     {QStringLiteral("width"), c.width},
                                     {QStringLiteral("height"), c.height},
                                     {QStringLiteral("properties"), properties}});
    }
    const QJsonObject root {{QStringLiteral("format"), kFormat},
                            {QStringLiteral("version"), kVersion},
                            {QStringLiteral("controls"), controls}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

void FormFile::write(const QString& path, const FormData& form)
{
    const QByteArray bytes = serialize(form);
    try {
        writeOutputFile(path, bytes);
    } catch (const RuntimeError& e) {
        // The error code is kept, so callers can tell the kind of failure apart.
        throw RuntimeError(e.code(),
                           QStringLiteral("The form file \"%1\" cannot be written: %2").arg(path, e.description()));
    }
}

} // namespace vt
