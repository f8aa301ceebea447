#pragma once

#include <QString>
#include <cstdint>

struct stat;

namespace kytdb {

// What the file system tells of a file's state: which file it is, its length and the times of its last change.
// A copy of a file held in memory keeps the stamp it was read or last written with; while the file's stamp still
// equals it, no one else has changed the file and the copy may stand for it.
class FileStamp {
public:
    // The stamp of the file now; an empty stamp when it cannot be read.
    static FileStamp Of(const QString& path);
    // The same, where a network share is asked afresh: a look by path (Of) may be answered from what this computer
    // remembers of a shared folder for half a minute, which a listing never is. Its stamps match only each other's.
    static FileStamp OfFresh(const QString& path);
    // The stamp of a file opened just now, from what the open's fstat told (taken: the clock read before the open),
    // so that a file read has its stamp without another look by path.
    static FileStamp OfOpened(const struct stat& info, int64_t takenNs);
    // The clock as a stamp reads it, for OfOpened.
    static int64_t Now();

    bool IsEmpty() const { return !m_present; }
    // The file's length in bytes when stamped (0 for an empty stamp).
    int64_t Size() const { return m_size; }
    // Empty stamps are never equal, so a copy whose stamp was lost is read again.
    bool Matches(const FileStamp& other) const;
    // Whether both stamps are of one file (device and number), whatever was done to it since.
    bool SameFile(const FileStamp& other) const;
    // Whether both are of one file with the same contents as far as its length and the time its contents last
    // changed tell: what a change of its mode, owner or names alone leaves (those move the change time) matches.
    bool SameContents(const FileStamp& other) const;
    // Whether the file's last change lay far enough before the stamp was taken that any later change must show
    // in its times. The system keeps a file's times in ticks of its clock (and some file systems in seconds), so
    // a change made just after the stamp, within the tick of the change before it, could leave every part of
    // the stamp as it was: only a settled stamp that still matches proves the file unchanged.
    bool Settled() const;
    // Which file this is and what it holds, as a text a journal can keep: its device and number, its length and the
    // time its contents last changed. A move inside the file system keeps every part; a write, or another file put
    // under the name, changes one. Empty for an empty stamp.
    QString Identity() const;

private:
    bool m_present = false;
    uint64_t m_device = 0;
    uint64_t m_inode = 0;
    int64_t m_size = 0;
    int64_t m_modifiedNs = 0;
    int64_t m_changedNs = 0;
    // The system's clock just before the file was looked at.
    int64_t m_takenNs = 0;
};

}  // namespace kytdb
