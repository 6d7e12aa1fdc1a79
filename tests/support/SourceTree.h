#pragma once

#include <QDir>

namespace vt::test {

// The project's source folder, as the build configured it. Tests that read committed files (sample
// themes, fuzz seeds) find them here rather than through __FILE__, which a compiler cache or a
// relative build may have shortened to a path that means nothing from the test's working folder.
QDir sourceTree();

} // namespace vt::test
