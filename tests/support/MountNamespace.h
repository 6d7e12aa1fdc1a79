#pragma once

#include <QString>

// Every test program runs in a mount namespace of its own when the system lets it (root with the
// right to mount): mounts a test makes are seen by no other program, and mounts the machine makes
// while the tests run do not reach the tests. Test programs enter it first thing in main(), before
// any thread starts.
namespace vt::test {

// Enters a new mount namespace whose mounts are all private; returns whether it did.
bool enterPrivateMountNamespace();

// Whether this program runs in such a namespace, so that a test may mount and unmount freely.
bool inPrivateMountNamespace();

// Mounts for tests in that namespace; each returns whether the kernel did it.
bool mountTmpfs(const QString& at);
bool bindMount(const QString& from, const QString& to, bool readOnly = false);
bool unmount(const QString& at);

// Points XDG_RUNTIME_DIR at a new folder of this program's own, so that the letters the drive table
// keeps for the user's real session are neither read nor changed by tests. Returns the folder.
QString useOwnRuntimeFolder();

} // namespace vt::test
