#pragma once

#include <QString>

// The automatic backup folder as the global options keep it. A folder inside the data folder is kept relative to it,
// so that a copy of the data folder backs up into a folder of its own and not into the original's; any other
// folder is kept as its full path.
namespace kyt::AutomaticBackupFolder {

// What to store for the folder chosen: relative to the data folder when it lies inside it ("." for the data folder
// itself, since an empty setting asks for the default), else its full path.
QString ToStored(const QString& dataFolder, const QString& folder);
// The full path of a stored folder: a relative one lies in the data folder; a full path, as earlier versions stored
// every folder, is taken as it is.
QString Resolve(const QString& dataFolder, const QString& stored);
// Whether the path is the folder or lies beneath it, by the text of both paths (made absolute and clean by the
// caller, and not empty); the system's view of them is the caller's to ask.
bool IsBelow(const QString& folder, const QString& path);
// Makes the folder and the folders above it that are missing. False when one cannot be made, with that folder's full
// path and the system's reason.
bool Make(const QString& folder, QString* failedFolder, QString* reason);

}  // namespace kyt::AutomaticBackupFolder
