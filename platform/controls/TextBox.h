#pragma once

#include "platform/controls/TwipsControl.h"

#include <QLineEdit>
#include <QString>

#include <cstdint>

namespace vt {

// The runtime's single-line text box, with geometry in twips. Text is what the box holds; assigning
// it raises no key event. Releasing any key while the box has the focus raises KeyUp with the
// Windows key code of the key and the shift state (1 Shift, 2 Ctrl, 4 Alt), after the box has taken
// the key, so a handler sees the text as it now reads.
class TextBox : public QLineEdit, public TwipsControl {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    QString Text() const { return text(); }
    void setText(const QString& text) { QLineEdit::setText(text); }

signals:
    void KeyUp(std::int16_t keyCode, int shift);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
};

} // namespace vt
