#pragma once

#include "platform/services/ScopedService.h"

namespace vt::fuzz {

// The services a harness runs with: message boxes are dropped (a refused input is expected) and
// the event pump does nothing, as no event loop runs.
class QuietServices {
    class SilentMessageBox final : public MessageBoxService {
    public:
        int show(const QString&, int style, const QString&) override { return asksYesNo(style) ? No : Ok; }
    };
    class NoPump final : public EventPump {
    public:
        void pump() override { }
    };

    ScopedService<SilentMessageBox> m_messages;
    ScopedService<NoPump> m_pump;
};

} // namespace vt::fuzz
