#pragma once

#include <QString>

namespace kytdb {

// Why a write failed, as the step that saw it fail knows it: the text the user reads, and what that sends the user
// to do. The step decides the kind by the system's error number and by what it was doing (a write refused, a rename
// refused, a sync that reported an error), never a reader of the text afterwards: the system words its reasons in
// the user's language, and one number means another thing from a sync than from the write itself.
class WriteFailure {
public:
    // What the write error says around the reason (ErrorDescriptions::RaiseWriteError).
    enum class Kind {
        // No reason known: the permissions, as a write error always said.
        Unknown,
        // The system refused the step for this user's rights (EACCES, EPERM, EROFS: a read-only mount too).
        Rights,
        // The disk is full (ENOSPC), or this user's quota on it is used up (EDQUOT).
        Full,
        // A share would not replace a file that a program has open (EBUSY of a rename).
        Busy,
        // What the disk or the system said there is the cause: a failing disk, a sync that reported an error.
        Disk,
        // A refusal that is the whole text: a link, what is no data file, the write gate.
        Refusal,
    };

    WriteFailure() = default;
    WriteFailure(Kind kind, QString reason);

    // The system's refusal of a write, an open or a cut, by its error number (ErrorDescriptions::SystemReason).
    static WriteFailure OfSystem(int errorNumber);
    // A rename, replace or removal the system refused (ErrorDescriptions::MoveReason).
    static WriteFailure OfMove(int errorNumber);
    // A sync that reported an error (ErrorDescriptions::SyncReason): whatever its number, the disk's word.
    static WriteFailure OfSync(int errorNumber);

    Kind GetKind() const { return m_kind; }
    const QString& Reason() const { return m_reason; }

private:
    Kind m_kind = Kind::Unknown;
    QString m_reason;
};

}  // namespace kytdb
