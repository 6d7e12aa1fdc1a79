/*
 * Parses and builds drive-letter paths, taking only ASCII letters and treating '\' and '/' alike.
 * splitDrivePath does the core parse; driveLetterOfRoot reuses it and rejects anything past the
 * root, and componentsWithinRoot normalises the part after the root.
 */
#include "platform/drives/DrivePath.h"

#include <QRegularExpression>

namespace vt {

namespace {
bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

bool isSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}
} // namespace

std::optional<DrivePath> splitDrivePath(const QString& path)
{
    if (path.size() < 2 || !isAsciiLetter(path[0]) || path[1] != QLatin1Char(':'))
        return std::nullopt;
    if (path.size() > 2 && !isSeparator(path[2]))
        return std::nullopt;
    qsizetype start = 2;
    // All leading separators are skipped, so "E:\\x" and "E:/x" both give rest "x".
    while (start < path.size() && isSeparator(path[start]))
        ++start;
    return DrivePath {path[0].toUpper(), path.mid(start)};
}

std::optional<QChar> driveLetterOfRoot(const QString& root)
{
    // A bare letter such as "e" counts as a root and gives 'E'.
    if (root.size() == 1 && isAsciiLetter(root[0]))
        return root[0].toUpper();
    const auto split = splitDrivePath(root);
    if (!split || !split->rest.isEmpty() || root.size() > 3)
        return std::nullopt;
    return split->letter;
}

QStringList componentsWithinRoot(const QString& rest)
{
    QStringList components;
    for (const QString& part : rest.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        // A ".." at the root is dropped rather than kept: "a/../../b" gives ["b"].
        if (part == QLatin1String("..")) {
            if (!components.isEmpty())
                components.removeLast();
            continue;
        }
        components.append(part);
    }
    return components;
}

QString driveRoot(QChar letter)
{
    return QString(letter.toUpper()) + QStringLiteral(":\\");
}

} // namespace vt
