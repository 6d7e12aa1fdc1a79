#pragma once

#include "repair/VolumeRoot.h"

#include <QString>

#include <optional>

namespace vt::repair {

// The root folder's times, kept off the drive for the one moment the drive holds no record of
// them: between making or removing the quarantine folder, which changes the root, and setting the
// root's times back. Before that moment the journal holds them, after it they are the drive's own.
// A run cut off right there leaves the note in this user's runtime folder, and the next undo sets
// the root's times from it. The note only helps: where it cannot be written, nothing else changes.
class RootTimesNote {
public:
    RootTimesNote(VolumeRoot& root, const VolumeRoot::Times& times);
    ~RootTimesNote(); // the root's times are set back by then: the note goes
    RootTimesNote(const RootTimesNote&) = delete;
    RootTimesNote& operator=(const RootTimesNote&) = delete;

    // The times a cut-off run left for this root; the note is removed.
    static std::optional<VolumeRoot::Times> takeLeft(VolumeRoot& root);

private:
    QString m_path;
};

} // namespace vt::repair
