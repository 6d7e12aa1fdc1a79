#pragma once

#include <QString>

namespace vt {

struct UnlockOutcome;

// The texts the unlock action shows. They are Spanish and stay Spanish when the window has been
// switched to English, which changes only the instruction line and the button caption.

// The result message after an unlock: five lines joined by CR LF.
QString unlockResultMessage();

// Asks the user to select a drive before pressing the button.
QString selectDriveMessage();

// Names the drive and the failed step with its reason, then what was removed before it; the
// platform's own description follows as a detail line.
QString unlockFailureMessage(const UnlockOutcome& outcome);

// The selected letter no longer names the volume that was selected: names both, says that nothing
// was changed and asks for the drive to be selected again.
QString otherVolumeMessage(const UnlockOutcome& outcome);

// What a successful press has to say beyond the result message: several names removed, a hard
// link unlinked without touching the file, attributes that could not be read. One line per entry.
QString unlockFactsMessage(const UnlockOutcome& outcome);

// The browser could not be started for an address; the message names the site at that address
// (the maker or the antivirus), or gives the address alone for another one.
QString browserFailureMessage(const QString& address, const QString& detail);

} // namespace vt
