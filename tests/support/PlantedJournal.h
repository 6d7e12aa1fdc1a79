#pragma once

#include "platform/RuntimeError.h"
#include "repair/DriveUndo.h"
#include "repair/VolumeRoot.h"
#include "support/InfectedDrive.h"

#include <QByteArray>
#include <QString>

namespace vt::test {

// A journal as someone other than this program may have written it into the folder `drive`: a plan
// line of the steps and folders given, then the state lines.
inline void plantJournal(const QString& drive, const QByteArray& steps, const QByteArray& folders = "[]",
                         const QByteArray& states = {})
{
    infected::put(drive + QStringLiteral("/VANTREL.QUARANTINE/1/journal.json"),
                  R"({"format":"vantrel-repair-journal/2","stamp":"1","folders":)" + folders + R"(,"steps":)" + steps
                      + "}\n" + states);
}

// What an undo of the drive reports: its problems, or the error that stopped it; empty when it
// completed.
inline QString undoFailure(repair::VolumeRoot& root)
{
    try {
        return repair::DriveUndo(root).undo().problems.join(QLatin1Char('\n'));
    } catch (const RuntimeError& error) {
        return error.description();
    }
}

} // namespace vt::test
