#include "app/DriveUnlock.h"

#include "app/UnlockMessages.h"
#include "app/WebAddresses.h"
#include "platform/RuntimeError.h"
#include "platform/drives/DriveType.h"
#include "platform/files/FileSystem.h"
#include "platform/services/Services.h"

namespace vt {

namespace {

constexpr int kDriveNotInUse = 1;
constexpr int kQueryMask = AttrHidden | AttrSystem | AttrDirectory;   // 22
constexpr int kStyleOk = 0;
constexpr int kStyleCritical = 16;
constexpr int kStyleYesNoInformation = 68;
constexpr int kMaximisedWithFocus = 3;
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

void DriveUnlock::existearchivo(const QString& path)
{
    const PathParts parts = splitLastComponent(path);
    const QString found = m_root && parts.folder == m_rootPath ? m_root->dir(parts.name, kQueryMask)
                                                               : services().files().dir(path, kQueryMask);
    m_foundName = trimBlanks(found);
    existe = static_cast<std::int16_t>(m_foundName.isEmpty() ? 0 : 1);
}

UnlockOutcome DriveUnlock::reparaautorun()
{
    UnlockOutcome outcome;
    outcome.root = m_list.selectedText();
    if (outcome.root.isEmpty())
        return outcome;
    outcome.path = outcome.root + kAutorunName;

    // The open root lives for this press only.
    struct RootGuard {
        DriveUnlock& self;
        ~RootGuard()
        {
            self.m_root.reset();
            self.m_rootPath.clear();
        }
    } guard { *this };

    try {
        outcome.stage = UnlockOutcome::Stage::OpenRoot;
        m_root = services().files().openFolder(outcome.root);
        m_rootPath = outcome.root;
        outcome.stage = UnlockOutcome::Stage::Query;
        existearchivo(outcome.path);
        if (existe != 1) {
            outcome.stage = UnlockOutcome::Stage::None;
            outcome.result = UnlockOutcome::Result::NothingFound;
            return outcome;
        }
        outcome.foundName = m_foundName;
        if (m_root->attributes(kAutorunName) & AttrDirectory) {
            outcome.stage = UnlockOutcome::Stage::IsFolder;
            outcome.result = UnlockOutcome::Result::Failed;
            return outcome;
        }
        outcome.stage = UnlockOutcome::Stage::ResetAttributes;
        m_root->setAttributes(kAutorunName, AttrNormal);
        outcome.stage = UnlockOutcome::Stage::Delete;
        m_root->remove(kAutorunName);
    } catch (const RuntimeError& error) {
        outcome.result = UnlockOutcome::Result::Failed;
        outcome.errorCode = error.code();
        outcome.detail = error.description();
        return outcome;
    }
    outcome.stage = UnlockOutcome::Stage::None;
    outcome.result = UnlockOutcome::Result::Removed;
    return outcome;
}

void DriveUnlock::unlockClicked()
{
    const UnlockOutcome outcome = reparaautorun();
    MessageBoxService& messageBox = services().messageBox();
    if (outcome.result == UnlockOutcome::Result::NoSelection) {
        messageBox.show(selectDriveMessage(), kStyleOk);
        return;
    }
    if (outcome.result == UnlockOutcome::Result::Failed) {
        messageBox.show(unlockFailureMessage(outcome), kStyleCritical);
        return;
    }
    if (messageBox.show(unlockResultMessage(), kStyleYesNoInformation) != MessageBoxService::Yes)
        return;
    try {
        services().launcher().launch(QStringLiteral("explorer.exe ") + kBrenvaxAddress, kMaximisedWithFocus);
    } catch (const RuntimeError& error) {
        messageBox.show(browserFailureMessage(kBrenvaxAddress, error.description()), kStyleCritical);
    }
}

} // namespace vt
