#pragma once

#include <QByteArray>
#include <QString>

// Points drive letters at folders for one test through VANTREL_DRIVES ("E=/folder:2;F=/other:4"),
// which the native drive table reads on every query, and puts the previous value back afterwards.
namespace vt::test {

class ScopedDrives {
public:
    explicit ScopedDrives(const QString& drivesText)
        : m_wasSet(qEnvironmentVariableIsSet("VANTREL_DRIVES"))
        , m_old(qgetenv("VANTREL_DRIVES"))
    {
        qputenv("VANTREL_DRIVES", drivesText.toUtf8());
    }
    ~ScopedDrives()
    {
        if (m_wasSet)
            qputenv("VANTREL_DRIVES", m_old);
        else
            qunsetenv("VANTREL_DRIVES");
    }
    ScopedDrives(const ScopedDrives&) = delete;
    ScopedDrives& operator=(const ScopedDrives&) = delete;

private:
    bool m_wasSet;
    QByteArray m_old;
};

} // namespace vt::test
