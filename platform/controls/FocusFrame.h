#pragma once

#include <QPointer>
#include <QWidget>

namespace vt {

// The focus mark of a control that does not draw one itself (an image, a label used as a link): a
// rectangle two pixels outside the control, one pixel wide, its pixels black and white by turns
// so that it shows on any background. It is a sibling above the control that the mouse passes
// through, shown while the control has the focus and following its place and size.
class FocusFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 2; // pixels between the control and the mark

    // Made for `control`, which must have a parent; owned by that parent.
    explicit FocusFrame(QWidget& control);

    QWidget* control() const { return m_control; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    QPointer<QWidget> m_control;
};

} // namespace vt
