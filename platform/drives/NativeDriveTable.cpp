// Placeholder implementation: replaced by the drive table of mounted volumes and VANTREL_DRIVES.
#include "platform/drives/DriveTable.h"

namespace vt {
namespace {
class NativeDriveTable final : public DriveTable {
public:
    int driveType(const QString& root) override { return root.startsWith(QLatin1Char('C')) ? 3 : 1; }
    QString folderOf(QChar letter) override { return letter == QLatin1Char('C') ? QStringLiteral("/") : QString(); }
};
} // namespace

std::unique_ptr<DriveTable> makeNativeDriveTable() { return std::make_unique<NativeDriveTable>(); }

} // namespace vt
