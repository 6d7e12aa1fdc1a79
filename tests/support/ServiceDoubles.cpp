/*
 * Fakes of the runtime services that record what the code under test asks and answer by script:
 * messages and launches are kept in order, each pump runs at most one queued handler, and the
 * clock moves a fixed step on each read.
 */
#include "support/ServiceDoubles.h"

#include "platform/RuntimeError.h"

namespace vt::test {

int FakeMessageBox::show(const QString& text, int style, const QString& title)
{
    shown.push_back({text, style, title});
    // Only a Yes/No or Yes/No/Cancel style gets the scripted answer; any other style is answered
    // Ok.
    return MessageBoxService::asksYesNo(style) || MessageBoxService::asksYesNoCancel(style) ? answer
                                                                                            : MessageBoxService::Ok;
}

std::int32_t FakeLauncher::launch(const QString& commandLine, int windowStyle)
{
    if (fail)
        throw RuntimeError(RuntimeError::FileNotFound, QStringLiteral("Could not start %1").arg(commandLine))
            .inSpanish(QStringLiteral("No se pudo iniciar %1").arg(commandLine));
    launched.push_back({commandLine, windowStyle});
    // The count so far serves as the result, so the first launch returns 1.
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

ScopedServices::ScopedServices()
    : m_settings(m_settingsDir.path())
    , messageBox(m_messageBox.get())
    , launcher(m_launcher.get())
    , pump(m_pump.get())
    , clock(m_clock.get())
    , screen(m_screen.get())
    , application(m_application.get())
{
    application.folder = m_settingsDir.path();
}

} // namespace vt::test
