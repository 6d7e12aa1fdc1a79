/*
 * Moving hands the handle over and leaves the source empty, and copying is deleted, so exactly one
 * object closes a given handle. A null handle also counts as empty, because some Windows calls
 * return null and others INVALID_HANDLE_VALUE on failure. After reset, release or a move, the
 * object always stores INVALID_HANDLE_VALUE.
 */
#pragma once

#include <windows.h>

#include <utility>

namespace vt {

// Owns a Windows file handle and closes it once; INVALID_HANDLE_VALUE stands for none.
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE handle)
        : m_handle(handle)
    {
    }
    UniqueHandle(UniqueHandle&& other) noexcept
        : m_handle(std::exchange(other.m_handle, INVALID_HANDLE_VALUE))
    {
    }
    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        if (this != &other) {
            // The handle held now is closed before the other's is taken; the self-check keeps a
            // self-move from closing the handle it would keep.
            reset();
            m_handle = std::exchange(other.m_handle, INVALID_HANDLE_VALUE);
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    HANDLE get() const { return m_handle; }
    explicit operator bool() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }
    // Gives the handle up without closing it.
    HANDLE release() { return std::exchange(m_handle, INVALID_HANDLE_VALUE); }
    void reset()
    {
        // Going through operator bool keeps a null handle from ever reaching CloseHandle.
        if (*this)
            CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

} // namespace vt
