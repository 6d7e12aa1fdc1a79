/*
 * Presents a ctlButton as a StyleTarget by forwarding the three calls to the button. The adapter
 * is a QObject child of its button, so Qt deletes it along with the button, and `of` reuses an
 * existing direct child before making a new one.
 */
#include "stylepage/ButtonStyleTarget.h"

#include "button/ctlButton.h"

namespace vt {

ButtonStyleTarget::ButtonStyleTarget(ctlButton& button)
    : QObject(&button)
    , m_button(button)
{
}

std::int16_t ButtonStyleTarget::theme_file_no() const
{
    return m_button.theme_file_no();
}

std::int16_t ButtonStyleTarget::theme_no() const
{
    return m_button.theme_no();
}

void ButtonStyleTarget::SetSkin(const PicturePtr& stdState1, const PicturePtr& stdState2, const PicturePtr& stdState3,
                                const QString& Cords, std::int16_t File, std::int16_t Selection, bool calledByButton)
{
    m_button.SetSkin(stdState1, stdState2, stdState3, Cords, File, Selection, calledByButton);
}

ButtonStyleTarget& ButtonStyleTarget::of(ctlButton& button)
{
    // Only direct children are searched, so the adapter of a button nested inside this one is
    // never returned.
    if (auto* existing = button.findChild<ButtonStyleTarget*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new ButtonStyleTarget(button); // owned by the button
}

} // namespace vt
