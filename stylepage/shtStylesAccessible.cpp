// How the style page reads to a screen reader: the folder box and the file list carry the labels
// above them, and every style of the grid is one button, "Style 1", "Style 2", ..., whose Press puts
// the style on the selected buttons as a left press on its preview does.
#include "stylepage/shtStyles.h"

#include "platform/controls/AccessibleDeclaration.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/ControlLabel.h"
#include "platform/controls/FileListBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"

#include <QAccessibleActionInterface>
#include <QPointer>

namespace vt {

void shtStyles::describeForScreenReaders()
{
    labelControl(*m_Label2, *m_Text1);
    labelControl(*m_Label1, *m_File1);
}

void shtStyles::describePreview(int k)
{
    PictureBox& normal = (*m_State1)(k);
    AccessibleDeclaration& declared = AccessibleDeclaration::of(normal);
    declared.setRole(QAccessible::Button);
    declared.setName(QStringLiteral("Style %1").arg(k + 1));
    // A left press and release at the middle of the preview, through the box's own mouse events,
    // so the press is handled exactly as the mouse's (and the normal face is shown again after).
    declared.addAction(
        {QAccessibleActionInterface::pressAction(), QString(), {}, [box = QPointer<PictureBox>(&normal)] {
             if (!box)
                 return;
             const double x = box->Width() / 2.0;
             const double y = box->Height() / 2.0;
             emit box->MouseDown(1, 0, x, y);
             if (box)
                 emit box->MouseUp(1, 0, x, y);
         }});
    // The hover and pressed previews lie under the normal one and are the same style: a screen
    // reader skips them.
    for (ControlArray* faces : {m_State2, m_State3}) {
        AccessibleDeclaration& face = AccessibleDeclaration::of((*faces)(k));
        face.setRole(QAccessible::Graphic);
        face.setStates([](QAccessible::State& state) { state.invisible = true; });
    }
}

} // namespace vt
