#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstdint>

// Whether the locks taken on a folder's files reach every computer that uses the folder. The kernel's file systems
// of a local disk and its SMB and NFS clients carry a lock to whoever else opens the file; a FUSE file system that
// forwards no lock call (sshfs, GNOME's SMB and SFTP shares under /run/user/…/gvfs, bindfs, rclone) keeps it in this
// computer's kernel, for that one mount, and so does an NFS share mounted without its lock service or an SMB share
// mounted with "nobrl". There two computers, or two mounts of one share, never see each other's locks. FUSE over a
// disk of this computer (`fuseblk`: ntfs-3g on a USB disk) is local, and no other computer reaches it.
namespace kytdb::LockReach {

// The file system of `folder`, as the mount table names it ("fuse.sshfs", "nfs, local_lock=all"), where the locks
// taken there stay on this computer; the empty text where they reach other computers, or where the folder cannot be
// looked at. One look at the file system; its mount table is read only for a network or FUSE file system.
QString KeptHereBy(const QString& folder);

// The same from the folder's line of the mount table (/proc/…/mountinfo): the empty text where its file system
// carries locks.
QString KeptHereIn(QByteArrayView mountInfoLine);

// What KeptHereBy named, in a crew office's words: "a folder of another computer mounted over SSH (sshfs)", "a
// Windows (SMB) share mounted with 'nobrl'", "a folder mounted by a FUSE program (such as bindfs)".
QString KindInWords(const QString& keptHereBy);

// Where the file system KeptHereBy named is that of a FUSE program that answers reads from copies of its own (rclone:
// its listing of a folder stands for minutes, and what it lists is read from the copy of the file it keeps), which no
// cache this program drops reaches: what that does to the check of a crew member's files, in a crew office's words.
// The empty text for any other file system.
QString OwnCopiesInWords(const QString& keptHereBy);

// Whether statfs's type number of a file system is FUSE's, over a block device or not.
bool IsFuse(int64_t fileSystemType);

}  // namespace kytdb::LockReach
