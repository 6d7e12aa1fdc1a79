#pragma once

#include "platform/RuntimeError.h"

#include <functional>

namespace vt::test {

// The number of the RuntimeError a step raises, or 0 when it raises none.
inline int errorCode(const std::function<void()>& step)
{
    try {
        step();
    } catch (const RuntimeError& error) {
        return error.code();
    }
    return 0;
}

} // namespace vt::test
