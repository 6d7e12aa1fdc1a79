/*
 * Names the control after the label's caption at once and records it as the control the label
 * labels. On each caption change it refreshes the label's announcements, and renames the control
 * only when the caption differs.
 */
#include "platform/controls/ControlLabel.h"

#include "platform/controls/AccessibleDeclaration.h"
#include "platform/controls/Label.h"

#include <QPointer>

namespace vt {

void labelControl(Label& label, QWidget& control)
{
    control.setAccessibleName(label.Caption());
    AccessibleDeclaration& declared = AccessibleDeclaration::of(label);
    declared.setLabelFor(&control);
    QObject::connect(&label, &Label::Change, &control, [&label, target = QPointer<QWidget>(&control)] {
        AccessibleDeclaration::refresh(&label);
        // Qt announces every name it is given, a repeated one too.
        if (target && target->accessibleName() != label.Caption())
            target->setAccessibleName(label.Caption());
    });
}

} // namespace vt
