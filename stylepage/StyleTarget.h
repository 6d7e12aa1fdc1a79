#pragma once

#include "platform/Picture.h"

#include <QString>

#include <cstdint>

class QObject;

namespace vt {

// What the style page needs of a control it is shown for: the stored numbers of its theme file and
// style, and SetSkin, which puts a style on it (three pictures, the Skin_Cords text, the file's
// position in the page's list, the style's index in the grid).
class StyleTarget {
public:
    virtual ~StyleTarget() = default;
    virtual std::int16_t theme_file_no() const = 0;
    virtual std::int16_t theme_no() const = 0;
    virtual void SetSkin(const PicturePtr& stdState1, const PicturePtr& stdState2, const PicturePtr& stdState3,
                         const QString& Cords, std::int16_t File, std::int16_t Selection, bool calledByButton = false)
        = 0;
};

// The style target of a selected control: the control itself when it is one, an adapter kept as a
// child of a ctlButton, or null for any other control.
StyleTarget* styleTargetOf(QObject* control);

} // namespace vt
