#include "SourceTree.h"

namespace vt::test {

QDir sourceTree()
{
    return QDir(QStringLiteral(VANTREL_SOURCE_DIR));
}

} // namespace vt::test
