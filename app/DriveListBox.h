#pragma once

#include "app/DriveList.h"
#include "platform/controls/ListBox.h"

namespace vt {

// The main window's list box List1, seen by the unlock logic as its drive list. It holds the volume
// of the selected entry from the moment it is selected: the drive table's entry for its letter, as
// the list showed it.
class DriveListBox final : public ListBox, public DriveList {
    Q_OBJECT
public:
    explicit DriveListBox(QWidget* parent = nullptr);

    // Keeps the entries and the scroll bar this many pixels above the list's inner bottom edge,
    // where a frame around the list hides it.
    void keepShownRowsAbove(int pixels);

    void setTextColour(std::uint32_t colour) override { setForeColor(colour); }
    void clear() override { Clear(); }
    void append(const QString& entry) override { AddItem(entry); }
    QString selectedText() const override { return Text(); }
    DriveEntry selectedVolume() const override { return m_selectedVolume; }

    // Selects the entry whose letter names `volume` now, or nothing when no letter does.
    void selectVolume(const DriveEntry& volume);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectionChanged();

    DriveEntry m_selectedVolume;
    int m_hiddenBelow = 0;
};

} // namespace vt
