/*
 * Converts between QSettings' flat map and UTF-8 INI text. A map key "Section/name" belongs to
 * that section, and a key without a slash belongs to [General], which parseIni reads back as bare
 * keys. parseIni walks the lines and tracks the current section; formatIni groups keys by section
 * and escapes values. iniFormat registers both, through readIni and writeIni, as a QSettings
 * format.
 */
#include "platform/services/IniFormat.h"

#include <QIODevice>
#include <QList>
#include <QString>

#include <cctype>
#include <map>

namespace vt {

namespace {

const QString kTopSection = QStringLiteral("General");

// Reverses escapeValue: a backslash and the character after it become one character, and a lone
// backslash at the end is kept.
QString unescape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\\') || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const QChar next = text[++i];
        if (next == QLatin1Char('n')) {
            out += QLatin1Char('\n');
        } else if (next == QLatin1Char('r')) {
            out += QLatin1Char('\r');
        } else if (next == QLatin1Char('t')) {
            out += QLatin1Char('\t');
        } else if (next == QLatin1Char('x')) {
            // QSettings' form: \x and up to four hexadecimal digits.
            qsizetype end = i + 1;
            // At most four digits are read: in "\x7Aq" the scan stops at q, and i lands on the
            // last digit.
            while (end < text.size() && end < i + 5 && isxdigit(text[end].toLatin1()))
                ++end;
            bool ok = false;
            const uint code = text.mid(i + 1, end - i - 1).toUInt(&ok, 16);
            if (ok) {
                out += QChar(static_cast<char16_t>(code));
                i = end - 1;
            } else {
                out += next;
            }
        } else {
            out += next; // \\, \", \@ and anything else stand for the character itself
        }
    }
    return out;
}

QString readValue(const QString& raw)
{
    // QSettings quoted a text that held separators; it doubled a leading "@".
    if (raw.size() >= 2 && raw.startsWith(QLatin1Char('"')) && raw.endsWith(QLatin1Char('"')))
        return unescape(raw.mid(1, raw.size() - 2));
    // A doubled "@" loses one before unescaping; this form's own "\@" is undone by unescape.
    if (raw.startsWith(QLatin1String("@@")))
        return unescape(raw.mid(1));
    return unescape(raw);
}

// Escapes so that readValue gives the text back: a value starting with a quote or "@@" would
// otherwise be read as quoted or lose an "@".
QString escapeValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else if (c == QLatin1Char('"'))
            out += QLatin1String("\\\"");
        else if (c == QLatin1Char('@') && i == 0)
            out += QLatin1String("\\@");
        else
            out += c;
    }
    return out;
}

// Trims surrounding spaces and turns %XX sequences back into characters.
QString decodeName(const QString& name)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(name.trimmed().toUtf8()));
}

// Reports success for any input: lines that make no sense are skipped.
bool readIni(QIODevice& device, QSettings::SettingsMap& map)
{
    map = parseIni(device.readAll());
    return true;
}

// Fails when the device takes fewer bytes than the text holds.
bool writeIni(QIODevice& device, const QSettings::SettingsMap& map)
{
    const QByteArray text = formatIni(map);
    return device.write(text) == text.size();
}

} // namespace

QSettings::SettingsMap parseIni(const QByteArray& text)
{
    QSettings::SettingsMap map;
    QString section;
    for (QString line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#')))
            continue;
        // Any capitalisation of [General] means the top level, whose keys formatIni writes under
        // that header.
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            section = decodeName(trimmed.mid(1, trimmed.size() - 2));
            if (section.compare(kTopSection, Qt::CaseInsensitive) == 0)
                section.clear();
            continue;
        }
        // The key is everything before the first "=", trimmed; the value keeps all after it,
        // spaces and further "=" included.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString key = decodeName(line.left(equals));
        if (key.isEmpty())
            continue;
        // Keys under a section gain its name, e.g. [Button Themes] with Dark=1 gives "Button
        // Themes/Dark"; a repeated key keeps its last value.
        map.insert(section.isEmpty() ? key : section + QLatin1Char('/') + key, readValue(line.mid(equals + 1)));
    }
    return map;
}

QByteArray formatIni(const QSettings::SettingsMap& settings)
{
    // Sections in the order of their names, keys in theirs, as QSettings keeps them.
    std::map<QString, QList<std::pair<QString, QString>>> sections;
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        // Splitting at the last slash puts "A/B/c" in section "A/B" with key "c", which parseIni
        // joins back the same way.
        const qsizetype slash = it.key().lastIndexOf(QLatin1Char('/'));
        const QString section = slash < 0 ? kTopSection : it.key().left(slash);
        sections[section].append({it.key().mid(slash + 1), it.value().toString()});
    }
    QString text;
    for (const auto& [section, entries] : sections) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QLatin1Char('[') + section + QStringLiteral("]\n");
        for (const auto& [key, value] : entries)
            text += key + QLatin1Char('=') + escapeValue(value) + QLatin1Char('\n');
    }
    return text.toUtf8();
}

QSettings::Format iniFormat()
{
    // The static registers the format on the first call only; later calls return the same id.
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("ini"), readIni, writeIni);
    return format;
}

} // namespace vt
