// The machine's drive table: the system's drives, or the folders VANTREL_DRIVES names.
#include "platform/drives/DriveOverride.h"
#include "platform/drives/DriveTable.h"
#include "platform/drives/MountedDrives.h"

#include <QTextStream>

namespace vt {

namespace {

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
