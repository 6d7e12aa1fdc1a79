/*
 * Resolves a selected control to its style target: the control itself, a button adapter made on
 * demand, or null.
 */
#include "stylepage/StyleTarget.h"

#include "button/ctlButton.h"
#include "stylepage/ButtonStyleTarget.h"

namespace vt {

StyleTarget* styleTargetOf(QObject* control)
{
    if (auto* target = dynamic_cast<StyleTarget*>(control))
        return target;
    if (auto* button = qobject_cast<ctlButton*>(control))
        return &ButtonStyleTarget::of(*button);
    return nullptr;
}

} // namespace vt
