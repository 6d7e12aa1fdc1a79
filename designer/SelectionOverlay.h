#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace vt {

// A transparent layer over the design surface that marks the selected controls: a frame around each
// and small square grips at its corners, the first selected control's grips filled. It lets every
// mouse event through to what lies beneath.
class SelectionOverlay : public QWidget {
    Q_OBJECT
public:
    explicit SelectionOverlay(QWidget* surface);

    void setMarked(const QList<QWidget*>& controls);
    QList<QWidget*> marked() const;

    // The grips of a control with this geometry, in the order top-left, top-right, bottom-left,
    // bottom-right (the corner numbers 0 to 3), and the grip a point hits: -1 for none. A grip is
    // hit a little beyond its drawn square, so that it is easy to take with the mouse.
    static QRect gripRect(const QRect& control, int corner);
    static int gripAt(const QRect& control, const QPoint& point);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPointer<QWidget>> m_marked;
};

} // namespace vt
