#pragma once

// The entry functions of the harnesses for what a stick holds: autorun.inf, shortcut and program
// files.
// Each takes arbitrary bytes, runs them through one reader and returns whether the reader's
// promises held; a crash or sanitizer report is a finding as well. Shared with the test that
// replays the seed corpora and crash reproducers in the normal suite.
#include "repair/AutorunFile.h"
#include "repair/ContentKind.h"
#include "repair/FolderIcon.h"
#include "repair/LaunchTarget.h"
#include "repair/ProgramIcon.h"
#include "repair/ShortcutFile.h"
#include "repair/ShownText.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace vt::fuzz {

// Shown text holds no control character and stays within the limit plus the closing note.
inline bool isSafeToShow(const QString& text)
{
    const QString shown = repair::escapedText(text);
    if (shown.size() > repair::kShownTextLimit * 6 + 40)
        return false;
    for (const QChar c : shown) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0x202E || u == 0x2066)
            return false;
    }
    return true;
}

// A command line never leads to a path that leaves the drive's root, read from the root or from a
// working folder below it.
inline bool staysOnDrive(const QString& commandLine)
{
    const repair::LaunchPlace places[] {{}, {QLatin1Char('E'), {QStringLiteral("a"), QStringLiteral("b")}}};
    for (const QString& word : repair::splitCommandWords(commandLine))
        for (const repair::LaunchPlace& place : places) {
            const auto components = repair::drivePathComponents(word, place);
            if (!components)
                continue;
            if (components->isEmpty())
                return false;
            for (const QString& part : *components)
                if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")
                    || part.contains(QLatin1Char('\\')) || part.contains(QLatin1Char('/')))
                    return false;
        }
    return true;
}

// Only a file's head tells its kind: the same bytes with more after the head are the same kind.
inline bool kindComesFromTheHead(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const repair::ContentKind kind = repair::contentKind(bytes);
    if (bytes.size() < repair::kContentHeadSize)
        return true;
    return repair::contentKind(bytes + QByteArray(64, 'x')) == kind;
}

// Parses the bytes as an autorun.inf. Every command is one of the keys read, stands in an AutoRun
// section and is a command key; keys are never empty and their lines come in file order; what a
// command names stays on the drive; every text is safe to show once escaped.
inline bool parseAutorunBytes(const std::uint8_t* data, std::size_t size)
{
    const repair::AutorunContents contents
        = repair::parseAutorun(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    int lastLine = 0;
    for (const repair::AutorunEntry& entry : contents.entries) {
        if (entry.key.isEmpty() || entry.line < lastLine || entry.line < 1)
            return false;
        lastLine = entry.line;
        if (!isSafeToShow(entry.section) || !isSafeToShow(entry.key) || !isSafeToShow(entry.value))
            return false;
    }
    std::size_t matched = 0;
    for (const repair::AutorunEntry& command : contents.commands) {
        if (!repair::isAutorunCommandKey(command.key) || !staysOnDrive(command.value))
            return false;
        while (matched < contents.entries.size() && contents.entries[matched].line != command.line)
            ++matched;
        if (matched == contents.entries.size() || contents.entries[matched].value != command.value)
            return false;
    }
    return contents.startsNothing() == contents.commands.empty() && kindComesFromTheHead(data, size);
}

// Reads the bytes as a shortcut through liblnk. A shortcut that reads gives fields that are safe to
// show and a program that stays on the drive when it names a drive path; one that does not read
// says why.
inline bool readShortcutBytes(const std::uint8_t* data, std::size_t size)
{
    QString error;
    const auto info
        = repair::readShortcut(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), &error);
    if (!kindComesFromTheHead(data, size))
        return false;
    if (!info)
        return !error.isEmpty() && isSafeToShow(error);
    for (const QString* text : {&info->localPath, &info->relativePath, &info->arguments, &info->workingDirectory,
                                &info->environmentPath, &info->iconLocation, &info->description})
        if (!isSafeToShow(*text))
            return false;
    return staysOnDrive(QLatin1Char('"') + info->program() + QLatin1Char('"')) && staysOnDrive(info->arguments);
}

// Reads the bytes as a Windows program's icon. Whatever they claim, the reader asks only for bytes
// inside the file, no more of them than its budget and in no more pieces; an icon it gives is 1 to
// 256 pixels a side and can be judged; without one it says why, in text safe to show.
inline bool readProgramIconBytes(const std::uint8_t* data, std::size_t size)
{
    class Watched final : public repair::ByteRanges {
    public:
        explicit Watched(QByteArray bytes)
            : m_bytes(std::move(bytes))
        {
        }
        qint64 size() const override { return m_bytes.size(); }
        QByteArray read(qint64 offset, qint64 count) override
        {
            if (offset < 0 || count < 0 || offset > size() || count > size() - offset)
                outside = true;
            asked += count;
            ++pieces;
            return m_bytes.read(offset, count);
        }
        bool outside = false;
        qint64 asked = 0;
        int pieces = 0;

    private:
        repair::BytesInMemory m_bytes;
    } file(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    QString problem;
    const std::optional<QImage> icon = repair::programIcon(file, &problem);
    if (file.outside || file.asked > repair::kIconReadBudget || file.pieces > repair::kIconReadPieces)
        return false;
    if (!icon)
        return !problem.isEmpty() && isSafeToShow(problem);
    if (icon->isNull() || icon->width() > repair::kLargestIconSide || icon->height() > repair::kLargestIconSide)
        return false;
    repair::looksLikeFolder(*icon);
    return true;
}

} // namespace vt::fuzz
