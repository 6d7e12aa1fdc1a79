#pragma once

#include "platform/services/Services.h"

// The Qt implementations of the services that need no widgets.
namespace vt {

class ConsoleMessageBox final : public MessageBoxService {
public:
    // Without a display: prints the message to standard error and answers OK, or No to a question.
    int show(const QString& text, int style, const QString& title = {}) override;
};

class QtCommandLauncher final : public CommandLauncher {
public:
    std::int32_t launch(const QString& commandLine, int windowStyle) override;
};

class QtEventPump final : public EventPump {
public:
    void pump() override;
};

class SystemClock final : public Clock {
public:
    std::uint32_t ticks() override;
};

// Settings in INI files, one per application name, in a folder (by default the user's
// configuration folder, ~/.config/Vantrel on Linux).
class IniSettingsStore final : public SettingsStore {
public:
    explicit IniSettingsStore(QString folder = {});
    QString get(const QString& application, const QString& section, const QString& key,
                const QString& defaultValue = {}) override;
    void save(const QString& application, const QString& section, const QString& key, const QString& value) override;
    QString fileOf(const QString& application) const;

private:
    QString m_folder;
};

// Settings in the registry, where Windows programs keep them: one key per application name under
// HKEY_CURRENT_USER\Software\VB and VBA Program Settings, one subkey per section, one text value per
// key, the place the system's own per-user settings calls keep them in.
class RegistrySettingsStore final : public SettingsStore {
public:
    explicit RegistrySettingsStore(QString root = QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings"));
    QString get(const QString& application, const QString& section, const QString& key,
                const QString& defaultValue = {}) override;
    void save(const QString& application, const QString& section, const QString& key, const QString& value) override;

private:
    QString m_root;
};

// The settings store of the system the program runs on: the registry on Windows, INI files elsewhere.
std::unique_ptr<SettingsStore> makeSystemSettingsStore();

class FixedScreen final : public ScreenInfo {
public:
    int twipsPerPixelX() override { return 15; }
    int twipsPerPixelY() override { return 15; }
};

class QtApplicationInfo final : public ApplicationInfo {
public:
    QString title() override { return kApplicationTitle; }
    QString path() override;
};

} // namespace vt
