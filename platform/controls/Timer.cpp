/*
 * Wraps a QTimer; each change to Enabled or Interval goes through restart(), which starts or stops
 * it according to running().
 */
#include "platform/controls/Timer.h"

namespace vt {

Timer::Timer(QObject* parent)
    : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &Timer::tick);
}

void Timer::setInterval(int milliseconds)
{
    // A negative interval is stored as 0, which stops the timer.
    m_interval = milliseconds < 0 ? 0 : milliseconds;
    restart();
}

void Timer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    restart();
}

void Timer::Fire()
{
    if (running())
        emit tick();
}

void Timer::restart()
{
    if (running())
        m_timer.start(m_interval);
    else
        m_timer.stop();
}

} // namespace vt
