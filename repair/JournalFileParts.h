#pragma once

#include "platform/UniqueFd.h"

#include <QByteArray>
#include <QString>

// The system's side of the journal: making, writing, syncing and locking files relative to an open
// folder of the drive (a descriptor from VolumeRoot::folder), never following a link. Failures
// raise a RuntimeError naming `shown`.
namespace vt::repair::native {

// Every byte, or an error.
void writeAll(int fd, const QByteArray& bytes, const QString& failure, const QString& shown);
// Syncs a file's data (and with `dataOnly` false its size and times too); a file system that has
// no sync for it counts as synced.
void syncFile(int fd, bool dataOnly, const QString& failure, const QString& shown);
// Syncs a folder's entries, where the system syncs folders.
void syncFolder(int folder, const QString& failure, const QString& shown);
// A new file made exclusively for writing, after removing a stale one of that name.
UniqueFd createAfresh(int folder, const QByteArray& name, const QString& failure, const QString& shown);
// Renames within one folder, never over an existing entry.
void renameNew(int folder, const QByteArray& from, const QByteArray& to, const QString& failure,
               const QString& shown);
// Removes a file, quietly: a failure leaves it.
void removeQuietly(int folder, const QByteArray& name);
// The journal opened to append to; refuses anything that is not a regular file with one name.
UniqueFd openToAppend(int folder, const QByteArray& name, const QString& shown);
// An exclusive lock on the open root folder, as a descriptor of its own that holds it; raises
// "being repaired or undone already" when another holds it.
UniqueFd lockFolder(int root, const QString& shown);

} // namespace vt::repair::native
