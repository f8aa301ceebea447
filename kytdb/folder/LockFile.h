#pragma once

#include <QString>
#include <functional>

namespace kytdb {

// One lock of the data folder, held by the system: a write lock of the open file description (`F_OFD_SETLK`, the
// whole file) on a lock file that is made once and then stays. The kernel gives it to one open file at a time, lets
// it go when its holder closes the file or ends (a kill, a crash), for every user alike, and network shares that
// carry locks pass it between computers. So whoever gets it holds the lock, and nobody decides from what a file
// says. What the file says (process, program, computer, user, time) is written by the holder after it took the lock,
// and only names the holder in a refusal. No taker removes, empties or rewrites another's file to take it: an old
// lock file of any contents is taken by taking its lock.
class LockFile {
public:
    enum class State {
        // Look: nobody holds it (the file may be missing).
        Free,
        // Take: this object holds it.
        Held,
        // Another open file holds it (another program, or another lock file object of this one).
        HeldElsewhere,
        // Something at the name is no lock file (a folder, a FIFO, a socket, a device, a link, a file with a second
        // name): a lock nobody can take. Problem names it as ErrorDescriptions::NotALockFile does.
        NotALock,
        // The lock file is there, but this user may not open it for writing (a look or a shared take: for reading).
        NotWritable,
        // The file system refuses the lock itself (ENOLCK, EOPNOTSUPP, ENOSYS, EINVAL): its folder is only viewed.
        NoLocks,
        // The lock file could not be made or opened (a folder this user may not write, a read-only mount, a full
        // disk).
        NotMade,
        // The lock call failed for another reason than a holder or a file system without locks (EIO, ENOMEM,
        // EDEADLK, EBADF): nothing is known of the holders, so the change is refused with the system's reason.
        Failed,
    };

    // The holder as its lock file names it (empty where it does not).
    struct Holder {
        QString host;
        QString user;
        // The name of the holding program's file.
        QString program;
    };

    explicit LockFile(QString path);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // One try, which never waits: Held, or why not. Held again while this object holds it.
    State Take();
    // The same for a shared lock (`F_RDLCK`) of a program that only reads what the lock guards as of one moment:
    // any number of readers hold it at once, and no writer while they do. The file is opened for reading where this
    // user may not write it (a read-only folder, another user's backup), and is not made where it is missing and
    // cannot be made: NotMade, and the reader reads the folder as it stands.
    State TakeShared();
    void Release();
    bool IsHeld() const { return m_fd >= 0; }
    const QString& Path() const { return m_path; }
    // After Take failed: the holder (HeldElsewhere), or the text of the cause (the other states but Held).
    const Holder& HeldBy() const { return m_holder; }
    const QString& Problem() const { return m_problem; }

    // Whether somebody holds the lock, without taking it and without making, opening for writing or changing any
    // file: Free (a missing file too), HeldElsewhere with `holder`, or NotALock / NoLocks with `problem`. A file this
    // user may not read is taken for held. This program's own holds count as held too: ask its own table first.
    static State Look(const QString& path, Holder* holder = nullptr, QString* problem = nullptr);

    // The system's error number (ENOLCK, ...) with which the file system of `folder` refused a lock to this program,
    // or 0: such a folder is only viewed.
    static int LocksRefusedIn(const QString& folder);

    // Whether a lock's error number says that the file system takes no locks at all.
    static bool RefusesLocks(int error);

    // What this program writes into a lock file it holds: what names it (made once per program) and the time.
    static QByteArray Contents();
    // This program as its lock files name it.
    static Holder ThisProgram();

    // Tests only: called before each call of the system that Take makes, with its name ("look-old", "open", "fstat",
    // "lock", "write"), so that a test can stop a taker there; an error number it returns at "lock" stands for the
    // system's answer (as a file system without locks gives it), 0 lets the call be made. Empty by default.
    static void SetStepHook(std::function<int(const char* call)> hook);

private:
    State TakeAs(short type);
    int OpenToTake(short type, bool* made);
    State Opened(int fd, bool made, short type);
    State Fail(State state, int fd);

    QString m_path;
    int m_fd = -1;
    Holder m_holder;
    QString m_problem;
};

}  // namespace kytdb
