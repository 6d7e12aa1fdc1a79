#pragma once

#include <QAccessibleInterface>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

namespace vt {

// A control of the form that the designer only draws (a frame with its name and type), as a screen
// reader finds it among the design surface's children: named by its name and type, at the place
// the surface draws it. It is no widget; the surface registers it with QAccessible and removes it
// when it shows another form or goes.
class PaintedControlAccessible : public QAccessibleInterface {
public:
    // `place` is in the surface's pixels.
    PaintedControlAccessible(QWidget& surface, const QString& name, const QString& type, const QRect& place);

    bool isValid() const override { return !m_surface.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;

private:
    QPointer<QWidget> m_surface;
    QString m_name;
    QRect m_place;
};

} // namespace vt
