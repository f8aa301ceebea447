#pragma once

#include <QString>

namespace kytdb {

// A lock file whose holder is gone, taken over where it stands: in a folder with the sticky bit, a member of its group
// may write the lock file another user's program left (the folder's group shares it) but not remove it. The taker
// holds the file by the system (flock), as every living holder of a lock file does, with its own name written in, so
// that every other program reads it as held by a living program; letting it go writes in a process that no computer
// runs (the largest process number), so that the next taker, of any version, takes it over at once.
class TakenOverLock {
public:
    TakenOverLock() = default;
    ~TakenOverLock();
    TakenOverLock(const TakenOverLock&) = delete;
    TakenOverLock& operator=(const TakenOverLock&) = delete;

    // Writes this program's name into the file open at `fd`, which the caller holds by flock and has found
    // abandoned, and keeps it open; false (the descriptor closed) when the file could not be written.
    bool Take(int fd);
    bool IsHeld() const { return m_fd >= 0; }
    void Release();

    // What QLockFile writes into a lock file it holds: the process, its program's file name, the computer, and the
    // ids of the computer and of its start.
    static QByteArray Contents(qint64 process);

private:
    int m_fd = -1;
};

}  // namespace kytdb
