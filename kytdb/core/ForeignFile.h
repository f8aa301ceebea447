#pragma once

#include <QString>

// Files read from another folder (a crew member's files opened from elsewhere, a restore's source): a user or
// another program may have put anything there under a crew file's name. Only a regular file of a size a data file
// can have is read; a link, a FIFO (whose opening would wait for a writer for ever), a device or a socket is refused
// by name, looked at without following a link and opened without waiting, and a file too large is refused by its
// size before a byte of it is read. Each problem is the end of a sentence that names the file.
namespace kytdb::ForeignFile {

// The largest file of a data folder read from elsewhere, and the largest entry of a data package: far above what a
// crew member's days of a working life take.
constexpr qint64 kMaxBytes = 64LL * 1024 * 1024;

// Why the file may not be read; empty when it may, and when nothing is at the path. The reading itself goes through
// a reader that never follows a link (the record layer's readers, or WholeFileReader for a copy).
QString Problem(const QString& path, qint64 maxBytes = kMaxBytes);
// The same from one look at the path alone, which follows no link, for a judgement made before the file is read
// (the reading opens it through Problem's checks or a reader of its own); `size` gets the file's length, or -1 when
// nothing is at the path.
QString LookProblem(const QString& path, qint64* size, qint64 maxBytes = kMaxBytes);

}  // namespace kytdb::ForeignFile
