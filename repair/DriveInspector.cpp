#include "repair/DriveInspector.h"

#include "platform/RuntimeError.h"
#include "platform/files/FileSystem.h"
#include "repair/LaunchTarget.h"
#include "repair/VolumeRoot.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace vt::repair {

namespace {

constexpr qint64 kReadLimit = qint64(1) << 20; // autorun.inf and shortcuts are a few hundred bytes
constexpr int kHiddenSystem = AttrHidden | AttrSystem;
constexpr qsizetype kMostNamed = 3; // paths named in one reason

bool hiddenAndSystem(int attributes)
{
    return (attributes & kHiddenSystem) == kHiddenSystem;
}

bool hiddenOrSystem(int attributes)
{
    return (attributes & kHiddenSystem) != 0;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString nameOf(const VolumeEntry& entry)
{
    return decodeName(entry.name());
}

bool startsWithMz(VolumeRoot& root, const VolumeEntry& entry)
{
    if (!entry.isFile())
        return false;
    QByteArray head;
    skipOnError([&] { head = root.read(entry.path, 2); });
    return head == "MZ";
}

Finding describe(FindingKind kind, const VolumeEntry& entry, VolumeRoot& root)
{
    Finding finding;
    finding.kind = kind;
    finding.path = entry.path;
    finding.shown = shownPath(entry.path);
    finding.attributes = entry.attributes;
    finding.isFolder = entry.isFolder();
    finding.size = entry.isFile() ? static_cast<qint64>(entry.status.st_size) : 0;
    finding.executable = startsWithMz(root, entry);
    return finding;
}

QString attributeWords(int attributes)
{
    if (hiddenAndSystem(attributes))
        return QStringLiteral("hidden and system");
    if (attributes & AttrHidden)
        return QStringLiteral("hidden");
    if (attributes & AttrSystem)
        return QStringLiteral("system");
    return QStringLiteral("visible");
}

QString namedList(const QStringList& names)
{
    QStringList shown = names.mid(0, kMostNamed);
    if (names.size() > kMostNamed)
        shown.append(QStringLiteral("%1 more").arg(names.size() - kMostNamed));
    return shown.join(QStringLiteral(", "));
}

QStringList shownPaths(const std::vector<VolumeEntry>& entries)
{
    QStringList shown;
    for (const VolumeEntry& entry : entries)
        shown.append(shownPath(entry.path));
    return shown;
}

bool isRecycleBin(const QString& name)
{
    return sameName(name, QStringLiteral("RECYCLER")) || sameName(name, QStringLiteral("$RECYCLE.BIN"))
        || sameName(name, QStringLiteral("RECYCLED"));
}

// What a recycle bin holds besides recycle data: per-user folders S-1-... holding INFO, INFO2,
// desktop.ini, deleted files renamed D<drive><number>[.ext] (up to Windows XP) or $I... and $R...
// (from Vista on).
QStringList foreignRecycleItems(VolumeRoot& root, const VolumeEntry& bin)
{
    static const QRegularExpression kRecycled(QStringLiteral("^(INFO2?|desktop\\.ini|D[A-Z][0-9]+(\\..*)?|\\$[IR].*)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    QStringList foreign;
    const auto note = [&](const VolumeEntry& entry) { foreign.append(shownPath(entry.path)); };
    for (const VolumeEntry& child : root.list(bin.path)) {
        const QString name = nameOf(child);
        if (child.isFolder() && name.startsWith(QLatin1String("S-1-"), Qt::CaseInsensitive)) {
            for (const VolumeEntry& item : root.list(child.path))
                if (!kRecycled.match(nameOf(item)).hasMatch())
                    note(item);
        } else if (!(child.isFile() && kRecycled.match(name).hasMatch())) {
            note(child);
        }
    }
    return foreign;
}

QString entryKindWords(mode_t mode)
{
    if (S_ISLNK(mode))
        return QStringLiteral("a symbolic link");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe (FIFO)");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    return S_ISREG(mode) ? QStringLiteral("a file") : QStringLiteral("an entry of unknown kind");
}

class Inspection {
public:
    explicit Inspection(VolumeRoot& root)
        : m_root(root)
    {
    }

    std::vector<Finding> run()
    {
        const std::vector<VolumeEntry> entries = m_root.list({});
        std::vector<const VolumeEntry*> readable;
        for (const VolumeEntry& entry : entries) {
            if ((entry.isFile() || entry.isFolder()) && entry.unreadable.isEmpty())
                readable.push_back(&entry);
            else
                reportUnreadable(entry, entry.unreadable);
        }
        for (const VolumeEntry* entry : readable)
            if (hiddenAndSystem(entry->attributes))
                m_hiddenNames.insert(nameOf(*entry).toCaseFolded());
        // Each entry is inspected on its own: one that fails is reported in its own line and the
        // rest of the drive is still inspected.
        for (const VolumeEntry* entry : readable)
            if (sameName(nameOf(*entry), QStringLiteral("autorun.inf")))
                guarded(*entry, [&] { inspectAutorun(*entry); });
        for (const VolumeEntry* entry : readable)
            if (entry->isFile() && nameOf(*entry).endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive))
                guarded(*entry, [&] { inspectShortcut(*entry); });
        for (const VolumeEntry* entry : readable)
            if (entry->isFolder() && isBlankOrControlName(nameOf(*entry)))
                guarded(*entry, [&] { inspectBlankFolder(*entry); });
        for (const VolumeEntry* entry : readable)
            guarded(*entry, [&] { inspectHidden(*entry); });

        describePrograms();
        std::vector<Finding> findings = std::move(m_autorun);
        for (auto* group : {&m_missing, &m_programs, &m_shortcuts, &m_blank, &m_hidden, &m_windows, &m_unreadable})
            findings.insert(findings.end(), group->begin(), group->end());
        return findings;
    }

private:
    template <typename Step>
    void guarded(const VolumeEntry& entry, Step step)
    {
        try {
            step();
        } catch (const RuntimeError& error) {
            reportUnreadable(entry, error.description());
        }
    }

    // An entry that cannot be inspected, in its own line. What is not a file or folder is named
    // for what it is and never opened; autorun.inf and shortcuts that cannot be checked are
    // suspicious, anything else is only noted.
    void reportUnreadable(const VolumeEntry& entry, const QString& error)
    {
        Finding finding;
        finding.kind = FindingKind::Unreadable;
        finding.path = entry.path;
        finding.shown = shownPath(entry.path);
        finding.attributes = entry.attributes;
        finding.isFolder = entry.isFolder();
        const QString name = nameOf(entry);
        const bool startsSomething = sameName(name, QStringLiteral("autorun.inf"))
            || name.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive);
        finding.verdict = startsSomething ? Verdict::Suspicious : Verdict::Harmless;
        const QString what = entryKindWords(entry.status.st_mode);
        finding.reason = error.isEmpty() ? QStringLiteral("%1, not a file or folder; not opened").arg(what)
                                         : QStringLiteral("cannot be read: %1").arg(error);
        m_unreadable.push_back(finding);
    }

    void inspectAutorun(const VolumeEntry& entry)
    {
        Finding finding = describe(entry.isFolder() ? FindingKind::AutorunFolder : FindingKind::Autorun, entry, m_root);
        if (entry.isFolder()) {
            finding.reason
                = QStringLiteral("a folder, as vaccine tools make to keep autorun.inf from being written; left alone");
            m_autorun.push_back(finding);
            return;
        }
        const AutorunContents contents = parseAutorun(m_root.read(entry.path, kReadLimit));
        std::vector<VolumeEntry> started;
        QSet<EntryPath> startedPaths;
        QStringList outside;
        QSet<QString> outsideFolded;
        const auto addOutside = [&](const QString& name) {
            if (!outsideFolded.contains(name.toCaseFolded())) {
                outsideFolded.insert(name.toCaseFolded());
                outside.append(name);
            }
        };
        for (const AutorunEntry& command : contents.commands) {
            const LaunchTarget target = analyseCommandLine(command.value, m_root);
            for (const VolumeEntry& file : target.startedFiles)
                if (!startedPaths.contains(file.path)) {
                    startedPaths.insert(file.path);
                    started.push_back(file);
                }
            for (const QString& missing : target.notOnDrive)
                addOutside(missing);
            if (target.startedFiles.empty() && target.notOnDrive.isEmpty())
                addOutside(target.program);
        }
        const bool startsHidden = std::any_of(started.begin(), started.end(),
                                              [](const VolumeEntry& e) { return hiddenOrSystem(e.attributes); });
        finding.action = RepairAction::Quarantine;
        if (contents.startsNothing()) {
            finding.verdict = Verdict::Harmless;
            finding.actionNeedsAll = true;
            finding.reason = contents.hasLabelOrIcon ? QStringLiteral("starts nothing: only a label and an icon")
                                                     : QStringLiteral("starts nothing");
        } else if (!started.empty()) {
            finding.verdict
                = startsHidden || hiddenOrSystem(entry.attributes) ? Verdict::Malicious : Verdict::Suspicious;
            finding.reason = QStringLiteral("starts %1%2")
                                 .arg(namedList(shownPaths(started)),
                                      startsHidden ? QStringLiteral(", hidden on this drive") : QString());
        } else {
            finding.verdict = hiddenOrSystem(entry.attributes) ? Verdict::Malicious : Verdict::Suspicious;
            finding.reason = QStringLiteral("starts %1, not a file of this drive").arg(namedList(outside));
        }
        if (finding.verdict == Verdict::Malicious && hiddenOrSystem(entry.attributes))
            finding.reason += QStringLiteral("; itself %1").arg(attributeWords(entry.attributes));
        for (const VolumeEntry& file : started) {
            finding.starts.push_back(file.path);
            addProgram(file, QStringLiteral("autorun.inf"), finding.verdict == Verdict::Malicious);
        }
        for (const QString& missing : outside) {
            if (drivePathComponents(missing) && !missing.contains(QLatin1Char(':')) && !isInterpreter(missing)) {
                Finding absent;
                absent.kind = FindingKind::MissingTarget;
                absent.shown = missing;
                absent.found = false;
                absent.verdict = Verdict::Suspicious;
                absent.reason = QStringLiteral("named by autorun.inf, not on this drive");
                m_missing.push_back(absent);
            }
        }
        finding.autorun = contents;
        m_autorun.push_back(finding);
    }

    void inspectShortcut(const VolumeEntry& entry)
    {
        Finding finding = describe(FindingKind::Shortcut, entry, m_root);
        finding.action = RepairAction::Quarantine;
        QString error;
        const auto info = entry.status.st_size <= kReadLimit ? readShortcut(m_root.read(entry.path, kReadLimit), &error)
                                                             : std::nullopt;
        if (!info) {
            finding.verdict = Verdict::Suspicious;
            finding.actionNeedsAll = true;
            finding.reason = entry.status.st_size > kReadLimit
                ? QStringLiteral("too large to be a shortcut")
                : QStringLiteral("cannot be read as a shortcut: %1").arg(error);
            m_shortcuts.push_back(finding);
            return;
        }
        LaunchTarget target = analyseLaunch(info->program(), info->arguments, m_root);
        if (!target.programOnDrive && !target.interpreter && !info->relativePath.isEmpty()) {
            LaunchTarget relative = analyseLaunch(info->relativePath, info->arguments, m_root);
            if (relative.programOnDrive)
                target = relative;
        }
        const std::vector<VolumeEntry>& started = target.startedFiles;
        const bool startsHidden = std::any_of(started.begin(), started.end(),
                                              [](const VolumeEntry& e) { return hiddenOrSystem(e.attributes); });
        const QString program = info->program().isEmpty() ? QStringLiteral("nothing") : info->program();
        if (target.interpreter && !started.empty()) {
            finding.verdict = Verdict::Malicious;
            finding.reason
                = QStringLiteral("starts %1 with %2 of this drive").arg(program, namedList(shownPaths(started)));
        } else if (startsHidden) {
            finding.verdict = Verdict::Malicious;
            finding.reason = QStringLiteral("starts %1, hidden on this drive").arg(namedList(shownPaths(started)));
        } else if (target.programOnDrive && startsWithMz(m_root, *target.programOnDrive)) {
            finding.verdict = Verdict::Suspicious;
            finding.reason
                = QStringLiteral("starts the program %1 of this drive").arg(shownPath(target.programOnDrive->path));
        } else if (target.interpreter) {
            finding.verdict = Verdict::Suspicious;
            finding.reason = QStringLiteral("starts %1 %2").arg(program, info->arguments).trimmed();
        } else {
            finding.verdict = Verdict::Harmless;
            finding.action = RepairAction::None;
            finding.reason = QStringLiteral("points to %1").arg(program);
        }
        finding.actionNeedsAll = finding.verdict == Verdict::Suspicious;
        QString twin = nameOf(entry);
        twin.chop(4);
        if (finding.verdict != Verdict::Harmless)
            m_plantedTwins.insert(twin.toCaseFolded());
        if (finding.verdict != Verdict::Harmless && m_hiddenNames.contains(twin.toCaseFolded()))
            finding.reason += QStringLiteral(", in place of the hidden item %1").arg(twin);
        if (finding.verdict != Verdict::Harmless)
            for (const VolumeEntry& file : started) {
                finding.starts.push_back(file.path);
                addProgram(file, nameOf(entry), finding.verdict == Verdict::Malicious);
            }
        finding.shortcut = info;
        m_shortcuts.push_back(finding);
    }

    void inspectBlankFolder(const VolumeEntry& entry)
    {
        Finding finding = describe(FindingKind::BlankFolder, entry, m_root);
        finding.verdict = Verdict::Suspicious;
        finding.action = RepairAction::MoveContentBack;
        const bool control = nameLook(nameOf(entry)) == NameLook::ControlCharacters;
        finding.reason
            = QStringLiteral("a folder with a %1 name, as the shortcut virus makes to hide the user's items in")
                  .arg(control ? QStringLiteral("control-character") : QStringLiteral("blank"));
        m_blank.push_back(finding);
        for (const VolumeEntry& child : m_root.list(entry.path))
            if (hiddenAndSystem(child.attributes) && !isProgram(child.path)) {
                Finding hidden = describe(FindingKind::HiddenEntry, child, m_root);
                hidden.verdict = Verdict::Suspicious;
                hidden.action = RepairAction::Unhide;
                hidden.reason = QStringLiteral("hidden and system inside a blank-named folder");
                m_hidden.push_back(hidden);
            }
    }

    void inspectHidden(const VolumeEntry& entry)
    {
        const QString name = nameOf(entry);
        if (isWindowsOwnName(name)) {
            Finding finding = describe(FindingKind::WindowsEntry, entry, m_root);
            finding.verdict = Verdict::Harmless;
            finding.reason = QStringLiteral("Windows' own entry; keeps its attributes");
            if (entry.isFolder() && isRecycleBin(name)) {
                const QStringList foreign = foreignRecycleItems(m_root, entry);
                if (!foreign.isEmpty()) {
                    finding.verdict = Verdict::Suspicious;
                    finding.reason
                        = QStringLiteral("a recycle bin that holds more than recycle data: %1; keeps its attributes")
                              .arg(namedList(foreign));
                }
            }
            m_windows.push_back(finding);
            return;
        }
        if (!hiddenAndSystem(entry.attributes) || sameName(name, QStringLiteral("autorun.inf"))
            || sameName(name, QLatin1String(kQuarantineFolder)) || isProgram(entry.path)
            || (entry.isFile() && name.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive))
            || (entry.isFolder() && isBlankOrControlName(name)))
            return;
        Finding finding = describe(FindingKind::HiddenEntry, entry, m_root);
        finding.verdict = Verdict::Suspicious;
        finding.action = RepairAction::Unhide;
        finding.reason = QStringLiteral("hidden and system, as the shortcut virus hides the user's items");
        if (m_plantedTwins.contains(name.toCaseFolded()))
            finding.reason += QStringLiteral("; a planted shortcut stands in for it");
        m_hidden.push_back(finding);
    }

    bool isProgram(const EntryPath& path) const { return m_programIndex.contains(path); }

    // A file something starts: malicious when hidden or system, or when what starts it is malicious.
    void addProgram(const VolumeEntry& file, const QString& starter, bool starterMalicious)
    {
        if (const auto at = m_programIndex.constFind(file.path); at != m_programIndex.cend()) {
            Finding& known = m_programs[*at];
            m_programStarters[*at].append(starter);
            if (starterMalicious) {
                known.verdict = Verdict::Malicious;
                known.actionNeedsAll = false;
            }
            return;
        }
        m_programIndex.insert(file.path, m_programs.size());
        Finding finding = describe(FindingKind::Program, file, m_root);
        finding.verdict
            = hiddenOrSystem(file.attributes) || starterMalicious ? Verdict::Malicious : Verdict::Suspicious;
        finding.action = RepairAction::Quarantine;
        finding.actionNeedsAll = finding.verdict != Verdict::Malicious;
        m_programs.push_back(finding);
        m_programStarters.push_back({starter});
    }

    // A program's reason names everything that starts it, so it is written once all are known.
    void describePrograms()
    {
        for (std::size_t i = 0; i < m_programs.size(); ++i) {
            Finding& program = m_programs[i];
            program.reason
                = QStringLiteral("started by %1; %2 %3 of %4 bytes")
                      .arg(m_programStarters[i].join(QStringLiteral(", ")), attributeWords(program.attributes),
                           program.executable ? QStringLiteral("Windows program") : QStringLiteral("file"),
                           QString::number(program.size));
        }
    }

    VolumeRoot& m_root;
    QSet<QString> m_hiddenNames;                  // case-folded names of the root's hidden and system items
    QSet<QString> m_plantedTwins;                 // case-folded names that a planted shortcut stands in for
    QHash<EntryPath, std::size_t> m_programIndex; // where each started file is in m_programs
    std::vector<QStringList> m_programStarters;   // what starts each of m_programs, in order found
    std::vector<Finding> m_autorun, m_missing, m_programs, m_shortcuts, m_blank, m_hidden, m_windows, m_unreadable;
};

} // namespace

