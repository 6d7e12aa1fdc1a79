#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>

#include <vector>

namespace vt::test {

// The project's source folder, as the build configured it. Tests that read committed files (sample
// themes, fuzz seeds) find them here rather than through __FILE__, which a compiler cache or a
// relative build may have shortened to a path that means nothing from the test's working folder.
QDir sourceTree();

// Every file of the named folders under fuzz/, in name order (a missing folder holds none): the seed
// corpora and kept reproducers that the suite replays.
std::vector<QString> fuzzInputs(const QStringList& folders);

// The bytes of a file, or none when it cannot be read.
QByteArray fileContents(const QString& path);

} // namespace vt::test
