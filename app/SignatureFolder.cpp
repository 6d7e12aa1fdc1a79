/*
 * Picks the signature database folder from the command's option, then the environment variable,
 * then the scanner's system folder, and takes that option out of a command's arguments. The
 * window's one shared scanner is built from that choice.
 */
#include "app/SignatureFolder.h"

#include "repair/SignatureScanner.h"

namespace vt {

QString signatureFolder(const QString& given)
{
    if (!given.isEmpty())
        return given;
    // An empty variable counts as unset, so the system folder is used.
    const QString named = qEnvironmentVariable(kSignatureFolderVariable);
    return named.isEmpty() ? repair::SignatureScanner::systemDatabaseFolder() : named;
}

bool takeSignatureFolderOption(QStringList& arguments, QString& folder)
{
    static const QString kOption = QStringLiteral("--clamav-db");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == kOption) {
            // A bare option at the end, or one followed by an empty argument, fails and leaves the
            // arguments as they were.
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty())
                return false;
            folder = arguments[i + 1];
            arguments.remove(i, 2);
            return true;
        }
        if (arguments[i].startsWith(kOption + QLatin1Char('='))) {
            folder = arguments[i].mid(kOption.size() + 1);
            arguments.remove(i);
            return !folder.isEmpty();
        }
    }
    // Only the first occurrence is taken; with no option at all this succeeds and `folder` keeps
    // its value.
    return true;
}

const repair::SignatureScanner& windowScanner()
{
    static const repair::SignatureScanner scanner(signatureFolder());
    return scanner;
}

} // namespace vt
