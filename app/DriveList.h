#pragma once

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
};

} // namespace vt
