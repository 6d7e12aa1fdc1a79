#include "repair/DriveInspector.h"

#include "platform/RuntimeError.h"
#include "platform/files/FileSystem.h"
#include "repair/ContentKind.h"
#include "repair/FolderIcon.h"
#include "repair/LaunchTarget.h"
#include "repair/ProgramIcon.h"
#include "repair/SignatureScanner.h"
#include "repair/SystemEntries.h"
#include "repair/VolumeRoot.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <set>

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

// Whether a name ends in the extension of a program, library or script that Windows runs or
// loads for what it is called, whatever it holds; shortcuts are not among them.
bool hasRunByNameExtension(const QString& name)
{
    static const QRegularExpression kRunByName(
        QStringLiteral("\\.(exe|com|scr|pif|cpl|dll|sys|bat|cmd|vbs|vbe|js|jse|wsf|wsh|hta|ps1|msi|jar)$"),
        QRegularExpression::CaseInsensitiveOption);
    return kRunByName.match(name).hasMatch();
}

// Whether a hidden item is something Windows runs rather than the user's data: by its name's
// extension, or by what it holds (a program, a script, a shortcut; see ContentKind).
bool looksExecutable(VolumeRoot& root, const VolumeEntry& entry)
{
    if (!entry.isFile())
        return false;
    const QString name = nameOf(entry);
    if (hasRunByNameExtension(name) || name.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive)
        || name.endsWith(QLatin1String(".url"), Qt::CaseInsensitive))
        return true;
    return isExecutableContent(root, entry);
}

