#pragma once

#include <QImage>

// The main window's background, 501 x 315 pixels (the client area of 7515 x 4725 twips): a navy
// title band with the Vantrel shield and name on the left and the maker's wordmark where the
// invisible link lies, a white working area with a frame round the drive list, and a footer band
// that holds the language flags. Text that changes (the instruction line, the button caption) is
// drawn by the controls, not here.
namespace vt::tools {

QImage mainWindowBackground();

} // namespace vt::tools
