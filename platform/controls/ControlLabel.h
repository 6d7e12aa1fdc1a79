#pragma once

class QWidget;

namespace vt {

class Label;

// Ties a control to the label that stands for it on the screen, as a screen reader needs it: the
// control's accessible name is the label's caption, and follows every change of the caption
// (Qt announces each new name); the label tells assistive technology which control it labels, and
// is announced when its own caption changes.
void labelControl(Label& label, QWidget& control);

} // namespace vt
