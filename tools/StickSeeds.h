#pragma once

#include "tools/FuzzSeeds.h"

#include <vector>

// Seed inputs for the harnesses that read what a stick holds, modelled on what real sticks carry:
// the autorun.inf files of worm families (obfuscated with junk lines and mixed-case sections, with
// open=, shellexecute= and shell verbs), of installers (architecture sections, UTF-16 with a byte
// order mark) and of vendors (label and icon only); and shortcuts as the shortcut virus plants them
// (cmd.exe, wscript.exe and rundll32.exe handed a file of the drive) beside ordinary ones.
namespace vt::tools {

std::vector<Seed> autorunSeeds();
std::vector<Seed> shortcutSeeds();

} // namespace vt::tools
