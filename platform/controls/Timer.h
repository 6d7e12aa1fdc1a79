#pragma once

#include <QObject>
#include <QTimer>

namespace vt {

// The runtime's timer control: while Enabled and with an Interval above 0 it raises tick() every
// Interval milliseconds. Setting Enabled or Interval restarts the count. Fire() raises one tick at
// once if the timer is running, as if its interval had passed (for hosts and tests that step time
// by hand).
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);

    int Interval() const { return m_interval; }
    void setInterval(int milliseconds);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool running() const { return m_enabled && m_interval > 0; }
    void Fire();

signals:
    void tick();

private:
    void restart();

    QTimer m_timer;
    int m_interval = 0;
    bool m_enabled = true;
};

} // namespace vt
