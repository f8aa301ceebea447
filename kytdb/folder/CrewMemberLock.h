#pragma once

#include <QString>
#include <memory>

#include "kytdb/folder/LockFile.h"

namespace kytdb {

// Keeps one crew member's files to one program at a time, across the computers and users that share a data folder:
// the system's lock on a lock file beside the crew member's files (LockFile), held while a program works on them.
// The system lets it go when its holder ends (a crash, a kill), whichever user of the folder's group held it.
// Anything at the lock's name that is no lock file is a lock nobody can take: the crew member is only viewed.
class CrewMemberLock {
public:
    // The program that holds a crew member's lock, as its lock file tells.
    using Holder = LockFile::Holder;

    CrewMemberLock(const QString& folder, const QString& name);
    ~CrewMemberLock();
    CrewMemberLock(const CrewMemberLock&) = delete;
    CrewMemberLock& operator=(const CrewMemberLock&) = delete;

    // True once this object holds the lock. False when another program, or another lock of this one, holds it
    // (HeldBy names it), or when the lock cannot be taken (Problem says why: an entry at its name that is no lock file,
    // a lock file this user may not write, a folder where none can be made or whose file system takes no locks).
    bool TryAcquire();
    // Whether somebody holds the lock, without taking it, making or changing any file: true when it is free. False as
    // TryAcquire is, with HeldBy or Problem.
    bool Look();
    // Takes the lock, and is false, where it could be taken, this program holds it already, or the folder is only
    // viewed (LockedWrites::FolderTakesLocks: every write is refused there all the same). True, with RefusalText,
    // where another program holds it or something at its name keeps anybody from taking it: the caller stops.
    bool HeldElsewhere();
    // HeldElsewhere's answer from a look, for a question asked before a change: no lock file is made or taken.
    bool SeenHeldElsewhere();
    // After a failed TryAcquire or Look: whether the caller must stop (as HeldElsewhere answers).
    bool Refuses() const;
    // Why the crew member may not be changed now: HeldByText, or "'<name>' is open for viewing only: <Problem>, so
    // this program changes none of their files".
    QString CauseText() const;
    // How CauseText begins for a lock that could not be had at all: "'<name>' is open for viewing only: ", by which a
    // caller finds that cause in a refusal's text to tell it after what was not done.
    static QString ViewOnlyLead(const QString& name);
    // The same with what to do where another program holds them ("… Please close it there and try again.").
    QString RefusalText() const;
    void Release();
    bool IsHeld() const;
    // The crew member's name, the new one after a rename that CarryOverRename carried the hold over.
    QString Name() const { return m_name; }
    // Another lock object of this program holds it: the program itself works on the crew member.
    bool HeldByThisProgram() const;
    Holder HeldBy() const { return m_holder; }
    QString Problem() const { return m_problem; }
    // "'<name>' is in use on the computer '<host>' by the user '<user>'", from HeldBy.
    QString HeldByText() const;
    // After TryAcquire failed: who, other than this program, finishes a change of the crew member that a kill cut
    // short, where this program may not. Where no lock file can be made (a read-only mount, a folder this user may
    // not write), "a program that may write the folder"; where a program of another computer holds it (gone or not,
    // which this computer cannot tell), that program. Empty where a program of this computer holds it: it runs the
    // change now, or finishes it at its own next load.
    QString OtherFinisher() const;

    // The lock file's name: hidden, case-folded so that every spelling of a name meets the same lock, and ending
    // in no extension of the crew files, so that no listing or pattern of the crew files picks it up.
    static QString FileName(const QString& name);
    // Whether a file name has the form of a crew member's lock file.
    static bool IsLockFileName(const QString& fileName);
    // Whether a lock object of this program holds the crew member's lock in the folder.
    static bool HeldHere(const QString& folder, const QString& name);
    // The same by the lock file's path (PathOf): a caller that asks often keeps the path.
    static bool HeldHereAt(const QString& lockPath);
    // The full path of the crew member's lock file in the folder.
    static QString PathOf(const QString& folder, const QString& name);
    // What names this program's hold of the lock at `lockPath` (PathOf), new at each taking, or 0 where this program
    // does not hold it: no other program changes the crew member's files or names while one hold lasts, so what a
    // look at the folder found under it stays true until the hold ends.
    static quint64 HoldNumberAt(const QString& lockPath);
    // This object's hold while it lasts: a reference that expires when the hold ends, so that what was found under
    // it can be kept with it and trusted without asking the disk or this program's table of locks again. Empty where
    // nothing is held.
    using HoldMark = std::weak_ptr<const quint64>;
    HoldMark Hold() const { return m_hold; }
    // The same of the hold of this program's lock object that holds the lock at `lockPath`, if any.
    static HoldMark HoldAt(const QString& lockPath);
    // After a rename of a crew member's files from `oldName` to the name of `newLock` (held by it, or by this program
    // already where both names meet one lock file, as a change of letter case does): the lock object of this program
    // that held the old name holds the new one from here on, taken over from `newLock` without a moment in which
    // neither is held, and `newLock` holds the old one until it is let go.
    static void CarryOverRename(const QString& folder, const QString& oldName, CrewMemberLock& newLock);
    // Called with a lock object that is about to let its hold go, while it still holds it, so that what the holder
    // knows of the files as they stand under it can be noted before another program may change them. One for the
    // library.
    using BeforeRelease = void (*)(const CrewMemberLock& releasing);
    static void SetBeforeRelease(BeforeRelease hook);

private:
    // Clears what the last asking found; false where another lock object of this program holds the lock, which is
    // then named as the holder.
    bool BeginAsking();
    // What a failed take or look found, kept for the texts.
    bool Refused(LockFile::State state, const LockFile::Holder& holder, const QString& problem);

    QString m_folder;
    QString m_name;
    QString m_path;
    std::unique_ptr<LockFile> m_lock;
    // The hold's number, new at each taking, while it lasts (Hold).
    std::shared_ptr<const quint64> m_hold;
    Holder m_holder;
    QString m_problem;
    // The problem is an entry at the lock's name that is no lock file (LockFile::State::NotALock).
    bool m_notALock = false;
};

}  // namespace kytdb
