/*
 * Turns the comma-separated Skin_Cords text into eight doubles and back. read splits on commas and
 * hands each of the first kFields fields to leadingNumber, which scans only the number at the
 * field's start; number formats a value for the rebuilt text.
 */
#include "button/SkinCords.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace vt {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

} // namespace

// Blanks anywhere are dropped, even between digits, so " 1 2.5e" collects 12.5E, loses the bare E
// below and reads 12.5. D also marks an exponent and is stored as E; a sign is kept only first or
// right after the exponent mark.
double SkinCords::leadingNumber(const QString& field)
{
    // Collect the characters of the number, leaving out blanks, until the first that cannot belong.
    QString digits;
    bool seenDigit = false;
    bool seenPoint = false;
    bool inExponent = false;
    bool exponentDigit = false;
    for (const QChar c : field) {
        if (isBlank(c))
            continue;
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
            (inExponent ? exponentDigit : seenDigit) = true;
        } else if ((c == QLatin1Char('+') || c == QLatin1Char('-'))
                   && (digits.isEmpty() || (inExponent && digits.back().toUpper() == QLatin1Char('E')))) {
            digits += c;
        } else if (c == QLatin1Char('.') && !seenPoint && !inExponent) {
            digits += c;
            seenPoint = true;
        } else if ((c.toUpper() == QLatin1Char('E') || c.toUpper() == QLatin1Char('D')) && seenDigit && !inExponent) {
            digits += QLatin1Char('E');
            inExponent = true;
        } else {
            break;
        }
    }
    // An exponent mark without digits (and its sign) belongs to what is ignored.
    if (inExponent && !exponentDigit)
        digits.truncate(digits.lastIndexOf(QLatin1Char('E')));
    if (!seenDigit)
        return 0;
    bool ok = false;
    const double value = QLocale::c().toDouble(digits, &ok);
    // Text the C locale cannot parse, or a value too large to be finite, reads 0, as a field
    // without digits does.
    return ok && std::isfinite(value) ? value : 0;
}

std::array<double, SkinCords::kFields> SkinCords::read(const QString& text)
{
    std::array<double, kFields> numbers {};
    const QStringList fields = text.split(QLatin1Char(','));
    for (int i = 0; i < kFields && i < fields.size(); ++i)
        numbers[static_cast<std::size_t>(i)] = leadingNumber(fields[i]);
    return numbers;
}

QString SkinCords::number(double value)
{
    // Whole values under 1e15 in size print as integers, so 60.0 gives "60"; anything else prints
    // with up to 15 significant digits.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<long long>(value));
    return QString::number(value, 'g', 15);
}

} // namespace vt
