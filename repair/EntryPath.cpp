/*
 * Converts drive paths kept as raw name bytes into shown text and into the journal's JSON form and
 * back. A name decodes as UTF-8 only when its bytes survive a strict round trip, else as Latin-1.
 * pathFromJson refuses the whole path when any component fails isSafeComponent, so a path read
 * back stays below the root.
 */
#include "repair/EntryPath.h"

#include "repair/ShownText.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringDecoder>

#include <optional>

namespace vt::repair {

namespace {

bool isUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    // Bytes count as UTF-8 only with no decode error and an exact round trip; any bytes that do
    // not come back unchanged are not taken as UTF-8.
    return !decoder.hasError() && text.toUtf8() == bytes;
}

} // namespace

QString decodeName(const QByteArray& name)
{
    // Latin-1 maps each byte to one character, so every name decodes to something.
    return isUtf8(name) ? QString::fromUtf8(name) : QString::fromLatin1(name);
}

QString shownName(const QByteArray& name)
{
    return name.isEmpty() ? QStringLiteral("\\") : visibleName(decodeName(name));
}

QString shownPath(const EntryPath& path)
{
    QStringList parts;
    for (const QByteArray& component : path)
        parts.append(visibleName(decodeName(component)));
    return path.isEmpty() ? QStringLiteral("\\") : parts.join(QLatin1Char('\\'));
}

bool isSafeComponent(const QByteArray& name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\0');
}

QJsonValue pathToJson(const EntryPath& path)
{
    QJsonArray array;
    for (const QByteArray& component : path) {
        if (isUtf8(component))
            array.append(QString::fromUtf8(component));
        else
            array.append(QJsonObject {{QStringLiteral("hex"), QString::fromLatin1(component.toHex())}});
    }
    return array;
}

std::optional<EntryPath> pathFromJson(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    EntryPath path;
    for (const QJsonValue& item : value.toArray()) {
        QByteArray component;
        if (item.isString()) {
            component = item.toString().toUtf8();
        } else if (item.isObject() && item.toObject().value(QStringLiteral("hex")).isString()) {
            const QByteArray hex = item.toObject().value(QStringLiteral("hex")).toString().toLatin1();
            // fromHex skips characters that are not hex digits, so the bytes are encoded again and
            // must equal the lowercased text: "ff" passes, while "f" or "zz" is refused.
            component = QByteArray::fromHex(hex);
            if (component.toHex() != hex.toLower())
                return std::nullopt;
        } else {
            return std::nullopt;
        }
        if (!isSafeComponent(component))
            return std::nullopt;
        path.append(component);
    }
    // An empty array gives the empty path, which is the root.
    return path;
}

} // namespace vt::repair
