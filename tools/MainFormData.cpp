/*
 * Builds the main window's form. It configures a real ctlButton, lets the button write its own
 * properties, and copies them with lower-cased keys into the form's single ControlRecord.
 */
#include "tools/MainFormData.h"

#include "button/ctlButton.h"
#include "platform/controls/DefaultFont.h"
#include "platform/controls/SystemColors.h"

namespace vt::tools {

FormData mainFormData(const std::array<PicturePtr, 3>& faces)
{
    const QString name = QStringLiteral("cmd_desbloquear");
    ctlButton button;
    button.setDisplayName(name);
    // 2295 x 495 twips is 153 x 33 pixels at 15 twips a pixel, the size the faces were composed
    // at.
    button.Move(2640, 3360, 2295, 495);
    QFont font = defaultFont();
    font.setWeight(QFont::Normal);
    button.setFont(font);
    button.setForeColor(kButtonText);
    button.setBackColor(0x00FFFFFFu);
    button.setCaption(QStringLiteral("Desbloquear"));
    button.setEnabled(true);
    button.setToolbarMode(false);
    // The faces are already composed at the button's size: they are stored as they are.
    button.SetSkin(faces[0], faces[1], faces[2], QStringLiteral("2295,495,60,60,60,60,60,60"), 19, 20, true);

    PropertyBag written;
    button.WriteProperties(written);
    ControlRecord record;
    record.name = name;
    record.type = QStringLiteral("ctlButton");
    record.left = button.Left();
    record.top = button.Top();
    record.width = button.Width();
    record.height = button.Height();
    // Only the keys change, to lower case; each value is passed on as written.
    for (const PropertyBag::Entry& entry : written.entries())
        record.properties.WriteProperty(entry.key.toLower(), entry.value);
    FormData form;
    form.controls.push_back(record);
    return form;
}

} // namespace vt::tools
