// One main for every test program: a QApplication on the offscreen platform, so widget tests need
// no display and pumped events have a loop to come from; no signature database but the tests' own; a mount namespace of
// the program's own where the system allows one (see MountNamespace.h), entered before any thread starts.
#include "support/MountNamespace.h"

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    vt::test::enterPrivateMountNamespace();
    const QString runtime = vt::test::useOwnRuntimeFolder();
    qputenv("QT_QPA_PLATFORM", "offscreen");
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
