#pragma once

#include <QFont>

namespace vt {

// The font a label, a button and the style page's captions start with: Tahoma, 8.25 points.
QFont defaultFont();

} // namespace vt
