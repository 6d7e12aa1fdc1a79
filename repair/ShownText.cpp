#include "repair/ShownText.h"

#include <algorithm>

namespace vt::repair {

namespace {

bool isDirectionControl(char16_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F || c == 0x061C;
}

void appendEscape(QString& out, char16_t c)
{
    switch (c) {
    case u'\n':
        out += QStringLiteral("\\n");
        return;
    case u'\r':
        out += QStringLiteral("\\r");
        return;
    case u'\t':
        out += QStringLiteral("\\t");
        return;
    default:
        break;
    }
    if (c < 0x100)
        out += QStringLiteral("\\x%1").arg(unsigned(c), 2, 16, QLatin1Char('0'));
    else
        out += QStringLiteral("\\u%1").arg(unsigned(c), 4, 16, QLatin1Char('0'));
}

bool isFiller(char16_t c)
{
    const QChar ch(c);
    return ch.isSpace() || ch.category() == QChar::Other_Format || c == 0x115F || c == 0x1160 || c == 0x3164
        || c == 0xFFA0 || c == 0x2800;
}

} // namespace

bool isBlankName(const QString& name)
{
    return std::all_of(name.begin(), name.end(), [](QChar c) { return isFiller(c.unicode()); });
}

QString visibleName(const QString& name)
{
    // A blank name has every character written out, a plain space too; in any other name only the
    // fillers that cannot be told from a space or from nothing ("\u00a0.quarantined").
    const bool blank = isBlankName(name);
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (!isFiller(u) || (u == u' ' && !blank))
            out += c;
        else if (u < 0x80)
            appendEscape(out, u);
        else // as the character, not as a byte: "\u00a0" is stored as two bytes in UTF-8
            out += QStringLiteral("\\u%1").arg(unsigned(u), 4, 16, QLatin1Char('0'));
    }
    return out;
}

QString escapedText(const QString& text, qsizetype limit)
{
    qsizetype kept = std::min(text.size(), std::max<qsizetype>(limit, 0));
    if (kept > 0 && kept < text.size() && text[kept - 1].isHighSurrogate())
        --kept; // never cut a pair in two
    QString out;
    out.reserve(kept + 16);
    for (qsizetype i = 0; i < kept; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 || (c >= 0x7F && c < 0xA0) || isDirectionControl(c))
            appendEscape(out, c);
        else if (QChar::isSurrogate(c)
                 && !(QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
                 && !(QChar::isLowSurrogate(c) && i > 0 && QChar::isHighSurrogate(text[i - 1].unicode())))
            appendEscape(out, c); // a lone half of a pair prints as garbage or not at all
        else
            out += QChar(c);
    }
    if (kept < text.size())
        out += QStringLiteral("... (%1 more characters)").arg(text.size() - kept);
    return out;
}

} // namespace vt::repair
