/*
 * Reports each real key release of the line edit as KeyUp in the runtime's key codes.
 */
#include "platform/controls/TextBox.h"

#include "platform/controls/UserControl.h"

#include <QKeyEvent>

namespace vt {

TextBox::TextBox(QWidget* parent)
    : QLineEdit(parent)
    , TwipsControl(this)
{
}

void TextBox::keyReleaseEvent(QKeyEvent* event)
{
    QLineEdit::keyReleaseEvent(event);
    // A held key sends auto-repeat releases; skipping them gives one KeyUp.
    if (event->isAutoRepeat())
        return;
    emit KeyUp(windowsKeyCode(event->key()), shiftMask(event->modifiers()));
}

} // namespace vt
