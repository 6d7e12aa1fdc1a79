/*
 * Renders an InspectionReport two ways: inspectionText as indented lines for people, and
 * inspectionJson as a "vantrel-inspect/1" object. signatureLine and signatureJson supply the
 * ClamAV part of each. Both walk report.findings in order, print each finding's verdict, path,
 * reason, action and sources, and end with counts per verdict taken from report.count. The helpers
 * in the unnamed namespace turn a finding's autorun contents, shortcut, started paths and action
 * into their JSON or text pieces.
 */
#include "repair/InspectionText.h"

#include "repair/DriveInspector.h"
#include "repair/ShownText.h"

#include <QJsonArray>

namespace vt::repair {

namespace {

QJsonArray pathsJson(const std::vector<EntryPath>& paths)
{
    QJsonArray array;
    // Only shown text is written here; unlike the finding's own path, no byte form is added for
    // these.
    for (const EntryPath& path : paths)
        array.append(shownPath(path));
    return array;
}

QJsonObject autorunJson(const AutorunContents& contents)
{
    QJsonArray entries;
    // Each entry carries whether isAutorunCommandKey accepts its key, beside its raw section, key,
    // value and line.
    for (const AutorunEntry& entry : contents.entries)
        entries.append(QJsonObject {{QStringLiteral("section"), entry.section},
                                    {QStringLiteral("key"), entry.key},
                                    {QStringLiteral("value"), entry.value},
                                    {QStringLiteral("line"), entry.line},
                                    {QStringLiteral("command"), isAutorunCommandKey(entry.key)}});
    return QJsonObject {{QStringLiteral("label"), contents.label},
                        {QStringLiteral("icon"), contents.icon},
                        {QStringLiteral("entries"), entries}};
}

QJsonObject shortcutJson(const ShortcutInfo& info)
{
    // target is what info.program() returns; the other fields are copied from info one for one.
    return QJsonObject {{QStringLiteral("target"), info.program()},
                        {QStringLiteral("localPath"), info.localPath},
                        {QStringLiteral("relativePath"), info.relativePath},
                        {QStringLiteral("environmentPath"), info.environmentPath},
                        {QStringLiteral("arguments"), info.arguments},
                        {QStringLiteral("workingDirectory"), info.workingDirectory},
                        {QStringLiteral("iconLocation"), info.iconLocation},
                        {QStringLiteral("description"), info.description}};
}

// Whether every component of a path is stored as UTF-8, so that its shown text is its name.
bool isUtf8Path(const EntryPath& path)
{
    // A name that fell back to Latin-1 fails whenever it holds a byte of 0x80 or above, since that
    // character re-encodes as two UTF-8 bytes; the empty path, the root, passes.
    return std::all_of(path.begin(), path.end(),
                       [](const QByteArray& name) { return decodeName(name).toUtf8() == name; });
}

QString actionText(const Finding& finding)
{
    // Follows the same cases as actionName, in words, and says when a quarantine happens only with
    // --all.
    switch (finding.action) {
    case RepairAction::Quarantine:
        return finding.actionNeedsAll ? QStringLiteral("quarantined by repair --all")
                                      : QStringLiteral("quarantined by repair");
    case RepairAction::Unhide:
        return QStringLiteral("made visible by repair");
    case RepairAction::MoveContentBack:
        return QStringLiteral("its content moved back to the root by repair");
    case RepairAction::None:
        break;
    }
    return QStringLiteral("left alone");
}

} // namespace

QString signatureLine(const SignatureStatus& status)
{
    // Empty when scanning was not asked for, so inspectionText adds no line.
    if (!status.asked)
        return {};
    if (!status.on)
        return QStringLiteral("Signature scanning is off: %1\n").arg(escapedText(status.offReason));
    // A count of 1 reads "1 signature", any other count reads "signatures".
    return QStringLiteral("Scanned with ClamAV %1: %2 %3 from %4\n")
        .arg(status.engine)
        .arg(status.signatures)
        .arg(status.signatures == 1 ? QStringLiteral("signature") : QStringLiteral("signatures"),
             escapedText(status.folder));
}

QJsonObject signatureJson(const SignatureStatus& status)
{
    QJsonObject json {{QStringLiteral("scanning"), status.on},
                      {QStringLiteral("engine"), QStringLiteral("ClamAV %1").arg(status.engine)},
                      {QStringLiteral("database"), status.folder}};
    // Exactly one of signatures and offReason goes in, chosen by whether scanning is on.
    if (status.on)
        json.insert(QStringLiteral("signatures"), static_cast<qint64>(status.signatures));
    else
        json.insert(QStringLiteral("offReason"), status.offReason);
    return json;
}

QString inspectionText(const InspectionReport& report)
{
    QString text = QStringLiteral("Drive %1\n").arg(escapedText(report.root));
    if (report.findings.empty())
        text += QStringLiteral("  nothing found\n");
    for (const Finding& finding : report.findings) {
        text += QStringLiteral("%1  %2  %3\n")
                    .arg(verdictName(finding.verdict).toUpper().leftJustified(10),
                         finding.found ? attributeLetters(finding.attributes) : QStringLiteral("     "),
                         escapedText(finding.shown));
        text += QStringLiteral("            %1\n").arg(escapedText(finding.reason));
        if (finding.autorun)
            for (const AutorunEntry& command : finding.autorun->commands)
                text += QStringLiteral("            %1=%2\n").arg(escapedText(command.key), escapedText(command.value));
        // program() and the arguments are joined by one space and trimmed, so a shortcut without
        // arguments leaves no trailing space.
        if (finding.shortcut)
            text += QStringLiteral("            -> %1\n")
                        .arg(escapedText(QStringLiteral("%1 %2")
                                             .arg(finding.shortcut->program(), finding.shortcut->arguments)
                                             .trimmed()));
        text += QStringLiteral("            %1\n").arg(actionText(finding));
        if (finding.sources)
            text += QStringLiteral("            judged by: %1\n")
                        .arg(sourceNames(finding.sources).join(QStringLiteral(", ")));
    }
    text += signatureLine(report.signatures);
    text += QStringLiteral("%1 malicious, %2 suspicious, %3 harmless\n")
                .arg(report.count(Verdict::Malicious))
                .arg(report.count(Verdict::Suspicious))
                .arg(report.count(Verdict::Harmless));
    return text;
}

QJsonObject inspectionJson(const InspectionReport& report)
{
    QJsonArray findings;
    for (const Finding& finding : report.findings) {
        QJsonObject item {{QStringLiteral("kind"), kindName(finding.kind)},
                          {QStringLiteral("path"), finding.shown},
                          {QStringLiteral("verdict"), verdictName(finding.verdict)},
                          {QStringLiteral("reason"), finding.reason},
                          {QStringLiteral("action"), actionName(finding.action)},
                          {QStringLiteral("actionNeedsAll"), finding.actionNeedsAll},
                          {QStringLiteral("found"), finding.found}};
        // The byte form is added only when some component is not UTF-8, since path holds shown
        // text that need not give those bytes back.
        if (!isUtf8Path(finding.path))
            item.insert(QStringLiteral("pathBytes"), pathToJson(finding.path));
        // Attributes and folder exist only for an entry found on the drive, and size and
        // executable only for a found file.
        if (finding.found) {
            item.insert(QStringLiteral("attributes"), finding.attributes);
            item.insert(QStringLiteral("attributeLetters"), attributeLetters(finding.attributes));
            item.insert(QStringLiteral("folder"), finding.isFolder);
            if (!finding.isFolder) {
                item.insert(QStringLiteral("size"), finding.size);
                item.insert(QStringLiteral("executable"), finding.executable);
            }
        }
        if (!finding.starts.empty())
            item.insert(QStringLiteral("starts"), pathsJson(finding.starts));
        if (finding.autorun)
            item.insert(QStringLiteral("autorun"), autorunJson(*finding.autorun));
        if (finding.shortcut)
            item.insert(QStringLiteral("shortcut"), shortcutJson(*finding.shortcut));
        // judgedBy is always present, and it is an empty array when no source bit is set.
        item.insert(QStringLiteral("judgedBy"), QJsonArray::fromStringList(sourceNames(finding.sources)));
        if (finding.scan) {
            QJsonObject scan {{QStringLiteral("outcome"), scanOutcomeName(finding.scan->outcome)}};
            // The signature name is written only for a Known outcome; an error text goes in for
            // any outcome that has one.
            if (finding.scan->outcome == ScanResult::Known)
                scan.insert(QStringLiteral("signature"), finding.scan->signature);
            if (!finding.scan->error.isEmpty())
                scan.insert(QStringLiteral("error"), finding.scan->error);
            item.insert(QStringLiteral("scan"), scan);
        }
        findings.append(item);
    }
    QJsonObject json {{QStringLiteral("schema"), QStringLiteral("vantrel-inspect/1")},
                      {QStringLiteral("root"), report.root},
                      {QStringLiteral("clean"), !report.hasProblems()},
                      {QStringLiteral("counts"),
                       QJsonObject {{QStringLiteral("malicious"), report.count(Verdict::Malicious)},
                                    {QStringLiteral("suspicious"), report.count(Verdict::Suspicious)},
                                    {QStringLiteral("harmless"), report.count(Verdict::Harmless)}}},
                      {QStringLiteral("findings"), findings}};
    // The signatures object appears only when scanning was asked for, as with signatureLine.
    if (report.signatures.asked)
        json.insert(QStringLiteral("signatures"), signatureJson(report.signatures));
    return json;
}

} // namespace vt::repair
