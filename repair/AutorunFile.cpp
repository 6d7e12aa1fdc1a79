/*
 * Turns the raw bytes of an autorun.inf into every entry it holds, plus the commands, label and
 * icon of its AutoRun sections. The bytes are decoded first and line ends are unified. Each
 * trimmed line is then a comment, a section header, a key or something skipped, and the section
 * last opened applies to the keys after it.
 */
#include "repair/AutorunFile.h"

#include <QStringDecoder>
#include <QStringList>

namespace vt::repair {

namespace {

QString decode(const QByteArray& bytes)
{
    // Only a UTF-16 byte order mark selects UTF-16, little-endian for FF FE and big-endian for FE
    // FF, and the mark itself is dropped.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return decoder(bytes.mid(2));
    }
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    // The decoder is stateless, so any invalid byte sets hasError. A lone Latin-1 byte such as
    // 0xE9 sends the whole body to Latin-1, where every byte becomes one character.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(body);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(body);
}

// Blanks as an INI reader trims them: spaces, tabs and the other white space, NUL included.
QString trimmed(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    const auto blank = [](QChar c) { return c.isSpace() || c == QChar(0); };
    while (first < last && blank(text[first]))
        ++first;
    while (last > first && blank(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

bool isAutorunSection(const QString& section)
{
    // Matches "AutoRun" and "autorun.amd64" in any case, but not "autorunx".
    return section.compare(QLatin1String("autorun"), Qt::CaseInsensitive) == 0
        || section.startsWith(QLatin1String("autorun."), Qt::CaseInsensitive);
}

} // namespace

bool isAutorunCommandKey(const QString& key)
{
    // Keys are trimmed and lower-cased first, so "Shell\Open\Command" has the parts shell, open
    // and command and counts. "shell \open\command" does not, because only the verb part is
    // trimmed again.
    const QString folded = trimmed(key).toLower();
    if (folded == QLatin1String("open") || folded == QLatin1String("shellexecute"))
        return true;
    const QStringList parts = folded.split(QLatin1Char('\\'));
    return parts.size() == 3 && parts[0] == QLatin1String("shell") && !trimmed(parts[1]).isEmpty()
        && parts[2] == QLatin1String("command");
}

AutorunContents parseAutorun(const QByteArray& bytes)
{
    AutorunContents contents;
    QString text = decode(bytes);
    // CR LF is replaced before a lone CR, so "a\r\nb" gives two lines, not three with an empty one
    // between.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString section;
    int lineNumber = 0;
    for (const QString& rawLine : text.split(QLatin1Char('\n'))) {
        // Blank and comment lines are counted too, so the line number points at the line in the
        // file.
        ++lineNumber;
        const QString line = trimmed(rawLine);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            // "[AutoRun]" has its ']' at 8, so mid(1, 7) gives "AutoRun". Without a ']', the rest
            // of the line is taken.
            section = trimmed(line.mid(1, close < 0 ? -1 : close - 1));
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // A line with no '=' or beginning with '=' is skipped; the value runs from the first '=',
        // so it may contain more.
        if (equals <= 0)
            continue;
        AutorunEntry entry {section, trimmed(line.left(equals)), trimmed(line.mid(equals + 1)), lineNumber};
        if (entry.key.isEmpty())
            continue;
        contents.entries.push_back(entry);
        // Every section's keys are kept in entries, but only AutoRun sections feed the commands,
        // label and icon. Keys before any header have an empty section.
        if (!isAutorunSection(section))
            continue;
        if (isAutorunCommandKey(entry.key)) {
            contents.commands.push_back(entry);
        } else if (entry.key.compare(QLatin1String("label"), Qt::CaseInsensitive) == 0) {
            // The first non-empty label is kept, while even an empty "label=" marks
            // hasLabelOrIcon.
            if (contents.label.isEmpty())
                contents.label = entry.value;
            contents.hasLabelOrIcon = true;
        } else if (entry.key.compare(QLatin1String("icon"), Qt::CaseInsensitive) == 0) {
            if (contents.icon.isEmpty())
                contents.icon = entry.value;
            contents.hasLabelOrIcon = true;
        }
    }
    return contents;
}

} // namespace vt::repair