Finding describe(FindingKind kind, const VolumeEntry& entry, VolumeRoot& root)
{
    Finding finding;
    finding.kind = kind;
    finding.path = entry.path;
    finding.shown = shownPath(entry.path);
    finding.attributes = entry.attributes;
    finding.isFolder = entry.isFolder();
    finding.size = entry.isFile() ? entry.status.size : 0;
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

// What a recycle bin holds besides recycle data: per-user folders S-1-... holding INFO, INFO2,
// desktop.ini, deleted files renamed D<drive><number>[.ext] (up to Windows XP) or $I... and $R...
// (from Vista on). Any other folder is no user's recycle folder but a hiding place (worms name them
// after made-up users, as S-5-3-42-...): what counts there is every file inside it, at any depth
// up to kDeepestHiding, so that a payload left in one is found and an emptied one holds nothing.
constexpr int kDeepestHiding = 8;
std::vector<VolumeEntry> foreignRecycleEntries(VolumeRoot& root, const VolumeEntry& bin)
{
    static const QRegularExpression kRecycled(QStringLiteral("^(INFO2?|desktop\\.ini|D[A-Z][0-9]+(\\..*)?|\\$[IR].*)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    std::vector<VolumeEntry> foreign;
    std::vector<std::pair<VolumeEntry, int>> hidingPlaces; // with their depth below the bin
    for (VolumeEntry& child : root.list(bin.path)) {
        const QString name = nameOf(child);
        if (child.isFolder() && name.startsWith(QLatin1String("S-1-"), Qt::CaseInsensitive)) {
            for (VolumeEntry& item : root.list(child.path))
                if (!kRecycled.match(nameOf(item)).hasMatch()) {
                    if (item.isFolder())
                        hidingPlaces.emplace_back(std::move(item), 2);
                    else
                        foreign.push_back(std::move(item));
                }
        } else if (child.isFolder()) {
            hidingPlaces.emplace_back(std::move(child), 1);
        } else if (!(child.isFile() && kRecycled.match(name).hasMatch())) {
            foreign.push_back(std::move(child));
        }
    }
    while (!hidingPlaces.empty()) {
        auto [folder, depth] = std::move(hidingPlaces.back());
        hidingPlaces.pop_back();
        if (depth > kDeepestHiding) {
            foreign.push_back(std::move(folder));
            continue;
        }
        for (VolumeEntry& item : root.list(folder.path)) {
            if (item.isFolder())
                hidingPlaces.emplace_back(std::move(item), depth + 1);
            else
                foreign.push_back(std::move(item));
        }
    }
    return foreign;
}

// A content kind with its article, to begin a reason ("a Windows program", "an encoded script").
QString kindWithArticle(ContentKind kind)
{
    const QString words = contentKindWords(kind);
    const bool vowel = QStringLiteral("AEIOUaeiou").contains(words.front());
    return (vowel ? QStringLiteral("an ") : QStringLiteral("a ")) + words;
}

// Whether a name ends in the extension of something Windows runs when it is opened.
bool hasRunnableExtension(const QString& name)
{
    static const QStringList kRunnable {"exe", "com", "scr", "pif", "bat", "cmd", "vbs",
                                        "vbe", "js",  "jse", "wsf", "hta", "lnk", "url"};
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 && kRunnable.contains(name.mid(dot + 1).toLower());
}

// Whether a name ends in the extension of a Windows program that Explorer shows with its own icon.
bool hasProgramExtension(const QString& name)
{
    static const QStringList kPrograms {"exe", "scr", "com", "pif"};
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 && kPrograms.contains(name.mid(dot + 1).toLower());
}

// Whether a program of the drive shows a folder's icon (see FolderIcon for the rule).
bool carriesFolderIcon(VolumeRoot& root, const VolumeEntry& entry)
{
    const std::optional<QImage> icon = programIconOf(root, entry);
    return icon && looksLikeFolder(*icon);
}

QString entryKindWords(EntryStatus::Kind kind)
{
    switch (kind) {
    case EntryStatus::Kind::Link:
        return QStringLiteral("a symbolic link");
    case EntryStatus::Kind::Fifo:
        return QStringLiteral("a named pipe (FIFO)");
    case EntryStatus::Kind::Device:
        return QStringLiteral("a device");
    case EntryStatus::Kind::Socket:
        return QStringLiteral("a socket");
    case EntryStatus::Kind::Folder:
        return QStringLiteral("a folder");
    case EntryStatus::Kind::File:
        return QStringLiteral("a file");
    case EntryStatus::Kind::Unknown:
        break;
    }
    return QStringLiteral("an entry of unknown kind");
}

class Inspection {
public:
    Inspection(VolumeRoot& root, const SignatureScanner* scanner)
        : m_root(root)
        , m_scanner(scanner && scanner->ready() ? scanner : nullptr)
    {
    }

    std::vector<Finding> run()
    {
        std::vector<VolumeEntry> entries = m_root.list({});
        // A hidden autorun.inf that the volume leaves out of its listing is still found by name.
        if (std::none_of(entries.begin(), entries.end(),
                         [](const VolumeEntry& e) { return sameName(nameOf(e), QStringLiteral("autorun.inf")); }))
            for (const char* spelling : {"autorun.inf", "AUTORUN.INF", "Autorun.inf", "AutoRun.inf"})
                if (auto found = m_root.unlisted({}, QByteArray(spelling))) {
                    entries.push_back(std::move(*found));
                    break;
                }
        std::vector<const VolumeEntry*> readable;
        for (const VolumeEntry& entry : entries) {
            if ((entry.isFile() || entry.isFolder()) && entry.unreadable.isEmpty())
                readable.push_back(&entry);
            else
                reportUnreadable(entry, entry.unreadable);
        }
        for (const VolumeEntry* entry : readable) {
            if (hiddenOrSystem(entry->attributes))
                m_hiddenNames.insert(nameOf(*entry).toCaseFolded());
            if (entry->isFolder() && hiddenOrSystem(entry->attributes))
                m_hiddenFolders.insert(nameOf(*entry).toCaseFolded(), nameOf(*entry));
        }
        // Each entry is inspected on its own: one that fails is reported in its own line and the
        // rest of the drive is still inspected.
        for (const VolumeEntry* entry : readable)
            if (sameName(nameOf(*entry), QStringLiteral("autorun.inf")))
                guarded(*entry, [&] { inspectAutorun(*entry); });
        for (const VolumeEntry* entry : readable)
            if (entry->isFile() && nameOf(*entry).endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive))
                guarded(*entry, [&] { inspectShortcut(*entry); });
        for (const VolumeEntry* entry : readable)
            guarded(*entry, [&] { inspectPayloads(*entry); });
        for (const VolumeEntry* entry : readable)
            if (entry->isFolder() && isBlankOrControlName(nameOf(*entry)))
                guarded(*entry, [&] { inspectBlankFolder(*entry); });
        for (const VolumeEntry* entry : readable)
            guarded(*entry, [&] { inspectRootItem(*entry); });
        findUsersItems();

        if (!m_root.seesAttributes())
            noteUnseenAttributes();
        describePrograms();
        if (m_scanner)
            scanForSignatures();
        if (m_root.foundUnlisted())
            noteHiddenFromListings();
        settleRecycleBins();
        std::vector<Finding> findings = std::move(m_autorun);
        for (auto* group :
             {&m_missing, &m_programs, &m_payloads, &m_shortcuts, &m_blank, &m_hidden, &m_windows, &m_unreadable})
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
        const QString what = entryKindWords(entry.status.kind);
        finding.reason = error.isEmpty() ? QStringLiteral("%1, not a file or folder; not opened").arg(what)
                                         : QStringLiteral("cannot be read: %1").arg(error);
        m_unreadable.push_back(finding);
    }

    // A volume that hides its attributes: hidden items cannot be told from visible ones, so the
    // report says so rather than passing the drive as holding none.
    void noteUnseenAttributes()
    {
        noteAboutTheVolume(Verdict::Harmless,
                           QStringLiteral("cannot see attributes on this volume: hidden items look like visible ones"));
    }

    // Some entries were found only by their name: the volume hides hidden entries from its
    // listings, so the user's hidden items nothing names cannot be found, nor shown again.
    void noteHiddenFromListings()
    {
        noteAboutTheVolume(
            Verdict::Suspicious,
            QStringLiteral(
                "this volume leaves hidden items out of its folder listings (ntfs-3g's hide_hid_files, ntfs3's "
                "nohidden): only those that autorun.inf or a shortcut names are found, and the user's hidden items "
                "cannot be shown again; mount the drive without that option and repair it again"));
    }

    // What the volume itself keeps from the inspection, reported on its root.
    void noteAboutTheVolume(Verdict verdict, const QString& reason)
    {
        Finding finding;
        finding.kind = FindingKind::Unreadable;
        finding.shown = QStringLiteral("\\");
        finding.isFolder = true;
        finding.verdict = verdict;
        finding.reason = reason;
        m_unreadable.push_back(finding);
    }

    void inspectAutorun(const VolumeEntry& entry)
    {
        Finding finding = describe(entry.isFolder() ? FindingKind::AutorunFolder : FindingKind::Autorun, entry, m_root);
        finding.sources = entry.isFolder() ? FromName : FromChain;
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
            const LaunchTarget target = analyseCommandLine(command.value, m_root, placeOfRoot(m_root));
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
        } else if (isVisibleInstaller(entry, started, outside)) {
            finding.verdict = Verdict::Harmless;
            finding.actionNeedsAll = true;
            finding.reason = QStringLiteral("starts %1, visible on this drive, as an installer does")
                                 .arg(namedList(shownPaths(started)));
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
            if (finding.verdict != Verdict::Harmless)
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
                absent.sources = FromChain;
                m_missing.push_back(absent);
            }
        }
        finding.autorun = contents;
        m_autorun.push_back(finding);
    }

    // An installer's autorun.inf: visible itself, and every command starts a visible Windows
    // program of the drive and nothing else.
    bool isVisibleInstaller(const VolumeEntry& autorun, const std::vector<VolumeEntry>& started,
                            const QStringList& outside)
    {
        if (started.empty() || !outside.isEmpty() || hiddenOrSystem(autorun.attributes))
            return false;
        return std::all_of(started.begin(), started.end(), [&](const VolumeEntry& file) {
            return !hiddenOrSystem(file.attributes) && startsWithMz(m_root, file)
                && systemOwnerOf(nameOf(file)) == SystemOwner::None && !isRecycleBinName(decodeName(file.path.first()));
        });
    }

    void inspectShortcut(const VolumeEntry& entry)
    {
        Finding finding = describe(FindingKind::Shortcut, entry, m_root);
        finding.sources = FromChain;
        finding.action = RepairAction::Quarantine;
        QString error;
        const auto info = entry.status.size <= kReadLimit ? readShortcut(m_root.read(entry.path, kReadLimit), &error)
                                                             : std::nullopt;
        if (!info) {
            finding.verdict = Verdict::Suspicious;
            finding.actionNeedsAll = true;
            finding.reason = entry.status.size > kReadLimit
                ? QStringLiteral("too large to be a shortcut")
                : QStringLiteral("cannot be read as a shortcut: %1").arg(error);
            m_shortcuts.push_back(finding);
            return;
        }
        const LaunchTarget target = analyseShortcut(*info, m_root, placeOfRoot(m_root));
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
        finding.sources = FromName;
        finding.verdict = Verdict::Suspicious;
        finding.action = RepairAction::MoveContentBack;
        const bool control = nameLook(nameOf(entry)) == NameLook::ControlCharacters;
        finding.reason
            = QStringLiteral("a folder with a %1 name, as the shortcut virus makes to hide the user's items in")
                  .arg(control ? QStringLiteral("control-character") : QStringLiteral("blank"));
        m_blank.push_back(finding);
        m_folders.push_back({entry, true});
    }

    // A root entry: a system's own entry is reported and left alone, anything else is looked at as
    // a possible user's item.
    void inspectRootItem(const VolumeEntry& entry)
    {
        const QString name = nameOf(entry);
        const SystemOwner owner = systemOwnerOf(name);
        if (owner != SystemOwner::None && !isProgram(entry.path)) {
            Finding finding = describe(FindingKind::WindowsEntry, entry, m_root);
            finding.sources = FromName;
            finding.verdict = Verdict::Harmless;
            finding.reason = systemEntryReason(owner);
            if (entry.isFolder() && isRecycleBinName(name)) {
                std::vector<EntryPath> foreign;
                for (const VolumeEntry& item : foreignRecycleEntries(m_root, entry))
                    foreign.push_back(item.path);
                if (!foreign.empty())
                    m_binContents.push_back({m_windows.size(), std::move(foreign)});
            }
            m_windows.push_back(finding);
            return;
        }
        if (sameName(name, QStringLiteral("autorun.inf")) || sameName(name, QLatin1String(kQuarantineFolder))
            || (entry.isFolder() && isBlankOrControlName(name)))
            return;
        considerUsersItem(entry, false);
        if (entry.isFolder())
            m_folders.push_back({entry, false});
    }

    // Every folder below the root that is the user's (not a system's own, not the quarantine) is
    // walked, at any depth; the folders still to walk, and which ones were walked, are the only
    // state kept. A folder is walked once however many ways lead to it: a damaged FAT directory
    // that points back at a folder above it (or, under Wine, a link of the folder underneath,
    // which Wine shows as the folder it leads to) would otherwise be walked without end.
    void findUsersItems()
    {
        std::set<std::pair<quint64, quint64>> walked;
        const auto firstVisit = [&walked](const VolumeEntry& entry) {
            return entry.status.identity == 0 || walked.emplace(entry.status.device, entry.status.identity).second;
        };
        if (const auto root = m_root.entry({}))
            firstVisit(*root);
        while (!m_folders.empty()) {
            const PendingFolder folder = std::move(m_folders.back());
            m_folders.pop_back();
            if (!firstVisit(folder.entry))
                continue;
            guarded(folder.entry, [&] {
                for (VolumeEntry& child : m_root.list(folder.entry.path)) {
                    if (!child.unreadable.isEmpty() || !(child.isFile() || child.isFolder())
                        || systemOwnerOf(nameOf(child)) != SystemOwner::None)
                        continue;
                    // A hidden program or script deep in the user's folders is the worm's, not the
                    // user's; a visible one is the user's business and is not read.
                    if (child.isFile() && hiddenOrSystem(child.attributes))
                        guarded(child, [&] { inspectPayloadFile(child, nameOf(child)); });
                    guarded(child, [&] { considerUsersItem(child, folder.blank); });
                    if (child.isFolder())
                        m_folders.push_back({std::move(child), false});
                }
            });
        }
    }

    // A user's item is one hidden by hidden and/or system whose content is not executable, that
    // nothing on the drive starts; a name hidden by its leading "." alone is another system's
    // convention and stays as it is.
    void considerUsersItem(const VolumeEntry& entry, bool inBlankFolder)
    {
        if (!hiddenOrSystem(entry.attributes))
            return; // most of a drive: nothing more to read
        const QString name = nameOf(entry);
        if (isProgram(entry.path) || m_payloadPaths.contains(entry.path)
            || (isDotName(name) && (entry.attributes & AttrSystem) == 0))
            return;
        if ((entry.isFile() && name.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive))
            || looksExecutable(m_root, entry)) {
            // Not the user's: only a signature can say more of a hidden program nothing starts. The
            // root's shortcuts are findings of their own already.
            const bool rootShortcut
                = entry.path.size() == 1 && name.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive);
            if (m_scanner && entry.isFile() && !rootShortcut)
                m_hiddenRunnables.push_back(entry);
            return;
        }
        Finding finding = describe(FindingKind::HiddenEntry, entry, m_root);
        finding.sources = FromAttributes;
        finding.verdict = Verdict::Suspicious;
        finding.action = RepairAction::Unhide;
        if (inBlankFolder) {
            finding.reason = QStringLiteral("%1 inside a blank-named folder").arg(attributeWords(entry.attributes));
        } else {
            finding.reason = QStringLiteral("%1, as the shortcut virus hides the user's items")
                                 .arg(attributeWords(entry.attributes));
            if (entry.path.size() == 1 && m_plantedTwins.contains(name.toCaseFolded()))
                finding.reason += QStringLiteral("; a planted shortcut stands in for it");
        }
        m_hidden.push_back(finding);
    }

    // Payloads told by what they hold rather than by what starts them: executable content in a
    // recycle bin, a hidden program or script nothing starts any more, a program named after the
    // hidden folder beside it, and a program or script under a document's name.
    void inspectPayloads(const VolumeEntry& entry)
    {
        const QString name = nameOf(entry);
        if (entry.isFolder()) {
            if (isRecycleBinName(name)) {
                for (const VolumeEntry& item : foreignRecycleEntries(m_root, entry))
                    if (item.isFile() && !isProgram(item.path))
                        if (const ContentKind kind = contentKindOf(m_root, item); isExecutableKind(kind))
                            addPayload(item, Verdict::Malicious,
                                       QStringLiteral("%1 inside a recycle bin, which holds only deleted files")
                                           .arg(kindWithArticle(kind)));
            } else if (isBlankOrControlName(name)) {
                for (const VolumeEntry& child : m_root.list(entry.path))
                    if (child.isFile())
                        inspectPayloadFile(child, nameOf(child));
            }
            return;
        }
        if (sameName(name, QStringLiteral("autorun.inf")) || systemOwnerOf(name) != SystemOwner::None
            || name.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive))
            return;
        inspectPayloadFile(entry, name);
    }

    void inspectPayloadFile(const VolumeEntry& entry, const QString& name)
    {
        if (!entry.isFile() || isProgram(entry.path) || m_payloadPaths.contains(entry.path))
            return;
        const bool hidden = hiddenOrSystem(entry.attributes);
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        const auto twin = dot > 0 && entry.path.size() == 1 && hasRunnableExtension(name)
            ? m_hiddenFolders.constFind(name.left(dot).toCaseFolded())
            : m_hiddenFolders.cend();
        const bool document = nameSaysDocument(name);
        const bool rootProgram = entry.path.size() == 1 && hasProgramExtension(name);
        if (!hidden && twin == m_hiddenFolders.cend() && !document && !rootProgram)
            return; // read nothing more: a visible file with an honest name is the user's business
        const ContentKind kind = contentKindOf(m_root, entry);
        if (!isExecutableKind(kind)) {
            // Windows runs a hidden "WinUpdate.vbs" for its name, however its text is scrambled
            // (the script worms hide their words behind character codes): still a payload.
            if (hidden && hasRunByNameExtension(name))
                addPayload(entry, Verdict::Malicious,
                           QStringLiteral("a %1 file that Windows runs for its name, and that nothing on this drive "
                                          "starts any more")
                               .arg(attributeWords(entry.attributes)),
                           FromName);
            return;
        }
        // Only the root's programs are looked at for a folder's icon: the root is what the user
        // opens first, and where the folder-imitating worms put their copies beside the folders.
        const bool dressedAsFolder = !hidden && twin == m_hiddenFolders.cend() && rootProgram
            && kind == ContentKind::WindowsProgram && carriesFolderIcon(m_root, entry);
        if (twin != m_hiddenFolders.cend())
            addPayload(entry, Verdict::Malicious,
                       QStringLiteral("%1 named after the hidden folder %2 beside it, to be opened in its place")
                           .arg(kindWithArticle(kind), *twin));
        else if (hidden)
            addPayload(entry, Verdict::Malicious,
                       QStringLiteral("a %1 %2 that nothing on this drive starts any more")
                           .arg(attributeWords(entry.attributes), contentKindWords(kind)));
        else if (dressedAsFolder)
            addPayload(entry, Verdict::Malicious,
                       QStringLiteral("%1 that carries a folder's icon, to be opened as if it were a folder")
                           .arg(kindWithArticle(kind)));
        else if (document)
            addPayload(entry, Verdict::Suspicious,
                       QStringLiteral("%1 under the name of a document").arg(kindWithArticle(kind)));
    }

    void addPayload(const VolumeEntry& entry, Verdict verdict, const QString& reason, int sources = FromContent)
    {
        Finding finding = describe(FindingKind::Program, entry, m_root);
        finding.sources = sources;
        finding.verdict = verdict;
        finding.action = RepairAction::Quarantine;
        finding.actionNeedsAll = verdict != Verdict::Malicious;
        finding.reason = reason;
        m_payloadPaths.insert(entry.path);
        m_payloads.push_back(finding);
    }

    bool isProgram(const EntryPath& path) const { return m_programIndex.contains(path); }

    // Every program and payload found, and every hidden program or script that nothing made a
    // finding of, is shown to the signature scanner. A match makes the item malicious; no match
    // leaves the verdict as the chain and the content made it.
    void scanForSignatures()
    {
        for (auto* group : {&m_programs, &m_payloads})
            for (Finding& finding : *group)
                if (finding.found && !finding.isFolder)
                    addScan(finding, scanFile(finding.path));
        for (const VolumeEntry& entry : m_hiddenRunnables) {
            if (isProgram(entry.path) || m_payloadPaths.contains(entry.path))
                continue;
            const ScanResult result = scanFile(entry.path);
            if (result.outcome == ScanResult::Known) {
                addPayload(entry, Verdict::Malicious, QString(), FromSignature);
                addScan(m_payloads.back(), result);
            } else if (result.outcome != ScanResult::Clean) {
                Finding finding = describe(FindingKind::Unreadable, entry, m_root);
                finding.reason = notScannedWords(result);
                finding.scan = result;
                m_unreadable.push_back(finding);
            }
        }
    }

    ScanResult scanFile(const EntryPath& path)
    {
        try {
            const UniqueFd fd = m_root.openFile(path);
            return m_scanner->scan(fd.get());
        } catch (const RuntimeError& error) {
            ScanResult failed;
            failed.outcome = ScanResult::Failed;
            failed.error = error.description();
            return failed;
        }
    }

    QString notScannedWords(const ScanResult& result) const
    {
        switch (result.outcome) {
        case ScanResult::TooLarge:
            return QStringLiteral("not scanned: larger than %1 MB").arg(m_scanner->limits().maxFileMegabytes);
        case ScanResult::TimedOut:
            return QStringLiteral("not scanned: took longer than %1 seconds").arg(m_scanner->limits().maxScanSeconds);
        case ScanResult::Partly:
            return QStringLiteral("scanned in part: what it holds goes past the scan's bounds");
        default:
            return QStringLiteral("not scanned: %1").arg(result.error);
        }
    }

    void addScan(Finding& finding, const ScanResult& result)
    {
        finding.scan = result;
        if (result.outcome == ScanResult::Clean)
            return;
        const QString words = result.outcome == ScanResult::Known ? QStringLiteral("ClamAV: %1").arg(result.signature)
                                                                  : notScannedWords(result);
        finding.reason = finding.reason.isEmpty() ? words : finding.reason + QStringLiteral("; ") + words;
        if (result.outcome == ScanResult::Known) {
            finding.verdict = Verdict::Malicious;
            finding.actionNeedsAll = false;
            finding.sources |= FromSignature;
        }
    }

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
        finding.sources = FromChain;
        finding.verdict
            = hiddenOrSystem(file.attributes) || starterMalicious ? Verdict::Malicious : Verdict::Suspicious;
        finding.action = RepairAction::Quarantine;
        finding.actionNeedsAll = finding.verdict != Verdict::Malicious;
        m_programs.push_back(finding);
        m_programStarters.push_back({starter});
        m_programKinds.push_back(finding.executable ? ContentKind::WindowsProgram : contentKindOf(m_root, file));
    }

    // A program's reason names everything that starts it, so it is written once all are known.
    void describePrograms()
    {
        for (std::size_t i = 0; i < m_programs.size(); ++i) {
            Finding& program = m_programs[i];
            program.reason
                = QStringLiteral("started by %1; %2 %3 of %4 bytes")
                      .arg(m_programStarters[i].join(QStringLiteral(", ")), attributeWords(program.attributes),
                           isExecutableKind(m_programKinds[i]) ? contentKindWords(m_programKinds[i])
                                                               : QStringLiteral("file"),
                           QString::number(program.size));
        }
    }

    // A recycle bin that holds more than recycle data is suspicious, and its reason names what
    // stays in it: what goes to the quarantine is a finding of its own, so the repair's summary
    // does not say it is left in the bin.
    void settleRecycleBins()
    {
        QSet<EntryPath> quarantined;
        for (const std::vector<Finding>* group : {&m_programs, &m_payloads})
            for (const Finding& finding : *group)
                if (finding.action == RepairAction::Quarantine && !finding.actionNeedsAll)
                    quarantined.insert(finding.path);
        for (const auto& [index, foreign] : m_binContents) {
            QStringList staying, leaving;
            for (const EntryPath& path : foreign)
                (quarantined.contains(path) ? leaving : staying).append(shownPath(path));
            Finding& bin = m_windows[index];
            bin.verdict = Verdict::Suspicious;
            bin.reason = staying.isEmpty()
                ? QStringLiteral("a recycle bin used as a hiding place; what it hid goes to the quarantine: %1; keeps "
                                 "its attributes")
                      .arg(namedList(leaving))
                : QStringLiteral("a recycle bin that holds more than recycle data: %1; keeps its attributes")
                      .arg(namedList(staying));
        }
    }

    VolumeRoot& m_root;
    const SignatureScanner* m_scanner; // null when scanning is off
    // Each recycle bin that holds more than recycle data: where its finding is in m_windows, and
    // the foreign entries in it.
    std::vector<std::pair<std::size_t, std::vector<EntryPath>>> m_binContents;
    std::vector<VolumeEntry> m_hiddenRunnables; // hidden programs and scripts no finding holds
    struct PendingFolder {
        VolumeEntry entry;
        bool blank = false; // a blank-named folder of the root, whose items were hidden in it
    };
    std::vector<PendingFolder> m_folders;         // the user's folders still to walk
    QSet<QString> m_hiddenNames;                  // case-folded names of the root's hidden or system items
    QSet<QString> m_plantedTwins;                 // case-folded names that a planted shortcut stands in for
    QHash<QString, QString> m_hiddenFolders;      // the root's hidden or system folders by case-folded name
    QSet<EntryPath> m_payloadPaths;               // files in m_payloads
    QHash<EntryPath, std::size_t> m_programIndex; // where each started file is in m_programs
    std::vector<QStringList> m_programStarters;   // what starts each of m_programs, in order found
    std::vector<ContentKind> m_programKinds;      // what each of m_programs holds ("MZ": a Windows program)
    std::vector<Finding> m_autorun, m_missing, m_programs, m_payloads, m_shortcuts, m_blank, m_hidden, m_windows,
        m_unreadable;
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

DriveInspector::DriveInspector(VolumeRoot& root, const SignatureScanner* scanner)
    : m_root(root)
    , m_scanner(scanner)
{
}

InspectionReport DriveInspector::inspect()
{
    InspectionReport report;
    report.root = m_root.shown();
    report.findings = Inspection(m_root, m_scanner).run();
    if (m_scanner) {
        report.signatures.asked = true;
        report.signatures.on = m_scanner->ready();
        report.signatures.folder = m_scanner->folder();
        report.signatures.signatures = m_scanner->signatureCount();
        report.signatures.engine = SignatureScanner::engineVersion();
        report.signatures.offReason = m_scanner->offReason();
    }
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
    return systemOwnerOf(name) == SystemOwner::Windows;
}

} // namespace vt::repair