bool InspectionReport::hasProblems() const
{
    return count(Verdict::Malicious) + count(Verdict::Suspicious) > 0;
}

int InspectionReport::count(Verdict verdict) const
{
    return static_cast<int>(
        std::count_if(findings.begin(), findings.end(), [&](const Finding& f) { return f.verdict == verdict; }));
}

DriveInspector::DriveInspector(VolumeRoot& root)
    : m_root(root)
{
}

InspectionReport DriveInspector::inspect()
{
    InspectionReport report;
    report.root = m_root.shown();
    report.findings = Inspection(m_root).run();
    return report;
}

NameLook nameLook(const QString& name)
{
    bool visible = false;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return NameLook::ControlCharacters;
        const bool filler = c.isSpace() || c.category() == QChar::Other_Format || c == QChar(0x115F)
            || c == QChar(0x1160) || c == QChar(0x3164) || c == QChar(0xFFA0) || c == QChar(0x2800);
        if (!filler)
            visible = true;
    }
    return visible ? NameLook::Visible : NameLook::Blank;
}

bool isBlankOrControlName(const QString& name)
{
    return nameLook(name) != NameLook::Visible;
}

bool isWindowsOwnName(const QString& name)
{
    return sameName(name, QStringLiteral("System Volume Information")) || isRecycleBin(name)
        || sameName(name, QStringLiteral("desktop.ini"));
}

} // namespace vt::repair
