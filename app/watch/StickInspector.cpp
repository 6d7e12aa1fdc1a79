#include "app/watch/StickInspector.h"

#include "app/RepairRoot.h"
#include "app/SignatureFolder.h"
#include "repair/SignatureScanner.h"

namespace vt {

StickInspector::StickInspector(QString signatureFolder)
    : m_signatureFolder(vt::signatureFolder(signatureFolder))
{
}

StickInspector::~StickInspector() = default;

const repair::SignatureScanner& StickInspector::scanner() const
{
    if (!m_scanner)
        m_scanner = std::make_unique<repair::SignatureScanner>(m_signatureFolder);
    else
        m_scanner->reloadIfChanged(); // a failed reload keeps the engine already loaded
    return *m_scanner;
}

repair::InspectionReport StickInspector::inspect(const QString& folder) const
{
    const RepairRoot root = openRepairRoot(folder);
    // One inspection at a time holds the engine; the watch runs them one after another anyway.
    const std::lock_guard hold(m_scannerLock);
    return repair::DriveInspector(*root.volume, &scanner()).inspect();
}

} // namespace vt
