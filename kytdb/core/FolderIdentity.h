#pragma once

#include <QString>

// Whether two paths reach one folder. The same folder may be reached through a link, another spelling of its path or
// a second mount of it (a bind mount, a share mounted under two paths, a FUSE mirror). The text of a path, however
// resolved, tells nothing; the system's identity of the folder (device and inode) tells "the same" where both agree,
// and "another" where both paths are on one device. Across devices, where a mirror or a second mount of a share shows
// the folder under a device (and maybe inodes) of its own, a file made for the question with a name no file ever had
// is made in one folder and looked for through the other. Where neither folder takes a new file (a viewer through a
// read-only mirror), nothing can be written through either, and the folder's inode and change and modification
// times, which a mirror passes on, decide.
namespace kytdb::FolderIdentity {

// True when both paths are folders and are the same one; false when either cannot be looked at.
bool Same(const QString& one, const QString& other);

// Whether a file name is that of the question's file: a program killed in the moment between making and removing it
// leaves it behind, and only such a name is ever taken for one.
bool IsProbeName(const QString& fileName);
// Whether a raw entry name begins as the question's file's does: the cheap first look before IsProbeName.
bool HasProbeMark(const char* fileName);

}  // namespace kytdb::FolderIdentity
