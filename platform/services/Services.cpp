#include "platform/services/Services.h"

#include "platform/drives/DriveTable.h"
#include "platform/files/FileSystem.h"
#include "platform/services/QtServices.h"

#include <utility>

namespace vt {

namespace {
template <typename T>
std::unique_ptr<T> swapIn(std::unique_ptr<T>& slot, std::unique_ptr<T> replacement)
{
    std::swap(slot, replacement);
    return replacement;
}
} // namespace

Services::Services()
    : m_messageBox(std::make_unique<ConsoleMessageBox>())
    , m_launcher(std::make_unique<QtCommandLauncher>())
    , m_pump(std::make_unique<QtEventPump>())
    , m_clock(std::make_unique<SystemClock>())
    , m_settings(std::make_unique<IniSettingsStore>())
    , m_screen(std::make_unique<FixedScreen>())
    , m_application(std::make_unique<QtApplicationInfo>())
    , m_files(makeNativeFileSystem())
    , m_drives(makeNativeDriveTable())
{
}

Services::~Services() = default;

MessageBoxService& Services::messageBox()
{
    return *m_messageBox;
}
CommandLauncher& Services::launcher()
{
    return *m_launcher;
}
EventPump& Services::pump()
{
    return *m_pump;
}
Clock& Services::clock()
{
    return *m_clock;
}
SettingsStore& Services::settings()
{
    return *m_settings;
}
ScreenInfo& Services::screen()
{
    return *m_screen;
}
ApplicationInfo& Services::application()
{
    return *m_application;
}
FileSystem& Services::files()
{
    return *m_files;
}
DriveTable& Services::drives()
{
    return *m_drives;
}

std::unique_ptr<MessageBoxService> Services::setMessageBox(std::unique_ptr<MessageBoxService> s)
{
    return swapIn(m_messageBox, std::move(s));
}
std::unique_ptr<CommandLauncher> Services::setLauncher(std::unique_ptr<CommandLauncher> s)
{
    return swapIn(m_launcher, std::move(s));
}
std::unique_ptr<EventPump> Services::setPump(std::unique_ptr<EventPump> s)
{
    return swapIn(m_pump, std::move(s));
}
std::unique_ptr<Clock> Services::setClock(std::unique_ptr<Clock> s)
{
    return swapIn(m_clock, std::move(s));
}
std::unique_ptr<SettingsStore> Services::setSettings(std::unique_ptr<SettingsStore> s)
{
    return swapIn(m_settings, std::move(s));
}
std::unique_ptr<ScreenInfo> Services::setScreen(std::unique_ptr<ScreenInfo> s)
{
    return swapIn(m_screen, std::move(s));
}
std::unique_ptr<ApplicationInfo> Services::setApplication(std::unique_ptr<ApplicationInfo> s)
{
    return swapIn(m_application, std::move(s));
}
std::unique_ptr<FileSystem> Services::setFiles(std::unique_ptr<FileSystem> s)
{
    return swapIn(m_files, std::move(s));
}
std::unique_ptr<DriveTable> Services::setDrives(std::unique_ptr<DriveTable> s)
{
    return swapIn(m_drives, std::move(s));
}

Services& services()
{
    static Services instance;
    return instance;
}

} // namespace vt
