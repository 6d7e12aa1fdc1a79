#include "app/DriveListBox.h"

#include "platform/drives/DrivePath.h"
#include "platform/services/Services.h"

namespace vt {

DriveListBox::DriveListBox(QWidget* parent)
    : ListBox(parent)
{
    connect(this, &QListWidget::itemSelectionChanged, this, &DriveListBox::selectionChanged);
}

void DriveListBox::selectionChanged()
{
    const auto letter = driveLetterOfRoot(Text());
    m_selectedVolume = letter ? services().drives().entryOf(*letter) : DriveEntry {};
}

void DriveListBox::selectVolume(const DriveEntry& volume)
{
    for (int i = 0; i < ListCount(); ++i) {
        const auto letter = driveLetterOfRoot(List(i));
        if (letter && services().drives().entryOf(*letter).sameVolume(volume)) {
            setListIndex(i);
            return;
        }
    }
    setListIndex(-1);
}

} // namespace vt
