#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "kytdb/core/WriteFailure.h"

struct stat;

// The library's writes of files: whole-file rewrites that a crash cannot leave half done (the bytes go to a
// temporary file of the library's own making in the same folder, are flushed to disk, and replace the old file by
// rename; then the folder itself is synced), and the rule every write keeps: a file whose name is a symbolic link is
// never written through. The data folder may be shared, and a link found there (a crew file pointing at another user's
// file) must not make the library change what it points to, so such a file is refused for every write, in place or
// whole, and no new file is made through a dangling one. Only the path's last part counts: the folder may itself be
// reached through a link. Reading through a link stays allowed, and removing or renaming a link changes only the link.

namespace kytdb::SafeFile {

// What a whole-file write came to. Not written is 0, so that `!Write(...)` asks whether the file is as it was.
enum WriteOutcome {
    // The old file is untouched; *error, when given, says what failed and the system's reason.
    NotWritten = 0,
    Written,
    // The new file has replaced the old one, but the disk reported an error as its folder was synced (*error, when
    // given, holds ErrorDescriptions::SyncReason): the file holds the new bytes, which may not stay after a power cut.
    // The write is done: what the caller keeps in memory follows the new bytes.
    WrittenWithDiskError,
};

// Who tells the user of a write that stands with a disk error: the notice SetDiskErrorNotice installed, or the
// caller, which asked for the outcome to act on it (a change's journal refuses its step).
enum DiskErrorTelling { TellDiskError, CallerTellsDiskError };

// Replaces the file at the path with the bytes. A file that is a link is refused with ErrorDescriptions::LinkRefusal
// as the reason, and one the installed WriteGate refuses with the gate's reason.
WriteOutcome Write(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                   DiskErrorTelling telling = TellDiskError);
// The same, with what failed as its kind in `failure` (set unless Written), for a caller that raises the write error
// (ErrorDescriptions::RaiseWriteError): the kind is decided here, where the system's error number is known.
WriteOutcome Write(const QString& path, const QByteArray& bytes, WriteFailure& failure,
                   DiskErrorTelling telling = TellDiskError);

// A write that stands though the disk reported an error is done, never a failure to write; the notice is called
// with a text naming the file and what the disk said, for the program to tell the user once its save has ended.
// Nothing is told while none is installed.
void SetDiskErrorNotice(std::function<void(const QString& text)> notice);

// Whether the path's last part is a symbolic link (one that points nowhere too).
bool IsLink(const QString& path);
// Why a write of the link at the path is refused: ErrorDescriptions::LinkRefusal, or for one that leads nowhere or to
// what is no file, ErrorDescriptions::NotADataFile naming what it is.
QString LinkRefusal(const QString& path);

// Opens a file for writing with the system's open flags, never through a link at the path's last part: the
// descriptor (closed on exec), or -1 with errno telling why (ELOOP for a link, EACCES for a file the WriteGate
// refuses). A file it makes (O_CREAT) gets what a folder its group shares asks for (SharedFolderMode); one that is
// there is opened as it is.
int OpenForWriting(const QString& path, int flags);
// The same, with what the open's own look at the file found in `info` (its length and number of names), so that the
// caller need not look again.
int OpenForWriting(const QString& path, int flags, struct stat& info);

// What to give as the reason of a write of `path` that failed with the system's error `failure`: the link refusal
// when the path is a link, the WriteGate's reason when it refuses the file, else the system's text.
QString FailureReason(const QString& path, int failure);
// The same with its kind: a refusal (the link, the gate, what is no data file) or the system's
// (WriteFailure::OfSystem).
WriteFailure FailureOf(const QString& path, int failure);

// Moves a file to a new path on the same disk in one step, replacing a file already there (as the system's rename
// does; Qt's refuses an existing target), and syncs the folders of both so that the move stays after a power cut.
// False, with the system's reason in *error when given, when it could not, or when the disk reported an error as a
// folder was synced (SyncFolder): the file has moved then, and may not stay moved after a power cut.
bool Rename(const QString& from, const QString& to, QString* error = nullptr);

// Whether a rename or removal that failed with `failure` is to be tried again, after a short wait made here: an SMB
// share refuses (EBUSY) to replace, rename or remove a file while any program has it open, and another program's
// reading of it is a matter of moments. False, with errno as it was, for any other failure and once about a second
// has gone by in waits; `attempt` counts them, from 0.
bool WaitWhileBusy(int failure, int& attempt);

// Writes all of the bytes at the offset of an open file descriptor; false, with errno telling why, when the system
// stopped the write before its end (a full disk, a quota), which may leave part of them written.
bool WriteAllAt(int fd, qint64 offset, const QByteArray& bytes);

// Puts the folder holding `path` on the disk, so that a file created or renamed there stays after a power cut; a
// folder that cannot be opened is left as it is. False, with ErrorDescriptions::SyncReason in *error when given, where
// the disk reported an error (FolderHandle::Sync): what was made or renamed there may not be on it.
bool SyncFolder(const QString& path, QString* error = nullptr);
// Puts the bytes of the file at the path (never through a link) on the disk, before a rename gives them a name that
// must hold them after a power cut. False, with the reason in *error when given, where the file cannot be opened or
// the disk reported an error (ErrorDescriptions::SyncReason).
bool SyncFile(const QString& path, QString* error = nullptr);

// A rewrite gives the new file the owner (as root), the group (where the saver is one of its members) and the
// permissions of the file it replaces. Where the group cannot be kept, the save is made all the same and, once the
// new file is in place, the notice is called once for that file with a text naming it and both groups, for the
// program to tell the user (a save that fails is told as its failure alone); nothing is told while none is installed. A
// second name (a hard link) of the old file keeps the old bytes: the save gives the name a file of its own. Installing
// a notice forgets the files already told of.
void SetGroupChangeNotice(std::function<void(const QString& text)> notice);
// The same for a file made elsewhere that is about to be renamed over `from`: it takes the owners and permissions of
// `from` (nothing when there is no such file); the group it cannot keep is told unless the folder's sticky bit will
// refuse the rename (another user's file), which then changes nothing. False, with errno telling why, when the file
// could not be opened or given the permissions; never through a link.
bool TakeOwners(const QString& file, const QString& from);

// A rewrite cut short (a crash, a power cut) can leave its temporary file behind. Only Write makes such names: the
// library's hidden mark, the target's name and a random part (".kyt-save-C016.60C-hyQXYC4k"). Gives the target's
// name for a file name of that form, else the empty text: any other name may be a user's, whatever it looks like.
QString LeftoverTarget(const QString& fileName);
// Whether a raw entry name begins with the library's mark of such a file: a look at the bytes alone, so that a pass
// over a folder of many other hidden files (the locks, which stay for good) asks nothing more of them.
bool HasTemporaryMark(const char* fileName);

}  // namespace kytdb::SafeFile
