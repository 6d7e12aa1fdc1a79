// How the main window reads to a screen reader and works from the keyboard alone: the flags are
// buttons named after their language, the maker's area is a link, the drive list is named by the
// instruction line above it, and Tab visits everything that can be used in reading order.
#include "app/frmindex.h"

#include "app/DriveListBox.h"
#include "app/WebAddresses.h"
#include "button/ctlButton.h"
#include "platform/controls/AccessibleDeclaration.h"
#include "platform/controls/ControlLabel.h"
#include "platform/controls/ImageControl.h"
#include "platform/controls/Label.h"
#include "platform/controls/PressableControl.h"

namespace vt {

void frmindex::describeForScreenReaders()
{
    // Each language is named in itself, whichever language the window shows. A press is the
    // control's own Click, as the mouse raises it.
    makePressable(*m_es, QAccessible::Button, kSpanishName, [this] { emit m_es->Click(); });
    makePressable(*m_en, QAccessible::Button, kEnglishName, [this] { emit m_en->Click(); });
    makePressable(*m_lbllink, QAccessible::Link, kMakerName, [this] { emit m_lbllink->Click(); });
    AccessibleDeclaration::of(*m_lbllink).setDescription(kMakerAddress);
    labelControl(*m_lbl_info, *m_List1);

    // Reading order: the maker's link at the top, the list, the button, then the flags from left to
    // right. The focus starts on the button, as it always has: a list with the focus marks its
    // current entry, and the window's look at start stays as it is.
    setTabOrder(m_lbllink, m_List1);
    setTabOrder(m_List1, m_cmd_desbloquear);
    setTabOrder(m_cmd_desbloquear, m_es);
    setTabOrder(m_es, m_en);
    m_cmd_desbloquear->setFocus();
}

} // namespace vt
