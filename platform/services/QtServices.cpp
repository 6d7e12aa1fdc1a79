/*
 * Gives the runtime services a default that needs no display. The message box prints and answers
 * for the user, and the launcher either hands a web address to the desktop browser or starts a
 * detached process. The settings stores open a fresh QSettings on every get and save, so nothing
 * is cached between calls, and each save is synced and checked before it returns. Which store the
 * registry gets is fixed at compile time by makeSystemSettingsStore.
 */
#include "platform/services/QtServices.h"

#include "platform/RuntimeError.h"
#include "platform/services/IniFormat.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

#include <chrono>

namespace vt {

int ConsoleMessageBox::show(const QString& text, int style, const QString& title)
{
    QTextStream err(stderr);
    // An empty title falls back to the application title, as the MessageBoxService contract says.
    err << (title.isEmpty() ? kApplicationTitle : title) << ": " << text << Qt::endl;
    // Nobody can answer here: a question that may keep work answers Cancel, a Yes/No one No.
    if (MessageBoxService::asksYesNoCancel(style))
        return MessageBoxService::Cancel;
    // The buttons are the style's low four bits: for 308, 308 & 0xF = 4 asks Yes/No and answers
    // No; for 16 it is 0 and answers Ok.
    return MessageBoxService::asksYesNo(style) ? MessageBoxService::No : MessageBoxService::Ok;
}

std::int32_t QtCommandLauncher::launch(const QString& commandLine, int /*windowStyle*/)
{
    // One counter is shared by every launcher and both kinds of launch, so task numbers go 1, 2, 3
    // in call order; they are not process ids.
    static std::int32_t nextTask = 1;
    // The trailing space is part of the prefix, so a bare "explorer.exe" is started as a program;
    // the match ignores case.
    const QString browserCommand = QStringLiteral("explorer.exe ");
    if (commandLine.startsWith(browserCommand, Qt::CaseInsensitive)) {
        // Only web addresses are handed to the browser: the text after the command is an address,
        // never a program or a local path to open.
        const QString address = commandLine.mid(browserCommand.size()).trimmed();
        // StrictMode leaves a malformed address invalid instead of repairing it, and the scheme
        // check rejects the rest: "C:\x" parses with scheme "c" and throws InvalidArgument.
        const QUrl url(address, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
            throw RuntimeError(RuntimeError::InvalidArgument, QStringLiteral("Not a web address: %1").arg(address))
                .inSpanish(QStringLiteral("No es una dirección web: %1").arg(address));
        if (!QDesktopServices::openUrl(url))
            throw RuntimeError(RuntimeError::FileNotFound,
                               QStringLiteral("The browser could not be started for %1").arg(url.toString()))
                .inSpanish(QStringLiteral("No se pudo iniciar el navegador para %1").arg(url.toString()));
        return nextTask++;
    }
    // Quotes are honoured: "\"C:\Program Files\a.exe\" -x" gives the program C:\Program
    // Files\a.exe and the argument -x. A blank line gives no parts.
    QStringList parts = QProcess::splitCommand(commandLine);
    if (parts.isEmpty())
        throw RuntimeError(RuntimeError::InvalidArgument, QStringLiteral("Empty command line"));
    const QString program = parts.takeFirst();
    qint64 pid = 0;
    // The child outlives this process. The window style is not used on this path.
    if (!QProcess::startDetached(program, parts, QString(), &pid))
        throw RuntimeError(RuntimeError::FileNotFound, QStringLiteral("Could not start %1").arg(program))
            .inSpanish(QStringLiteral("No se pudo iniciar %1").arg(program));
    return nextTask++;
}

void QtEventPump::pump()
{
    // Runs the events already waiting and returns without waiting for more.
    QCoreApplication::processEvents();
}

std::uint32_t SystemClock::ticks()
{
    // The steady clock does not jump when the wall clock is set, but its epoch is unspecified, so
    // only differences between ticks mean anything.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Only the low 32 bits are kept, so the count wraps about every 49.7 days (2^32 ms).
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

namespace {

// Writes one setting and makes sure it reached its file or key.
void saveSetting(QSettings& settings, const QString& section, const QString& key, const QString& value)
{
    settings.beginGroup(section);
    settings.setValue(key, value);
    settings.endGroup();
    // The group is closed before sync so that the key is written under its section. status() then
    // reports a write that failed, such as a read-only file.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw RuntimeError(RuntimeError::PathFileAccess,
                           QStringLiteral("The setting could not be saved in %1").arg(settings.fileName()));
}

} // namespace

IniSettingsStore::IniSettingsStore(QString folder)
    : m_folder(std::move(folder))
{
    // An empty folder means the user's generic configuration location plus a fixed subfolder.
    if (m_folder.isEmpty())
        m_folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Vantrel");
}

QString IniSettingsStore::fileOf(const QString& application) const
{
    // The application name becomes a file name: keep it to characters that cannot leave the folder.
    QString name = application;
    // Unicode letters, digits, space, '-' and '_' are kept and everything else becomes '_': "My
    // App/../x" becomes "My App____x.ini". This also makes "a.b" and "a/b" share one file.
    for (QChar& c : name)
        if (!c.isLetterOrNumber() && c != QLatin1Char(' ') && c != QLatin1Char('-') && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    return m_folder + QLatin1Char('/') + name + QStringLiteral(".ini");
}

QString IniSettingsStore::get(const QString& application, const QString& section, const QString& key,
                              const QString& defaultValue)
{
    // Reading creates nothing, and a missing file, section or key reads as defaultValue.
    QSettings settings(fileOf(application), iniFormat());
    settings.beginGroup(section);
    return settings.value(key, defaultValue).toString();
}

void IniSettingsStore::save(const QString& application, const QString& section, const QString& key,
                            const QString& value)
{
    // The folder is made first so that the first save into a new folder can create its file; if
    // that fails, the sync in saveSetting reports it.
    QDir().mkpath(m_folder);
    QSettings settings(fileOf(application), iniFormat());
    saveSetting(settings, section, key, value);
}

RegistrySettingsStore::RegistrySettingsStore(QString root)
    : m_root(std::move(root))
{
}

QString RegistrySettingsStore::get(const QString& application, const QString& section, const QString& key,
                                   const QString& defaultValue)
{
    // The application becomes a subkey of the root, and the section, as a group, becomes a subkey
    // below it.
    QSettings settings(m_root + QLatin1Char('\\') + application, QSettings::NativeFormat);
    settings.beginGroup(section);
    return settings.value(key, defaultValue).toString();
}

void RegistrySettingsStore::save(const QString& application, const QString& section, const QString& key,
                                 const QString& value)
{
    QSettings settings(m_root + QLatin1Char('\\') + application, QSettings::NativeFormat);
    saveSetting(settings, section, key, value);
}

std::unique_ptr<SettingsStore> makeSystemSettingsStore()
{
#if defined(_WIN32)
    return std::make_unique<RegistrySettingsStore>();
#else
    return std::make_unique<IniSettingsStore>();
#endif
}

QString QtApplicationInfo::path()
{
    // Before a QCoreApplication exists, the path is resolved from /proc/self/exe and its last
    // component is dropped: /opt/app/bin/tool gives /opt/app/bin, with no trailing separator.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

} // namespace vt
