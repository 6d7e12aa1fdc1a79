#pragma once

#include "tools/FuzzSeeds.h"

#include <vector>

// Form files for the fuzz harnesses of the form reader and the design host: seeds that walk the
// reader's paths (every property type, a button with its faces, a control the designer only
// shows), and the reproducers of faults once found (a button whose margins overflow while it is
// resized, controls of hostile sizes), which the normal suite replays.
namespace vt::tools {

std::vector<Seed> formSeeds();
std::vector<Seed> formReproducers();

} // namespace vt::tools
