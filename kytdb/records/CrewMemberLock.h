#pragma once

#include <QString>
#include <chrono>
#include <memory>

#include "kytdb/records/TakenOverLock.h"

class QLockFile;

namespace kytdb {

// Keeps one crew member's files to one program at a time, across the computers and users that share a data folder:
// a lock file beside the crew member's files, held while a program works on them. A lock that a process left when
// it ended without releasing it (a crash, a power cut) is taken over, whichever user of the folder's group held it.
class CrewMemberLock {
public:
    // The program that holds a crew member's lock, as its lock file tells.
    struct Holder {
        QString host;
        QString user;
        // The name of the holding program's file, as its lock file gives it (empty when unknown).
        QString program;
    };

    CrewMemberLock(const QString& folder, const QString& name);
    ~CrewMemberLock();
    CrewMemberLock(const CrewMemberLock&) = delete;
    CrewMemberLock& operator=(const CrewMemberLock&) = delete;

    // True once this object holds the lock. False when another program, or another lock of this one, holds it
    // (HeldBy names it), or when the lock file cannot be made (Problem says why).
    bool TryAcquire();
    // Takes the lock unless another program holds it: true only then. Another lock of this program, or a folder
    // where no lock file can be made, lets the caller go on: in such a folder every write is refused all the same
    // (LockedWrites), so that the caller only views.
    bool HeldElsewhere();
    void Release();
    bool IsHeld() const;
    // The crew member's name, the new one after a rename that FollowRename carried the lock over.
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
    // How long a lock may stay before it is taken over whatever its holder: never (see TryAcquire).
    static constexpr std::chrono::milliseconds kStaleAfter{0};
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
    // A renamed crew member's lock, where this program holds it, is taken again under the new name.
    static void FollowRename(const QString& folder, const QString& oldName, const QString& newName);

private:
    void ReadHolder();

    QString m_folder;
    QString m_name;
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    // The lock of a holder that has ended, taken over where its file stands (a folder with the sticky bit).
    TakenOverLock m_inPlace;
    quint64 m_holdNumber = 0;
    Holder m_holder;
    QString m_problem;
    // The problem is an entry at the lock's name that is no lock file (AbandonedLockFile::NotALock).
    bool m_notALock = false;
};

}  // namespace kytdb
