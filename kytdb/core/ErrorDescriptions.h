#pragma once

#include <QString>
#include <cstdint>

#include "kytdb/core/KytError.h"
#include "kytdb/core/WriteFailure.h"

// The table of the library's numbered errors and the calls through which library code raises them.
namespace kytdb::ErrorDescriptions {

// The description the table gives for a code and the caller's detail.
QString Describe(KytErrorCode code, const QString& detail);

// Raises the error of a full number (base plus code) as the table says; returns quietly for a number that is
// not in the table. Meant for callers outside the library.
void RaiseError(int32_t number, const QString& detail);

// What library code calls: always throws, so a wrong number can never become a silent success.
[[noreturn]] void RaiseError(KytErrorCode code, const QString& detail = QString());

// Run-time errors that keep their own numbers.
[[noreturn]] void RaiseInvalidCall(const QString& text = QString());  // 5
[[noreturn]] void RaiseOverflow();                                    // 6 "Overflow"
[[noreturn]] void RaiseSubscriptOutOfRange();                         // 9 "Subscript out of range"

// A value class's own failure: number 1 with a text of its own.
[[noreturn]] void RaiseValueError(const QString& text);

// "An error occurred when writing the <what> data. Check the permissions for file <path>" (error 1), the text
// every data file uses when it cannot be written for this user's rights (EACCES, EPERM, EROFS) or for no reason
// known. The system's own reason, when known, follows in brackets. What the failure sends the user to do is its kind,
// which the step that failed decided (WriteFailure): for a full disk the text says so ("The disk is full: make room
// on it for file <path>") instead of sending the user to look at permissions; the same for a file open elsewhere that
// the share would not let be replaced ("The file could not be replaced: <path>"). Any other reason (a failing disk, a
// sync the disk refused: SyncReason) is what the disk said there: "... data. File <path>: <reason>". A refusal (a
// link: LinkRefusal; no data file: NotADataFile; the write gate: a folder or a crew member only viewed) gives that
// refusal alone as the text, with the same number.
[[noreturn]] void RaiseWriteError(const QString& what, const QString& path, const WriteFailure& failure = {});

// "The file '<path>' is a link: Kyt does not write through links. Put a copy of the file in place of the link.":
// why a write of a file whose name is a symbolic link was refused (see SafeFile::IsLink).
QString LinkRefusal(const QString& path);

// "'<path>' is <kind>, not a data file of Kyt: move it out of the data folder": why a data file's name that holds
// something else (a folder, a FIFO, a link that leads nowhere: EntryKind) was neither read nor written. As a write's
// reason, it is the whole text of the write error, as LinkRefusal is.
QString NotADataFile(const QString& path, const QString& kind);
// "'<path>' is <kind>, not a lock file of Kyt: move it out of the data folder": the same for a lock file's name.
QString NotALockFile(const QString& path, const QString& kind);

// The system's text for an errno value ("No space left on device").
QString SystemReason(int errorNumber);
// Why a file could not be renamed, replaced or removed: the system's text, and for a file busy (EBUSY, which an SMB
// share gives for a file that a program has open) what that means and what to do.
QString MoveReason(int errorNumber);
// Why what was just written, moved or removed may not be on the disk: the sync that puts it there failed ("the disk
// reported an error as the change was put on it (Input/output error)"). Such an error is told once by most file
// systems and then forgotten, so it is never passed over.
QString SyncReason(int errorNumber);
// Whether a sync of a folder that failed so failed only because the file system offers none (EINVAL, ENOTSUP, ENOSYS,
// as some shares answer): nothing is lost then, as SQLite takes it.
bool IsSyncNotOffered(int errorNumber);

// A file error with its run-time number and a text that names the path.
[[noreturn]] void RaiseFileError(int32_t number, const QString& text);

}  // namespace kytdb::ErrorDescriptions
