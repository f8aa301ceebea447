#pragma once

#include <QString>

namespace kytdb {

// Which file stands at a path, as the journal of a change notes it before the change moves or removes it: a text
// that any program finishing the change knows the file by again, through whichever mount of the folder and on
// whichever computer, and that no other file under the name passes for. A device number is given by each mount (a
// share mounted again, or by another computer, has one of its own), so it is never part of it; a file system that
// numbers files itself per mount (FUSE: sshfs, gvfs's shares, bindfs, rclone) gives no lasting number either, and its
// files are known by length, time of last write and the digest of their bytes. Elsewhere the number and the birth
// time tell a file, with the digest only where no birth time is given (a number handed out again to a new file would
// pass for the noted one): a journal of an ordinary disk reads no file's bytes.
class FileIdentity {
public:
    // The text of the file at the path; empty where nothing is there, or where its bytes are needed and cannot be
    // read. With `earlier`, also the text earlier versions of this program note and compare (with the device number),
    // which a journal keeps beside it so that such a version, on the mount that made the change, finishes it as it did.
    static QString Of(const QString& path, QString* earlier = nullptr);
    // Whether the file at the path is the one `noted` (a text Of gave, or an earlier version's, whose device number is
    // left aside), of the length and time of last write noted. Where the text has the file's digest, the times are
    // compared at the coarser tick of the two (a mount may show the disk's time cut to whole seconds) and the bytes
    // decide; without one, the times are compared exactly.
    static bool Is(const QString& path, const QString& noted);
    // Whether a file in `folder` can be told to be the one `noted` or not: a text that knows the file by its number
    // and birth time alone (made where the file system gives both for good) cannot be judged through a mount that
    // numbers files itself, nor where no birth time is given.
    static bool CanTell(const QString& folder, const QString& noted);
    // Whether the file system holding the path gives its files numbers of its own, per mount (FUSE).
    static bool NumberedPerMount(const QString& path);
};

}  // namespace kytdb
