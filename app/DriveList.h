#pragma once

#include "platform/drives/DriveTable.h"

#include <QString>

#include <cstdint>

namespace vt {

// The list box that shows the drive roots, as the unlock logic uses it. The main window's list
// box implements it; tests and the command line use their own.
class DriveList {
public:
    virtual ~DriveList() = default;
    // Draws the entries in a colour 0x00BBGGRR.
    virtual void setTextColour(std::uint32_t colour) = 0;
    virtual void clear() = 0;
    // Adds the text as the last entry; the list is not sorted.
    virtual void append(const QString& entry) = 0;
    // The text of the selected entry, or empty text when none is selected.
    virtual QString selectedText() const = 0;
    // The volume the selected entry stood for when it was selected (its folder and device), so
    // that a press can tell whether its letter still names that volume; an entry with empty folder
    // when the list holds no volumes (a command line names its root itself).
    virtual DriveEntry selectedVolume() const { return {}; }
};

} // namespace vt
