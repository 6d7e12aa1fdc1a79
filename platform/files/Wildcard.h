#pragma once

#include <QString>

namespace vt {

// Whether a name matches a pattern of the directory query: '*' stands for any run of characters,
// '?' for exactly one, "*.*" for every name; letters compare without regard to case.
bool matchesWildcard(const QString& name, const QString& pattern);

bool hasWildcard(const QString& pattern);

} // namespace vt
