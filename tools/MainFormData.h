#pragma once

#include "platform/Picture.h"
#include "platform/controls/FormFile.h"

#include <array>

// The main window's form file: the stored settings of its unlock button cmd_desbloquear, written by
// the button's own WriteProperties. Keys are stored in lower case, as the host keeps them; the
// button reads them without regard to case.
namespace vt::tools {

// Needs a QApplication. `faces` are the normal, hover and pressed pictures at the button's size.
FormData mainFormData(const std::array<PicturePtr, 3>& faces);

} // namespace vt::tools
