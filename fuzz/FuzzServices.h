#pragma once

#include "platform/services/Services.h"

#include <memory>

namespace vt::fuzz {

// The services a harness runs with: message boxes are dropped (a refused input is expected) and
// the event pump does nothing, as no event loop runs.
class QuietServices {
public:
    QuietServices()
    {
        services().setMessageBox(std::make_unique<SilentMessageBox>());
        services().setPump(std::make_unique<NoPump>());
    }

private:
    class SilentMessageBox final : public MessageBoxService {
    public:
        int show(const QString&, int style, const QString&) override { return (style & 0xF) == 4 ? No : Ok; }
    };
    class NoPump final : public EventPump {
    public:
        void pump() override {}
    };
};

} // namespace vt::fuzz
