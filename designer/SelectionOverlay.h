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

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPointer<QWidget>> m_marked;
};

} // namespace vt
