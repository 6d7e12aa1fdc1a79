#include "support/ServiceDoubles.h"

#include "platform/RuntimeError.h"
#include "platform/services/QtServices.h"

namespace vt::test {

int FakeMessageBox::show(const QString& text, int style, const QString& title)
{
    shown.push_back({text, style, title});
    return (style & 0xF) == 4 || (style & 0xF) == 3 ? answer : MessageBoxService::Ok;
}

std::int32_t FakeLauncher::launch(const QString& commandLine, int windowStyle)
{
    if (fail)
        throw RuntimeError(RuntimeError::FileNotFound, QStringLiteral("Could not start %1").arg(commandLine));
    launched.push_back({commandLine, windowStyle});
    return static_cast<std::int32_t>(launched.size());
}

void FakePump::pump()
{
    ++pumps;
    if (!queued.empty()) {
        auto handler = std::move(queued.front());
        queued.erase(queued.begin());
        handler();
    }
    if (onEveryPump)
        onEveryPump();
}

std::uint32_t FakeClock::ticks()
{
    const std::uint32_t t = now;
    now += step;
    return t;
}

namespace {
// Makes a double, hands it to the registry and keeps the service it replaces.
template <typename Double, typename Base>
Double& installDouble(std::unique_ptr<Base> (Services::*setter)(std::unique_ptr<Base>), std::unique_ptr<Base>& old)
{
    auto made = std::make_unique<Double>();
    Double& double_ = *made;
    old = (services().*setter)(std::move(made));
    return double_;
}
} // namespace

ScopedServices::ScopedServices()
    : messageBox(installDouble<FakeMessageBox>(&Services::setMessageBox, m_oldMessageBox))
    , launcher(installDouble<FakeLauncher>(&Services::setLauncher, m_oldLauncher))
    , pump(installDouble<FakePump>(&Services::setPump, m_oldPump))
    , clock(installDouble<FakeClock>(&Services::setClock, m_oldClock))
    , screen(installDouble<FakeScreen>(&Services::setScreen, m_oldScreen))
    , application(installDouble<FakeApplication>(&Services::setApplication, m_oldApplication))
{
    m_oldSettings = services().setSettings(std::make_unique<IniSettingsStore>(m_settingsDir.path()));
    application.folder = m_settingsDir.path();
}

ScopedServices::~ScopedServices()
{
    // The registry owns the doubles; putting the old services back destroys them.
    Services& s = services();
    s.setMessageBox(std::move(m_oldMessageBox));
    s.setLauncher(std::move(m_oldLauncher));
    s.setPump(std::move(m_oldPump));
    s.setClock(std::move(m_oldClock));
    s.setSettings(std::move(m_oldSettings));
    s.setScreen(std::move(m_oldScreen));
    s.setApplication(std::move(m_oldApplication));
}

} // namespace vt::test
