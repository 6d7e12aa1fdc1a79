#pragma once

#include "platform/drives/DriveTable.h"
#include "platform/files/EntryAttributes.h"
#include "platform/files/FileSystem.h"
#include "platform/services/Services.h"

#include <memory>
#include <utility>

namespace vt {

// Installs an `Implementation` of one service, made from the arguments given, for the guard's
// lifetime, and puts the service it replaced back when it goes. The registry owns the installed
// one; the guard reaches it as its own type, for a test to steer or read. `Service` is the
// interface implemented; name it where the implementation is not yet defined (a member guard of a
// class whose implementation lives in its .cpp).
template <class Implementation, class Service = ServiceOf<Implementation>>
class ScopedService {
public:
    template <class... Args>
    explicit ScopedService(Args&&... args)
    {
        auto made = std::make_unique<Implementation>(std::forward<Args>(args)...);
        m_installed = made.get();
        m_previous = services().set(std::unique_ptr<Service>(std::move(made)));
    }
    ~ScopedService() { services().set(std::move(m_previous)); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

    Implementation& get() const { return *m_installed; }
    Implementation* operator->() const { return m_installed; }

private:
    Implementation* m_installed = nullptr;
    std::unique_ptr<Service> m_previous;
};

} // namespace vt
