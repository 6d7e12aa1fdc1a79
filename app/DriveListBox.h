#pragma once

#include "app/DriveList.h"
#include "platform/controls/ListBox.h"

namespace vt {

// The main window's list box List1, seen by the unlock logic as its drive list.
class DriveListBox final : public ListBox, public DriveList {
    Q_OBJECT
public:
    explicit DriveListBox(QWidget* parent = nullptr)
        : ListBox(parent)
    {
    }

    // Keeps the entries and the scroll bar this many pixels above the list's inner bottom edge,
    // where a frame around the list hides it.
    void keepShownRowsAbove(int pixels);

    void setTextColour(std::uint32_t colour) override { setForeColor(colour); }
    void clear() override { Clear(); }
    void append(const QString& entry) override { AddItem(entry); }
    QString selectedText() const override { return Text(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_hiddenBelow = 0;
};

} // namespace vt
