#pragma once

#include <utility>

namespace vt {

// Runs a callable when the guard goes, on every way out of the scope, an exception included:
//     const auto restore = ScopeGuard([&] { label.setCaption(full); });
// For undoing one change that has no owner of its own; a resource with an owner gets a guard class.
template <class Callback>
class ScopeGuard {
public:
    explicit ScopeGuard(Callback callback)
        : m_callback(std::move(callback))
    {
    }
    ~ScopeGuard() { m_callback(); }
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;

private:
    Callback m_callback;
};

} // namespace vt
