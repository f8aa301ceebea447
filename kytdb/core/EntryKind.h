#pragma once

#include <QString>
#include <cstdint>

class QFile;
struct stat;

// What stands at a name of the data folder. Any member of a folder's group may put anything under a name the library
// reads, writes or locks: a folder, a FIFO (whose opening would wait for a writer or a reader for ever), a socket, a
// device, a link that leads nowhere. The library opens no such entry: every open of a data file goes through here,
// never waits, and refuses what it opened unless it is a regular file, so that the entry can be named as what it is.
namespace kytdb::EntryKind {

// What the entry at the path is when it is neither a regular file, nor a link to one, nor nothing: "a folder", "a
// named pipe (FIFO)", "a socket", "a device", "a link that leads nowhere", "a link to a folder", ...; empty
// otherwise. A link to a regular file is read through, as the library reads links.
QString OddEntry(const QString& path);

// The same for a name that must hold a regular file of its own (a lock file): any link, whatever it leads to, is
// odd too ("a link").
QString NotOwnFile(const QString& path);

// Opens the path with the system's flags (closed on exec) without waiting on what it finds: the descriptor of a
// regular file, or -1 with errno telling why; what is not a regular file is closed again with ENXIO. A file opened
// only to be read on FUSE is read past the pages the kernel kept of it since an earlier open (sshfs's kernel_cache),
// which another mount's change does not reach.
int OpenRegular(const QString& path, int flags, unsigned mode = 0666);
// The same, with what the open's own look (fstat) found in `info`, so that the caller needs no other look.
int OpenRegular(const QString& path, int flags, struct stat& info, unsigned mode = 0666);
// The same, with the file's birth time where the file system gives one (FileStamp::Look).
int OpenRegular(const QString& path, int flags, struct stat& info, int64_t* bornNs);

// The same, of a name in the folder open as `folder` (AT_FDCWD: the current folder), as platform::WholeFileReader
// opens the files it reads: a reader that holds its folder open names its files relative to it, and a copy of a file
// reads past the share's kept pages as every other read does.
int OpenRegularAt(int folder, const char* name, int flags);

// Opens the QFile (not yet open) on the path for reading as OpenRegular does; false, with errno telling why.
bool OpenForReading(QFile& file, const QString& path, bool unbuffered = false);

}  // namespace kytdb::EntryKind
