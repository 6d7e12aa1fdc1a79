#pragma once

#include "platform/RuntimeError.h"
#include "platform/services/Services.h"

#include <new>
#include <utility>

namespace vt {

// Runs the body of a handler of a Qt event (an event override, a slot connected to a widget's
// signal) and stops our own errors there: a RuntimeError, or memory that could not be had, is shown
// in a message box of style 16 (critical) and the program goes on. An error must not unwind
// through Qt's event delivery, which is not built for it and would end the program. Anything else
// (a programming error) propagates. Returns whether the handler completed.
template <typename Handler>
bool reportErrors(Handler&& handler)
{
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const RuntimeError& error) {
        services().messageBox().show(error.description(), MessageBoxService::StyleCritical);
    } catch (const std::bad_alloc&) {
        services().messageBox().show(RuntimeError::describe(RuntimeError::OutOfMemory),
                                     MessageBoxService::StyleCritical);
    }
    return false;
}

} // namespace vt
