#pragma once

#include "platform/controls/ClickGesture.h"
#include "platform/controls/SystemColors.h"
#include "platform/controls/TwipsControl.h"
#include "platform/gdi/Gdi.h"

#include <QFont>
#include <QString>
#include <QWidget>

namespace vt {

// The runtime's label: a caption drawn in its font and fore colour on its back colour (or on what
// lies behind it, with BackStyle 0, transparent), with geometry in twips.
//
// With AutoSize True the label sizes itself to its caption whenever the caption or the font changes:
// its Width is the widest line's advance and its Height the line height times the number of lines,
// measured as TextMetrics.h measures text. An empty
// caption measures 0 wide and one line high. Alignment 0 left, 1 right, 2 centre. A press and
// release of the left button over the label raises Click; every assignment of the caption raises
// Change (after the label has sized itself to it).
class Label : public QWidget, public TwipsControl {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);

    const QString& Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    const QFont& Font() const { return m_font; }
    void setFont(const QFont& font); // hides QWidget::setFont: the label's font is its caption font
    gdi::COLORREF ForeColor() const { return m_foreColour; }
    void setForeColor(gdi::COLORREF colour);
    gdi::COLORREF BackColor() const { return m_backColour; }
    void setBackColor(gdi::COLORREF colour);
    int BackStyle() const { return m_backStyle; }
    void setBackStyle(int style);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    int Alignment() const { return m_alignment; }
    void setAlignment(int alignment);

signals:
    void Click();
    void Change();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resized() override;

private:
    void fitToCaption();

    QString m_caption;
    QFont m_font;
    gdi::COLORREF m_foreColour = kButtonText;
    gdi::COLORREF m_backColour = kButtonFace;
    int m_backStyle = 1;
    bool m_autoSize = false;
    int m_alignment = 0;
    ClickGesture m_click;
};

} // namespace vt
