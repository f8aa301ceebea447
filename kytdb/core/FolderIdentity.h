#pragma once

#include <QString>

// Whether two paths reach one folder. The same folder may be reached through a link, another spelling of its path or
// a second mount of it (a share mounted under two paths, a bind mount): only the system's identity of the folder,
// its device and inode, tells them apart, never the text of a path, however resolved.
namespace kytdb::FolderIdentity {

// True when both paths are folders and are the same one; false when either cannot be looked at.
bool Same(const QString& one, const QString& other);

}  // namespace kytdb::FolderIdentity
