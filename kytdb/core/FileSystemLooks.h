#pragma once

#include <QString>

// What a file system's looks at its files can tell of their changes. The kernel's own file systems, and its SMB and
// NFS clients, move a file's change time at every change (a write, its mode, a rename over it, times put back) and
// keep a file's number for good, so that a stamp that matches in every part (FileStamp::Proves) shows the file
// unchanged. A FUSE file system gives what its program makes up: sshfs gives the time of last write as the change
// time (SFTP carries none), keeps whole seconds, numbers files per path and shows a file as it was for a while after
// another mount replaced it; bindfs with its ctime-from-mtime option gives the same change time. There a stamp that
// matches proves nothing of the bytes, and only they can tell that another mount changed a file: FileStamp learns
// each device's file system once and answers so itself (FileStamp::Proves, MayProve).
namespace kytdb::FileSystemLooks {

// Whether the file system holding the path (a file or a folder) is FUSE's, over a block device or not: one statfs.
// False where it cannot be looked at.
bool IsFuse(const QString& path);

// Whether every change of a file of the file system holding the path shows in its stamp: not on FUSE.
inline bool ShowEveryChange(const QString& path) {
    return !IsFuse(path);
}

}  // namespace kytdb::FileSystemLooks
