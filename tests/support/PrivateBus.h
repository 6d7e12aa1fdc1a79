#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace vt::test {

// A D-Bus daemon of the test's own, from a configuration the test writes: a bus that stands for
// the system bus or for the session bus, which nothing else on the machine knows. It listens on a
// socket in a temporary folder, lets any peer own any name and activates nothing.
class PrivateBus {
public:
    enum Kind { System, Session };

    explicit PrivateBus(Kind kind);
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // The address to connect to; empty when the daemon did not start.
    const QString& address() const { return m_address; }
    // Why the daemon did not start.
    const QString& problem() const { return m_problem; }

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
    QString m_problem;
};

} // namespace vt::test
