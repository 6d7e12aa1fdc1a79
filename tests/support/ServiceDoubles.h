#pragma once

#include "platform/services/QtServices.h"
#include "platform/services/ScopedService.h"

#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

// Test doubles of the runtime services and a guard that installs them for one test.
namespace vt::test {

struct ShownMessage {
    QString text;
    int style = 0;
    QString title;
};

class FakeMessageBox final : public MessageBoxService {
public:
    int show(const QString& text, int style, const QString& title = {}) override;
    std::vector<ShownMessage> shown;
    int answer = MessageBoxService::No; // what a Yes/No or Yes/No/Cancel question is answered with
};

struct LaunchedCommand {
    QString commandLine;
    int windowStyle = 0;
};

class FakeLauncher final : public CommandLauncher {
public:
    std::int32_t launch(const QString& commandLine, int windowStyle) override;
    std::vector<LaunchedCommand> launched;
    bool fail = false; // raise the launch failure instead
};

// Counts pumps and runs scripted handlers: each pump runs (and removes) the first queued handler,
// then the every-pump handler if one is set.
class FakePump final : public EventPump {
public:
    void pump() override;
    int pumps = 0;
    std::vector<std::function<void()>> queued;
    std::function<void()> onEveryPump;
};

// A clock steered by hand; `step` milliseconds pass on every read.
class FakeClock final : public Clock {
public:
    std::uint32_t ticks() override;
    std::uint32_t now = 0;
    std::uint32_t step = 0;
};

class FakeScreen final : public ScreenInfo {
public:
    int twipsPerPixelX() override { return x; }
    int twipsPerPixelY() override { return y; }
    int x = 15;
    int y = 15;
};

class FakeApplication final : public ApplicationInfo {
public:
    QString title() override { return kApplicationTitle; }
    QString path() override { return folder; }
    QString folder;
};

// Installs doubles for the services a test names, with settings in a temporary folder, and puts the
// previous implementations back when it goes. Doubles are reachable through the members.
class ScopedServices {
    // Declared first: the settings are kept in this folder while the doubles below are installed.
    QTemporaryDir m_settingsDir;
    ScopedService<FakeMessageBox> m_messageBox;
    ScopedService<FakeLauncher> m_launcher;
    ScopedService<FakePump> m_pump;
    ScopedService<FakeClock> m_clock;
    ScopedService<IniSettingsStore> m_settings;
    ScopedService<FakeScreen> m_screen;
    ScopedService<FakeApplication> m_application;

public:
    ScopedServices();
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

    FakeMessageBox& messageBox;
    FakeLauncher& launcher;
    FakePump& pump;
    FakeClock& clock;
    FakeScreen& screen;
    FakeApplication& application;
    QString settingsFolder() const { return m_settingsDir.path(); }
};

} // namespace vt::test
