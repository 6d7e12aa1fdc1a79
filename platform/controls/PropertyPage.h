#pragma once

#include "platform/controls/SystemColors.h"
#include "platform/controls/TwipsControl.h"
#include "platform/gdi/Gdi.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace vt {

// The runtime's property page: a panel that a designer shows for the controls selected in it, with
// geometry in twips, a caption (which the host shows as the page's title), a back colour that fills
// the page, and SelectedControls, the controls it is shown for (item 0 first).
//
// The host hands the selection over with setSelectedControls and raises SelectionChanged itself
// when it changes the selection while the page is shown. A control that goes away while selected
// is dropped from the collection.
class PropertyPage : public QWidget, public TwipsControl {
    Q_OBJECT
public:
    explicit PropertyPage(QWidget* parent = nullptr);

    const QString& Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    gdi::COLORREF BackColor() const { return m_backColour; }
    void setBackColor(gdi::COLORREF colour);

    // The selected controls that still exist, in the host's order.
    QList<QObject*> SelectedControls() const;
    void setSelectedControls(const QList<QObject*>& controls);

signals:
    void captionChanged(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    gdi::COLORREF m_backColour = kButtonFace;
    QList<QPointer<QObject>> m_selected;
};

} // namespace vt
