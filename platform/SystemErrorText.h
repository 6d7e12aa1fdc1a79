#pragma once

#include <QString>

namespace vt {

// The reason a system call gives (an errno value) in one language, whatever the process's locale:
// - English: the C library's own text of the "C" locale;
// - Spanish: our own words for the errors a drive and its files give; for any other number the C
//   library's Spanish translation where the machine has a Spanish locale, else "error del sistema"
//   with the number.
QString systemErrorText(int error, bool english);

} // namespace vt
