#pragma once

#include "repair/DriveInspector.h"

#include <QString>

#include <memory>
#include <mutex>

namespace vt {

namespace repair {
class SignatureScanner;
}

// What the watch runs on each new volume: the inspection `vantrel inspect` runs, read-only. One
// inspector lives as long as the watch, so its signature engine is loaded once, on the first
// inspection (loading the public database takes seconds, so not while the session starts), and
// loaded again only when freshclam has changed the database since. inspect() runs on a worker
// thread and touches no widgets; it raises a RuntimeError when the volume cannot be read.
class StickInspector {
public:
    // `signatureFolder` as signatureFolder() resolves it: --clamav-db, VANTREL_CLAMAV_DB or the
    // system's folder.
    explicit StickInspector(QString signatureFolder = {});
    virtual ~StickInspector();
    StickInspector(const StickInspector&) = delete;
    StickInspector& operator=(const StickInspector&) = delete;

    virtual repair::InspectionReport inspect(const QString& folder) const;

private:
    // The engine, up to date with its database folder.
    const repair::SignatureScanner& scanner() const;

    QString m_signatureFolder;
    mutable std::mutex m_scannerLock;
    mutable std::unique_ptr<repair::SignatureScanner> m_scanner;
};

} // namespace vt
