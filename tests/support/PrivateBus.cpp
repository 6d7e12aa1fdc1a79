/*
 * Runs a private dbus-daemon for one test. The constructor writes a bus configuration into the
 * temporary folder, starts the daemon with it and reads the address the daemon prints. Any failure
 * along the way ends the constructor with the reason in m_problem and the address left empty. The
 * destructor asks the daemon to stop and kills it only if it does not finish in time.
 */
#include "support/PrivateBus.h"

#include <QFile>

namespace vt::test {

namespace {

// How long a daemon may take to say its address; it does so at once.
constexpr int kStartTimeout = 30000; // milliseconds

// Listens on a socket in `folder` and allows every user, every name owner, every sent call and
// signal, and every received message. Replies and errors may be sent only as requested replies.
QByteArray configuration(PrivateBus::Kind kind, const QString& folder)
{
    return QByteArrayLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig>\n  <type>")
        + (kind == PrivateBus::System ? QByteArrayLiteral("system") : QByteArrayLiteral("session"))
        + QByteArrayLiteral("</type>\n  <listen>unix:dir=") + folder.toUtf8()
        + QByteArrayLiteral("</listen>\n"
                            "  <auth>EXTERNAL</auth>\n"
                            "  <policy context=\"default\">\n"
                            "    <allow user=\"*\"/>\n"
                            "    <allow own=\"*\"/>\n"
                            "    <allow send_type=\"method_call\"/>\n"
                            "    <allow send_type=\"signal\"/>\n"
                            "    <allow send_requested_reply=\"true\" send_type=\"method_return\"/>\n"
                            "    <allow send_requested_reply=\"true\" send_type=\"error\"/>\n"
                            "    <allow receive_type=\"method_call\"/>\n"
                            "    <allow receive_type=\"method_return\"/>\n"
                            "    <allow receive_type=\"error\"/>\n"
                            "    <allow receive_type=\"signal\"/>\n"
                            "  </policy>\n"
                            "</busconfig>\n");
}

} // namespace

PrivateBus::PrivateBus(Kind kind)
{
    const QString config = m_folder.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(configuration(kind, m_folder.path())) < 0) {
        m_problem = QStringLiteral("cannot write %1").arg(config);
        return;
    }
    // Closing flushes QFile's buffer, so the daemon reads the whole file.
    file.close();
    // Keeping the channels apart leaves the error output readable on its own for the message
    // below.
    m_daemon.setProcessChannelMode(QProcess::SeparateChannels);
    // --print-address=1 writes the address to standard output, where the loop reads it. --nofork
    // keeps the daemon as the very process QProcess watches.
    m_daemon.start(
        QStringLiteral("dbus-daemon"),
        {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(kStartTimeout)) {
        m_problem = QStringLiteral("dbus-daemon did not start: ") + m_daemon.errorString();
        return;
    }
    QByteArray line;
    // The address may come in more than one chunk, so reading goes on until a newline arrives. It
    // stops early when no output comes within the timeout, leaving a partial or empty line.
    while (!line.contains('\n') && m_daemon.waitForReadyRead(kStartTimeout))
        line += m_daemon.readAllStandardOutput();
    m_address = QString::fromUtf8(line.trimmed());
    // Only an empty address counts as failure; the error output explains it.
    if (m_address.isEmpty())
        m_problem
            = QStringLiteral("dbus-daemon said no address: ") + QString::fromLocal8Bit(m_daemon.readAllStandardError());
}

PrivateBus::~PrivateBus()
{
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        // kill is used only when terminate did not end the daemon in time; the wait after it reaps
        // the process.
        if (!m_daemon.waitForFinished(kStartTimeout))
            m_daemon.kill();
        m_daemon.waitForFinished(kStartTimeout);
    }
}

} // namespace vt::test
