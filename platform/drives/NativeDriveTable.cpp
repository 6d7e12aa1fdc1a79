// The machine's drive table: the mounted volumes, or the folders VANTREL_DRIVES names.
#include "platform/drives/DriveOverride.h"
#include "platform/drives/DriveTable.h"
#include "platform/drives/KeptLetters.h"
#include "platform/drives/MountTable.h"

#include <QFile>
#include <QTextStream>

namespace vt {

namespace {

// The mounted volumes with their letters. `shown` are the letters this table gave last; they and
// the letters kept for other runs stay with their volumes.
std::vector<DriveEntry> mountedDrives(const std::vector<DriveEntry>& shown)
{
#if defined(Q_OS_LINUX)
    QFile mountInfo(QStringLiteral("/proc/self/mountinfo"));
    if (mountInfo.open(QIODevice::ReadOnly)) {
        const std::vector<MountEntry> mounts = parseMountInfo(mountInfo.readAll());
        return updateKeptLetters(keptLettersPath(), [&](std::vector<DriveEntry> kept) {
            // What this table shows comes first; another run's letters count where they claim
            // neither a letter nor a volume this table holds.
            std::vector<DriveEntry> known = shown;
            known.insert(known.end(), kept.begin(), kept.end());
            return lettersForMounts(mounts, systemMountProbes(), known);
        });
    }
#else
    (void)shown;
#endif
    return {{QLatin1Char('C'), QStringLiteral("/"), DriveFixed, {}}};
}

class NativeDriveTable final : public DriveTable {
public:
    int driveType(const QString& root) override { return current().driveType(root); }
    QString folderOf(QChar letter) override { return current().folderOf(letter); }
    DriveEntry entryOf(QChar letter) override { return current().entryOf(letter); }
    void refresh() override { m_mounted.reset(); }

private:
    DriveTable& current()
    {
        const QString drivesText = qEnvironmentVariable("VANTREL_DRIVES");
        if (drivesText.isEmpty()) {
            if (!m_mounted) {
                m_shown = mountedDrives(m_shown);
                m_mounted = makeFixedDriveTable(m_shown);
            }
            return *m_mounted;
        }
        if (!m_overridden || drivesText != m_drivesText) {
            QStringList problems;
            m_overridden = makeFixedDriveTable(parseDriveOverrides(drivesText, &problems));
            m_drivesText = drivesText;
            // The table has no caller to answer to; say once per text what was left out.
            QTextStream err(stderr);
            for (const QString& problem : problems)
                err << "VANTREL_DRIVES: " << problem << ", entry ignored" << Qt::endl;
        }
        return *m_overridden;
    }

    std::unique_ptr<DriveTable> m_mounted;
    std::vector<DriveEntry> m_shown; // the mounted volumes' letters given last
    std::unique_ptr<DriveTable> m_overridden;
    QString m_drivesText;
};

} // namespace

std::unique_ptr<DriveTable> makeNativeDriveTable()
{
    return std::make_unique<NativeDriveTable>();
}

} // namespace vt
