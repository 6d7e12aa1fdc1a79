#include "repair/SignatureScanner.h"

// This build has no ClamAV engine: the scanner is always off and says so once in the report, and
// inspection goes on without signatures, as it does on Linux without a database.

namespace vt::repair {

struct SignatureScanner::Engine { };
struct SignatureScanner::Stamp { };

QString SignatureScanner::systemDatabaseFolder()
{
    return {};
}

QString SignatureScanner::engineVersion()
{
    return QStringLiteral("(none)");
}

SignatureScanner::SignatureScanner(QString folder, ScanLimits limits)
    : m_folder(std::move(folder))
    , m_limits(limits)
    , m_offReason(QStringLiteral("this build of Vantrel has no ClamAV engine"))
{
}

SignatureScanner::~SignatureScanner() = default;

bool SignatureScanner::ready() const
{
    return false;
}

ScanResult SignatureScanner::scan(int) const
{
    return {};
}

SignatureScanner::Reload SignatureScanner::reloadIfChanged()
{
    return Reload::Unchanged;
}

} // namespace vt::repair
