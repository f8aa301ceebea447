#pragma once

#include <sys/stat.h>

#include <QString>

// A data folder may be shared by the members of a group (a folder the group may write, most often with the set-group
// bit): then everything the library makes there must be theirs as much as its maker's, or the others could not take
// over a lock its maker left, read a change's journal or finish the change. So a file or folder made in a folder
// whose group may write it gets that folder's group and, for the group, what its owner may do (read and write, and
// search for a folder), whatever the user's umask: as a repository that git shares with a group. Elsewhere what is
// made keeps what the umask gives.
namespace kytdb::SharedFolderMode {

// Gives a file or folder that this program has just made in `folder`, open as `fd`, the folder's group and the
// group's access, where the folder is shared (its group may write it: looked at once per folder and kept, so that a
// write that makes a file costs no look at its folder). Nothing elsewhere, nothing to an entry that is not this
// user's, and nothing where this user may not give it the folder's group (the group it has may be everyone's).
void Apply(int fd, const QString& folder);
// The same with the entry's look that the caller has already made.
void Apply(int fd, const struct stat& made, const QString& folder);

// The same for an entry known by its path, which is opened without following a link (a link is left as it is).
// A plain file with a second name is left alone: it is no longer only the file this program made.
void ApplyTo(const QString& path);

// Makes a folder (not its parents) with the access a new folder of its parent gets; false with errno telling why.
bool MakeFolder(const QString& path);

}  // namespace kytdb::SharedFolderMode
