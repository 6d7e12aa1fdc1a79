#pragma once

#include "platform/drives/DriveTable.h"
#include "platform/files/FileSystem.h"
#include "platform/services/Services.h"

#include <memory>
#include <utility>

namespace vt {

// Hands the registry a service and returns the one it replaces. One overload per slot: a pointer
// to an implementation picks the slot of the service it implements.
inline std::unique_ptr<MessageBoxService> swapService(std::unique_ptr<MessageBoxService> s)
{
    return services().setMessageBox(std::move(s));
}
inline std::unique_ptr<CommandLauncher> swapService(std::unique_ptr<CommandLauncher> s)
{
    return services().setLauncher(std::move(s));
}
inline std::unique_ptr<EventPump> swapService(std::unique_ptr<EventPump> s)
{
    return services().setPump(std::move(s));
}
inline std::unique_ptr<Clock> swapService(std::unique_ptr<Clock> s)
{
    return services().setClock(std::move(s));
}
inline std::unique_ptr<SettingsStore> swapService(std::unique_ptr<SettingsStore> s)
{
    return services().setSettings(std::move(s));
}
inline std::unique_ptr<ScreenInfo> swapService(std::unique_ptr<ScreenInfo> s)
{
    return services().setScreen(std::move(s));
}
inline std::unique_ptr<ApplicationInfo> swapService(std::unique_ptr<ApplicationInfo> s)
{
    return services().setApplication(std::move(s));
}
inline std::unique_ptr<FileSystem> swapService(std::unique_ptr<FileSystem> s)
{
    return services().setFiles(std::move(s));
}
inline std::unique_ptr<DriveTable> swapService(std::unique_ptr<DriveTable> s)
{
    return services().setDrives(std::move(s));
}

// Installs an `Implementation` of one service, made from the arguments given, for the guard's
// lifetime, and puts the service it replaced back when it goes. The registry owns the installed
// one; the guard reaches it as its own type, for a test to steer or read. `Service` is the
// interface implemented; name it where the implementation is not yet defined (a member guard of a
// class whose implementation lives in its .cpp).
template <class Implementation,
          class Service = typename decltype(swapService(std::unique_ptr<Implementation>()))::element_type>
class ScopedService {
public:
    template <class... Args>
    explicit ScopedService(Args&&... args)
    {
        auto made = std::make_unique<Implementation>(std::forward<Args>(args)...);
        m_installed = made.get();
        m_previous = swapService(std::unique_ptr<Service>(std::move(made)));
    }
    ~ScopedService() { swapService(std::move(m_previous)); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

    Implementation& get() const { return *m_installed; }
    Implementation* operator->() const { return m_installed; }

private:
    Implementation* m_installed = nullptr;
    std::unique_ptr<Service> m_previous;
};

} // namespace vt
