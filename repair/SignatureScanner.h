#pragma once

#include <QString>

#include <memory>

namespace vt::repair {

// How much of one file the engine is given, and for how long.
struct ScanLimits {
    int maxFileMegabytes = 64;  // a file larger than this is not scanned (worms' payloads are far smaller)
    int maxScanMegabytes = 256; // what the engine reads of one file, archives' members included
    int maxScanSeconds = 20;
};

// What the engine said about one file.
struct ScanResult {
    enum Outcome {
        Clean,     // no signature matched (which says nothing about the file being harmless)
        Known,     // a signature matched: `signature` names it
        TooLarge,  // past the size bound, not scanned
        TimedOut,  // the scan was stopped at the time bound
        Failed,    // the engine could not read it: `error` says why
        NotScanned // no engine is loaded
    };
    Outcome outcome = NotScanned;
    QString signature;
    QString error;
};

// ClamAV's engine with a signature database loaded once, for scanning the files a drive's
// inspection picks out. The files are handed over as open descriptors, so the engine reads only
// what inspection opened inside the drive's root.
//
// Without a usable database the scanner stays off and `offReason` says why, in a line the report
// shows once; inspection then goes on without signatures.
//
// Scans may run on several threads at once (the compiled engine is only read), but a reload
// replaces the engine: call reloadIfChanged only while nothing scans.
class SignatureScanner {
public:
    // The folder the system's ClamAV keeps its database in (/var/lib/clamav on Debian).
    static QString systemDatabaseFolder();

    // Loads every database file of `folder` (.cvd, .cld, .hdb, .ndb ...). Slow with the public
    // database (seconds), fast with a small one.
    explicit SignatureScanner(QString folder, ScanLimits limits = {});
    ~SignatureScanner();
    SignatureScanner(const SignatureScanner&) = delete;
    SignatureScanner& operator=(const SignatureScanner&) = delete;

    bool ready() const;
    const QString& folder() const { return m_folder; }
    const ScanLimits& limits() const { return m_limits; }
    // How many signatures the loaded database holds; 0 when off.
    unsigned signatureCount() const { return m_signatures; }
    // The engine's version ("1.4.6").
    static QString engineVersion();
    // Why scanning is off ("no database at /var/lib/clamav", "failed to load /x: Malformed
    // database"); empty when it is on.
    const QString& offReason() const { return m_offReason; }

    // Scans an open plain file. Never throws: a failure is an outcome of its own.
    ScanResult scan(int fd) const;

    enum class Reload { Unchanged, Reloaded, Failed };
    // Loads the database again when its files changed since the last load (freshclam replaced
    // daily.cld, a file was added or removed), so that a long-running watcher keeps up. A reload
    // that fails keeps the engine that was loaded and says why in `offReason` only when there was
    // none.
    Reload reloadIfChanged();
    // The reason of the last failed reload, empty after a good one.
    const QString& reloadError() const { return m_reloadError; }

private:
    struct Engine;
    struct Stamp;
    bool load(std::unique_ptr<Engine>& engine, unsigned& signatures, QString& error);

    QString m_folder;
    ScanLimits m_limits;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<Stamp> m_stamp;
    unsigned m_signatures = 0;
    QString m_offReason;
    QString m_reloadError;
};

} // namespace vt::repair
