#include "repair/SignatureScanner.h"

#include <QFile>
#include <QFileInfo>

#include <clamav.h>
#include <sys/stat.h>

#include <cstring>
#include <mutex>

namespace vt::repair {

namespace {

constexpr long long kMegabyte = 1024 * 1024;

// The engine's own messages: kept rather than printed, so that a database that fails to load
// gives its reason in the report and the terminal gets no lines of the library's own.
thread_local QString t_lastEngineError;

void keepEngineMessage(enum cl_msg severity, const char* /*fullmsg*/, const char* msg, void* /*context*/)
{
    if (severity == CL_MSG_ERROR && msg)
        t_lastEngineError = QString::fromUtf8(msg).trimmed();
}

// The library is started once for the process; its result is kept for every scanner after.
cl_error_t startLibrary()
{
    static std::once_flag once;
    static cl_error_t started = CL_SUCCESS;
    std::call_once(once, [] {
        cl_set_clcb_msg(keepEngineMessage);
        started = cl_init(CL_INIT_DEFAULT);
    });
    return started;
}

QString errorText(cl_error_t error)
{
    return QString::fromUtf8(cl_strerror(error));
}

} // namespace

struct SignatureScanner::Engine {
    cl_engine* engine = nullptr;
    ~Engine()
    {
        if (engine)
            cl_engine_free(engine);
    }
};

// The database files as they were at the last load, for noticing a change.
struct SignatureScanner::Stamp {
    struct cl_stat files { };
    bool held = false;
    ~Stamp()
    {
        if (held)
            cl_statfree(&files);
    }
};

QString SignatureScanner::systemDatabaseFolder()
{
    return QString::fromUtf8(cl_retdbdir());
}

QString SignatureScanner::engineVersion()
{
    return QString::fromUtf8(cl_retver());
}

SignatureScanner::SignatureScanner(QString folder, ScanLimits limits)
    : m_folder(std::move(folder))
    , m_limits(limits)
{
    QString error;
    if (!load(m_engine, m_signatures, error))
        m_offReason = error;
}

SignatureScanner::~SignatureScanner() = default;

bool SignatureScanner::ready() const
{
    return m_engine != nullptr;
}

bool SignatureScanner::load(std::unique_ptr<Engine>& loaded, unsigned& signatures, QString& error)
{
    const QByteArray path = QFile::encodeName(m_folder);
    struct stat folder { };
    if (m_folder.isEmpty() || ::stat(path.constData(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
        error = QStringLiteral("no database at %1").arg(m_folder);
        return false;
    }
    // The stamp is taken before the files are read, so that a change made while loading is seen
    // by the next check.
    auto stamp = std::make_unique<Stamp>();
    stamp->held = cl_statinidir(path.constData(), &stamp->files) == CL_SUCCESS;
    const bool holdsFiles = stamp->held && stamp->files.entries > 0;
    m_stamp = std::move(stamp);
    if (!holdsFiles) {
        error = QStringLiteral("no database at %1").arg(m_folder);
        return false;
    }

    if (const cl_error_t started = startLibrary(); started != CL_SUCCESS) {
        error = QStringLiteral("failed to start ClamAV's engine: %1").arg(errorText(started));
        return false;
    }
    auto engine = std::make_unique<Engine>();
    engine->engine = cl_engine_new();
    if (!engine->engine) {
        error = QStringLiteral("failed to start ClamAV's engine: out of memory");
        return false;
    }
    cl_engine_set_num(engine->engine, CL_ENGINE_MAX_FILESIZE, m_limits.maxFileMegabytes * kMegabyte);
    cl_engine_set_num(engine->engine, CL_ENGINE_MAX_SCANSIZE, m_limits.maxScanMegabytes * kMegabyte);
    cl_engine_set_num(engine->engine, CL_ENGINE_MAX_SCANTIME, m_limits.maxScanSeconds * 1000LL);

    t_lastEngineError.clear();
    unsigned count = 0;
    cl_error_t result = cl_load(path.constData(), engine->engine, &count, CL_DB_STDOPT);
    if (result == CL_SUCCESS && count == 0) {
        error = QStringLiteral("no database at %1").arg(m_folder);
        return false;
    }
    if (result == CL_SUCCESS)
        result = cl_engine_compile(engine->engine);
    if (result != CL_SUCCESS) {
        error = QStringLiteral("failed to load %1: %2").arg(m_folder, errorText(result));
        if (!t_lastEngineError.isEmpty())
            error += QStringLiteral(" (%1)").arg(t_lastEngineError);
        return false;
    }
    loaded = std::move(engine);
    signatures = count;
    return true;
}

ScanResult SignatureScanner::scan(int fd) const
{
    ScanResult result;
    if (!m_engine)
        return result;
    struct stat status { };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        result.outcome = ScanResult::Failed;
        result.error = QString::fromLocal8Bit(std::strerror(errno));
        return result;
    }
    if (status.st_size > m_limits.maxFileMegabytes * kMegabyte) {
        result.outcome = ScanResult::TooLarge;
        return result;
    }
    cl_scan_options options {};
    options.parse = ~0u; // archives, installers and documents are opened, within the bounds set
    const char* name = nullptr;
    unsigned long scanned = 0;
    const cl_error_t outcome = cl_scandesc(fd, nullptr, &name, &scanned, m_engine->engine, &options);
    switch (outcome) {
    case CL_CLEAN:
        result.outcome = ScanResult::Clean;
        break;
    case CL_VIRUS:
        result.outcome = ScanResult::Known;
        result.signature = QString::fromUtf8(name ? name : "");
        break;
    case CL_ETIMEOUT:
        result.outcome = ScanResult::TimedOut;
        break;
    default:
        result.outcome = ScanResult::Failed;
        result.error = errorText(outcome);
        break;
    }
    return result;
}

SignatureScanner::Reload SignatureScanner::reloadIfChanged()
{
    if (m_stamp && m_stamp->held && cl_statchkdir(&m_stamp->files) == 0)
        return Reload::Unchanged;
    if (!m_stamp || !m_stamp->held) {
        // No database was there at the last look: only a folder that now holds one is worth a load.
        const QByteArray path = QFile::encodeName(m_folder);
        struct cl_stat now { };
        if (cl_statinidir(path.constData(), &now) != CL_SUCCESS)
            return Reload::Unchanged;
        const bool holdsFiles = now.entries > 0;
        cl_statfree(&now);
        if (!holdsFiles)
            return Reload::Unchanged;
    }
    std::unique_ptr<Engine> engine;
    unsigned signatures = 0;
    QString error;
    if (!load(engine, signatures, error)) {
        m_reloadError = error;
        if (!m_engine)
            m_offReason = error;
        return Reload::Failed;
    }
    m_engine = std::move(engine);
    m_signatures = signatures;
    m_offReason.clear();
    m_reloadError.clear();
    return Reload::Reloaded;
}

} // namespace vt::repair
