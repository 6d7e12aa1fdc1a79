// A drive table of given entries, used for VANTREL_DRIVES and for the mounted volumes alike.
#include "platform/drives/DrivePath.h"
#include "platform/drives/DriveTable.h"

#include <array>

namespace vt {

namespace {
// Keeps one slot per letter A to Z; a slot whose folder is empty stands for a letter not in use.
class FixedDriveTable final : public DriveTable {
public:
    explicit FixedDriveTable(const std::vector<DriveEntry>& entries)
    {
        for (const DriveEntry& entry : entries) {
            // Letters are upper-cased, those outside A to Z or of type 1 are dropped, and a later
            // entry for a letter overwrites an earlier one.
            const QChar letter = entry.letter.toUpper();
            if (letter >= QLatin1Char('A') && letter <= QLatin1Char('Z') && entry.type != DriveNoRootDir) {
                m_entries[indexOf(letter)] = entry;
                m_entries[indexOf(letter)].letter = letter;
            }
        }
    }

    int driveType(const QString& root) override
    {
        const auto letter = driveLetterOfRoot(root);
        // A bare letter "E" is accepted by driveLetterOfRoot but answers 1 here; only "E:" and its
        // forms with a separator name a drive.
        if (!letter || root.size() == 1)
            return DriveNoRootDir;
        const DriveEntry& entry = m_entries[indexOf(*letter)];
        // An entry given with an empty folder still counts as a letter not in use, whatever its
        // type.
        return entry.folder.isEmpty() ? DriveNoRootDir : entry.type;
    }

    QString folderOf(QChar letter) override
    {
        const QChar upper = letter.toUpper();
        if (upper < QLatin1Char('A') || upper > QLatin1Char('Z'))
            return {};
        return m_entries[indexOf(upper)].folder;
    }

    DriveEntry entryOf(QChar letter) override
    {
        const QChar upper = letter.toUpper();
        if (upper < QLatin1Char('A') || upper > QLatin1Char('Z'))
            return {};
        return m_entries[indexOf(upper)];
    }

private:
    // Expects an upper-case letter from 'A' to 'Z'; each caller checks this before indexing.
    static std::size_t indexOf(QChar upper) { return static_cast<std::size_t>(upper.unicode() - u'A'); }
    std::array<DriveEntry, 26> m_entries {};
};
} // namespace

std::unique_ptr<DriveTable> makeFixedDriveTable(const std::vector<DriveEntry>& entries)
{
    return std::make_unique<FixedDriveTable>(entries);
}

} // namespace vt
