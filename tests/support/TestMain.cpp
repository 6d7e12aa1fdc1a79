// One main for every test program: a QApplication on a platform that draws into memory (offscreen on
// Linux, minimal with the system's fonts on Windows, whose Qt has no offscreen one), so widget tests
// need no display and
// pumped events have a loop to come from; no signature database but the tests' own; on Linux a
// mount namespace of the program's own where the system allows one (see MountNamespace.h), entered
// before any thread starts.
#if !defined(_WIN32)
#include "support/MountNamespace.h"
#endif

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
#if defined(_WIN32)
    const QString runtime;
    qputenv("QT_QPA_PLATFORM", "minimal:enable_fonts");
#else
    vt::test::enterPrivateMountNamespace();
    const QString runtime = vt::test::useOwnRuntimeFolder();
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    // No test loads the machine's own signature database: a test that scans writes its own.
    qputenv("VANTREL_CLAMAV_DB", "/nonexistent/vantrel-test-signatures");
    ::testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    if (!runtime.isEmpty())
        QDir(runtime).removeRecursively();
    return result;
}
