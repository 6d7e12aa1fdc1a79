/*
 * Splits the override text at ';', trims each piece, and turns each well-formed piece into a
 * DriveEntry whose folder is made absolute against the current directory and cleaned. A rejected
 * piece adds one message to the optional problems list and is skipped. note() lets each check
 * report without first testing whether a list was given.
 */
#include "platform/drives/DriveOverride.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

namespace vt {

namespace {
void note(QStringList* problems, const QString& text)
{
    if (problems)
        problems->append(text);
}
} // namespace

std::vector<DriveEntry> parseDriveOverrides(const QString& text, QStringList* problems)
{
    std::vector<DriveEntry> entries;
    for (const QString& rawItem : text.split(QLatin1Char(';'))) {
        const QString item = rawItem.trimmed();
        if (item.isEmpty())
            continue;
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        // Only an '=' at index 1 gives a letter, so the folder starts at index 2; "EE=/x" or "=/x"
        // yield a null QChar, which fails the range test below.
        const QChar letter = equals == 1 ? item[0].toUpper() : QChar();
        if (letter < QLatin1Char('A') || letter > QLatin1Char('Z')) {
            note(problems, QStringLiteral("'%1' does not start with a drive letter and '='").arg(item));
            continue;
        }
        // "E=/a:2,F=/b:2" reads as one entry with a strange folder; it is two meant as such.
        static const QRegularExpression joined(QStringLiteral(",\\s*[A-Za-z]="));
        if (item.contains(joined)) {
            note(problems, QStringLiteral("'%1' holds two entries joined by ','; separate them with ';'").arg(item));
            continue;
        }
        QString folder = item.mid(2);
        int type = DriveFixed;
        // The last colon is used, so "E=/a:b:2" gives folder "/a:b" and type 2, while "E=/a:b" is
        // rejected because "b" is read as the type.
        const qsizetype colon = folder.lastIndexOf(QLatin1Char(':'));
        if (colon >= 0) {
            bool ok = false;
            type = folder.mid(colon + 1).toInt(&ok);
            if (!ok || type < DriveUnknown || type > DriveRamDisk) {
                note(problems, QStringLiteral("'%1' has a drive type other than 0 to 6").arg(item));
                continue;
            }
            folder.truncate(colon);
        }
        if (folder.isEmpty()) {
            note(problems, QStringLiteral("'%1' names no folder").arg(item));
            continue;
        }
        const auto same = [letter](const DriveEntry& e) { return e.letter == letter; };
        // Earlier entries for the letter are erased before the type is checked, so "E=/a;E=/b:1"
        // leaves no E at all.
        entries.erase(std::remove_if(entries.begin(), entries.end(), same), entries.end());
        if (type != DriveNoRootDir)
            entries.push_back({letter, QDir::cleanPath(QDir::current().absoluteFilePath(folder)), type, {}});
    }
    return entries;
}

} // namespace vt
