#include "app/DriveUnlock.h"

#include "app/UnlockMessages.h"
#include "app/WebAddresses.h"
#include "platform/RuntimeError.h"
#include "platform/ScopeGuard.h"
#include "platform/files/FileSystem.h"
#include "platform/services/DriveType.h"
#include "platform/services/Services.h"

namespace vt {

namespace {

constexpr int kDriveNotInUse = 1;
constexpr int kQueryMask = AttrHidden | AttrSystem | AttrDirectory; // 22
// The attributes a reset clears and a failed deletion puts back.
constexpr int kKeptAttributes = AttrReadOnly | AttrHidden | AttrSystem | AttrArchive;
const QString kAutorunName = QStringLiteral("autorun.inf");

// Removes leading and trailing blanks (spaces only, as the query's answer is trimmed).
QString trimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QLatin1Char(' '))
        ++first;
    while (last > first && text[last - 1] == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

} // namespace

DriveUnlock::DriveUnlock(DriveList& list)
    : m_list(list)
{
}

DriveUnlock::~DriveUnlock() = default;

void DriveUnlock::Load()
{
    m_list.setTextColour(kListColour);
    m_list.clear();
    for (char16_t code = 65; code <= 90; ++code) {
        unidad = QString(QChar(code)) + QStringLiteral(":\\");
        tipo = GetDriveTypeA(unidad);
        // Both conditions are worked out for every letter; A is queried but never listed.
        const bool notDriveA = unidad != QLatin1String("A:\\");
        const bool inUse = tipo != kDriveNotInUse;
        if (notDriveA && inUse)
            m_list.append(unidad);
    }
}

QStringList DriveUnlock::rootsInUse() const
{
    QStringList roots;
    for (char16_t code = 66; code <= 90; ++code) { // from B: A is never listed
        const QString root = QString(QChar(code)) + QStringLiteral(":\\");
        if (GetDriveTypeA(root) != kDriveNotInUse)
            roots.append(root);
    }
    return roots;
}

QString DriveUnlock::existearchivo(const QString& path) const
{
    const PathParts parts = splitLastComponent(path);
    const QString found = m_root && parts.folder == m_rootPath ? m_root->dir(parts.name, kQueryMask)
                                                               : services().files().dir(path, kQueryMask);
    return trimBlanks(found);
}

int UnlockOutcome::removedCount() const
{
    int count = 0;
    for (const UnlockedEntry& entry : entries)
        if (entry.handling == UnlockedEntry::Handling::Cleared || entry.handling == UnlockedEntry::Handling::HardLink
            || entry.handling == UnlockedEntry::Handling::Unreachable)
            ++count;
    return count;
}

bool UnlockOutcome::hasExtraFacts() const
{
    if (entries.size() > 1)
        return true;
    for (const UnlockedEntry& entry : entries)
        if (entry.handling == UnlockedEntry::Handling::HardLink
            || entry.handling == UnlockedEntry::Handling::Unreachable)
            return true;
    return false;
}

UnlockOutcome DriveUnlock::reparaautorun()
{
    UnlockOutcome outcome;
    outcome.root = m_list.selectedText();
    if (outcome.root.isEmpty())
        return outcome;
    outcome.path = outcome.root + kAutorunName;

    // The press acts only on the volume that was selected, wherever the letters went since.
    const DriveEntry selected = m_list.selectedVolume();
    const auto otherVolume = [&](const QString& now) {
        outcome.result = UnlockOutcome::Result::OtherVolume;
        outcome.selectedFolder = selected.folder;
        outcome.currentFolder = now;
        return outcome;
    };
    if (!selected.folder.isEmpty()) {
        services().drives().refresh();
        const DriveEntry now = services().drives().entryOf(outcome.root[0]);
        if (!now.sameVolume(selected))
            return otherVolume(now.folder);
    }

    // The open root lives for this press only.
    const ScopeGuard closeRoot([this] {
        m_root.reset();
        m_rootPath.clear();
    });

    VolumeFacts volume;
    try {
        outcome.stage = UnlockOutcome::Stage::OpenRoot;
        m_root = services().files().openFolder(outcome.root);
        m_rootPath = outcome.root;
        volume = m_root->volume();
        // The folder opened must still be that volume's mount, not one mounted over it meanwhile.
        if (!selected.device.isEmpty() && !volume.mountPoint.isEmpty() && volume.mountPoint != selected.folder)
            return otherVolume(volume.mountPoint);
        outcome.fileSystem = volume.fileSystem;
        outcome.stage = UnlockOutcome::Stage::Query;
        m_foundName = existearchivo(outcome.path);
        existe = static_cast<std::int16_t>(m_foundName.isEmpty() ? 0 : 1);
        const QStringList variants = foundVariants();
        // A volume may hide an entry from the query's listing and still find it by its exact
        // name (ntfs-3g with hide_hid_files); such a find counts as found.
        if (existe != 1 && !variants.isEmpty()) {
            m_foundName = variants.first();
            existe = 1;
        }
        if (existe != 1 || variants.isEmpty()) { // also: gone between the two looks
            outcome.stage = UnlockOutcome::Stage::None;
            outcome.result = UnlockOutcome::Result::NothingFound;
            return outcome;
        }
        outcome.foundName = m_foundName;
        for (const QString& name : variants)
            outcome.entries.push_back({name, UnlockedEntry::Handling::NotReached, 1});
    } catch (const RuntimeError& error) {
        outcome.result = UnlockOutcome::Result::Failed;
        outcome.errorCode = error.code();
        outcome.detail = error.description();
        outcome.spanishDetail = error.descriptionIn(false);
        return outcome;
    }
    if (volume.readOnly) {
        outcome.stage = UnlockOutcome::Stage::ReadOnly;
        outcome.result = UnlockOutcome::Result::Failed;
        return outcome;
    }

    outcome.stage = UnlockOutcome::Stage::None;
    bool failed = false;
    bool folder = false;
    for (UnlockedEntry& entry : outcome.entries) {
        UnlockOutcome::Stage stage = UnlockOutcome::Stage::ResetAttributes;
        try {
            const int before = m_root->attributes(entry.name);
            if (before & AttrDirectory) {
                entry.handling = UnlockedEntry::Handling::Folder;
                folder = true;
                continue;
            }
            entry.links = m_root->linkCount(entry.name);
            if (entry.links > 1)
                entry.handling = UnlockedEntry::Handling::HardLink;
            else if (volume.store == AttributeStore::Unreachable)
                entry.handling = UnlockedEntry::Handling::Unreachable;
            else {
                m_root->setAttributes(entry.name, AttrNormal);
                entry.attributesBefore = before & kKeptAttributes;
            }
            stage = UnlockOutcome::Stage::Delete;
            try {
                m_root->remove(entry.name);
            } catch (const RuntimeError&) {
                // A file that stays keeps the attributes it had: the press changes nothing it
                // could not finish. Should even that fail, the deletion's failure is the one told.
                if (entry.attributesBefore >= 0)
                    skipOnError([&] { m_root->setAttributes(entry.name, entry.attributesBefore); });
                throw;
            }
            if (entry.handling == UnlockedEntry::Handling::NotReached)
                entry.handling = UnlockedEntry::Handling::Cleared;
        } catch (const RuntimeError& error) {
            entry.handling = UnlockedEntry::Handling::Failed;
            // The first failure is the one reported; the other names are still tried.
            if (!failed) {
                failed = true;
                outcome.stage = stage;
                outcome.errorCode = error.code();
                outcome.detail = error.description();
                outcome.spanishDetail = error.descriptionIn(false);
                outcome.path = outcome.root + entry.name;
            }
        }
    }
    if (failed) {
        outcome.result = UnlockOutcome::Result::Failed;
        return outcome;
    }
    if (folder) {
        outcome.stage = UnlockOutcome::Stage::IsFolder;
        outcome.result = UnlockOutcome::Result::Failed;
        return outcome;
    }
    // Success is claimed only when the root holds no autorun.inf any more.
    try {
        outcome.leftOver = foundVariants();
    } catch (const RuntimeError& error) {
        outcome.stage = UnlockOutcome::Stage::Query;
        outcome.result = UnlockOutcome::Result::Failed;
        outcome.errorCode = error.code();
        outcome.detail = error.description();
        outcome.spanishDetail = error.descriptionIn(false);
        return outcome;
    }
    if (!outcome.leftOver.isEmpty()) {
        for (UnlockedEntry& entry : outcome.entries) {
            if (!outcome.leftOver.contains(entry.name))
                continue;
            entry.handling = UnlockedEntry::Handling::Failed;
            // The file stays, so its attributes come back too.
            if (entry.attributesBefore >= 0)
                skipOnError([&] { m_root->setAttributes(entry.name, entry.attributesBefore); });
        }
        outcome.stage = UnlockOutcome::Stage::StillThere;
        outcome.result = UnlockOutcome::Result::Failed;
        outcome.path = outcome.root + outcome.leftOver.first();
        return outcome;
    }
    outcome.result = UnlockOutcome::Result::Removed;
    return outcome;
}

QStringList DriveUnlock::foundVariants()
{
    // The query finds one name; the root may hold several that differ in case. The upper-case
    // spelling is asked for by name as well, because a volume may hide it from listings while still
    // finding it (ntfs-3g with hide_hid_files tells case apart and hides hidden files).
    QStringList names = m_root->dirAll(kAutorunName, kQueryMask);
    for (const QString& spelling : {QStringLiteral("AUTORUN.INF")})
        for (const QString& name : m_root->dirAll(spelling, kQueryMask))
            if (!names.contains(name))
                names << name;
    return names;
}

void DriveUnlock::unlockClicked()
{
    const UnlockOutcome outcome = reparaautorun();
    MessageBoxService& messageBox = services().messageBox();
    if (outcome.result == UnlockOutcome::Result::NoSelection) {
        messageBox.show(selectDriveMessage(), MessageBoxService::StyleOk);
        return;
    }
    if (outcome.result == UnlockOutcome::Result::OtherVolume) {
        messageBox.show(otherVolumeMessage(outcome), MessageBoxService::StyleCritical);
        return;
    }
    if (outcome.result == UnlockOutcome::Result::Failed) {
        messageBox.show(unlockFailureMessage(outcome), MessageBoxService::StyleCritical);
        return;
    }
    if (outcome.hasExtraFacts())
        messageBox.show(unlockFactsMessage(outcome), MessageBoxService::StyleOk);
    if (messageBox.show(unlockResultMessage(), MessageBoxService::StyleYesNoInformation) != MessageBoxService::Yes)
        return;
    try {
        services().launcher().launch(QStringLiteral("explorer.exe ") + kBrenvaxAddress,
                                     CommandLauncher::MaximisedWithFocus);
    } catch (const RuntimeError& error) {
        messageBox.show(browserFailureMessage(kBrenvaxAddress, error.descriptionIn(false)),
                        MessageBoxService::StyleCritical);
    }
}

} // namespace vt
