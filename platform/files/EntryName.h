#pragma once

#include <QString>

namespace vt {

// Checks that a folder's operation names one entry: a single component, not "." or "..", no
// separator and no NUL. Raises RuntimeError(InvalidArgument) naming `shownPath` otherwise.
void checkEntryName(const QString& name, const QString& shownPath);

// How messages name an entry of a folder: the folder's path as given and the name, joined by '\'
// for a drive path and by '/' for a native one.
QString entryShownPath(const QString& folder, const QString& name);

} // namespace vt
