/*
 * Turns the finding enums and the source bit set into the fixed lowercase names that the text and
 * JSON reports print. A value no case names falls to the return after its switch: "harmless",
 * "none" or "not-scanned", or an empty string for a kind.
 */
#include "repair/Finding.h"

#include <QStringList>

namespace vt::repair {

QString verdictName(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Malicious:
        return QStringLiteral("malicious");
    case Verdict::Suspicious:
        return QStringLiteral("suspicious");
    case Verdict::Harmless:
        // Harmless leaves the switch so that it shares the fallback return with any unnamed value.
        break;
    }
    return QStringLiteral("harmless");
}

QString kindName(FindingKind kind)
{
    switch (kind) {
    case FindingKind::Autorun:
        return QStringLiteral("autorun");
    case FindingKind::Program:
        return QStringLiteral("program");
    case FindingKind::MissingTarget:
        return QStringLiteral("missing-target");
    case FindingKind::Shortcut:
        return QStringLiteral("shortcut");
    case FindingKind::BlankFolder:
        return QStringLiteral("blank-folder");
    case FindingKind::HiddenEntry:
        return QStringLiteral("hidden-entry");
    case FindingKind::WindowsEntry:
        return QStringLiteral("windows-entry");
    case FindingKind::AutorunFolder:
        return QStringLiteral("autorun-folder");
    case FindingKind::Unreadable:
        return QStringLiteral("unreadable");
    }
    // Empty for a value that no case names.
    return {};
}

QString actionName(RepairAction action)
{
    switch (action) {
    case RepairAction::Quarantine:
        return QStringLiteral("quarantine");
    case RepairAction::Unhide:
        return QStringLiteral("unhide");
    case RepairAction::MoveContentBack:
        return QStringLiteral("move-content-back");
    case RepairAction::None:
        break;
    }
    return QStringLiteral("none");
}

QStringList sourceNames(int sources)
{
    const std::pair<int, const char*> names[] {{FromChain, "chain"},
                                               {FromContent, "content"},
                                               {FromSignature, "signature"},
                                               {FromAttributes, "attributes"},
                                               {FromName, "name"}};
    QStringList list;
    // The table fixes the order, whatever order the bits were set in, and bits it does not name
    // are dropped: 5 gives chain, signature.
    for (const auto& [bit, name] : names)
        if (sources & bit)
            list.append(QLatin1String(name));
    return list;
}

QString scanOutcomeName(ScanResult::Outcome outcome)
{
    switch (outcome) {
    case ScanResult::Clean:
        return QStringLiteral("clean");
    case ScanResult::Known:
        return QStringLiteral("known");
    case ScanResult::TooLarge:
        return QStringLiteral("too-large");
    case ScanResult::TimedOut:
        return QStringLiteral("timed-out");
    case ScanResult::Failed:
        return QStringLiteral("failed");
    case ScanResult::NotScanned:
        break;
    }
    return QStringLiteral("not-scanned");
}

QString attributeLetters(int attributes)
{
    QString letters;
    // Bits 1, 2, 4, 16 and 32 give R, H, S, D and A, and no other bit shows: 19 (16+2+1) gives
    // "RH-D-".
    const std::pair<int, char> bits[] {{1, 'R'}, {2, 'H'}, {4, 'S'}, {16, 'D'}, {32, 'A'}};
    for (const auto& [bit, letter] : bits)
        letters.append((attributes & bit) ? QLatin1Char(letter) : QLatin1Char('-'));
    return letters;
}

} // namespace vt::repair
