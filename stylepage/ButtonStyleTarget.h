#pragma once

#include "stylepage/StyleTarget.h"

#include <QObject>

namespace vt {

class ctlButton;

// A ctlButton seen as a style target. The adapter is a child of its button, so it lives exactly as
// long as the button; styleTargetOf makes it on first use and finds it afterwards.
class ButtonStyleTarget final : public QObject, public StyleTarget {
    Q_OBJECT
public:
    explicit ButtonStyleTarget(ctlButton& button);

    std::int16_t theme_file_no() const override;
    std::int16_t theme_no() const override;
    void SetSkin(const PicturePtr& stdState1, const PicturePtr& stdState2, const PicturePtr& stdState3,
                 const QString& Cords, std::int16_t File, std::int16_t Selection, bool calledByButton) override;

    static ButtonStyleTarget& of(ctlButton& button);

private:
    ctlButton& m_button;
};

} // namespace vt
