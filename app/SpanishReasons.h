#pragma once

#include <QString>

namespace vt {

// The reason inspection gives for a finding (one English line made of a few fixed phrases and the
// names of items of the drive), said in Spanish. The drive's own names are kept as they are; a
// phrase that is not known comes back unchanged.
QString spanishReason(const QString& reason);

} // namespace vt
