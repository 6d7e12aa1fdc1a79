#pragma once

#include "platform/files/FileSystem.h"

#include <memory>

namespace vt {

// The system's side of the native file system (linux/, windows/).

// The folder a path names, opened: a drive path through `folderOf`, never following a link below
// the drive's root; any other path as the system opens it. Nothing when the path names no folder;
// a drive that cannot be used and a folder that cannot be opened raise a RuntimeError.
std::unique_ptr<Folder> openNativeFolder(const DriveFolderLookup& folderOf, const QString& path);

// The native path a path stands for (drive letters resolved), or empty text if none.
QString nativePathOf(const DriveFolderLookup& folderOf, const QString& path);

} // namespace vt
