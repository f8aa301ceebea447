#pragma once

#include <QString>
#include <cstdint>
#include <functional>

struct stat;
struct statx;

namespace kytdb {

// What the file system tells of a file's state: which file it is, its length and the times of its last change.
// A copy of a file held in memory keeps the stamp it was read or last written with; while the file's stamp still
// equals it, no one else has changed the file and the copy may stand for it.
class FileStamp {
public:
    // No birth time given: the file system keeps none, or did not tell it.
    static constexpr int64_t kNoBirth = INT64_MIN;

    // The stamp of the file now; an empty stamp when it cannot be read.
    static FileStamp Of(const QString& path);
    // The same, where a network share is asked afresh: a look by path (Of) may be answered from what this computer
    // remembers of a shared folder for half a minute, which a listing never is. Its stamps match only each other's.
    static FileStamp OfFresh(const QString& path);
    // The moment a stamp is taken, by this computer's clocks as the kernel keeps them: its wall clock, which the
    // file systems that keep this kernel's clock give their files' times by, and its boot clock, which no step of
    // the wall clock moves and which carries forward what a file system of a clock of its own has shown of it.
    struct Moment {
        int64_t wallNs = 0;
        int64_t bootNs = 0;
    };
    // The stamp of a file opened just now, from what the open's look told (taken: the clocks read before the open;
    // born: the file's birth time, as Look gives it), so that a file read has its stamp without another look by path.
    // `fd`: the open file, where the file system of a device not met before is asked what it is.
    static FileStamp OfOpened(const struct stat& info, Moment taken, int64_t bornNs = kNoBirth, int fd = -1);
    // The clocks as a stamp reads them, for OfOpened.
    static Moment Now();
    // Whether the file system of the open file `fd` (its device `device`) is a FUSE one, whose stamps cannot show
    // every change: learnt once per device, as every stamp's kind.
    static bool OnFuse(int fd, uint64_t device);
    // Notes what the file system tells of the file open as `fd` that this program has just written: where the file
    // system keeps a clock of its own (a file server's), the time it gave the write is that clock's, and from now
    // on it alone tells it (in place of what looks showed, so that a step back of that clock is followed).
    static void NoteWritten(int fd);
    // One look of the system's at a name (`followLinks` or not) or, with an empty path, at the open descriptor
    // `fd`: what stat would tell, and the file's birth time where the file system gives it (else kNoBirth). False,
    // with errno telling why, where the look failed.
    static bool Look(int fd, const QString& path, bool followLinks, struct stat& info, int64_t& bornNs);

    bool IsEmpty() const { return !m_present; }
    // The file's length in bytes when stamped (0 for an empty stamp).
    int64_t Size() const { return m_size; }
    // Whether the file system told the file's birth time: without it a number handed out again to a new file cannot
    // be told from the old one.
    bool HasBirth() const { return m_bornNs != kNoBirth; }
    // Empty stamps are never equal, so a copy whose stamp was lost is read again.
    bool Matches(const FileStamp& other) const;
    // Whether both stamps are of one file (device, number and birth time), whatever was done to it since. Without
    // a birth time on both, a number the file system handed out again could pass for the old file: false then, and
    // only the contents can tell.
    bool SameFile(const FileStamp& other) const;
    // Whether both could be of one file (device and number, and birth time where both have one).
    bool MaybeSameFile(const FileStamp& other) const;
    // Whether both are of one file with the same contents as far as its length and the time its contents last
    // changed tell: what a change of its mode, owner or names alone leaves (those move the change time) matches.
    // Only a settled stamp that still matches, its change time too, proves the contents (Proves).
    bool SameContents(const FileStamp& other) const;
    // Whether the file's last change lay far enough before the stamp was taken that any later change must show
    // in its times. The system keeps a file's times in ticks of its clock (and some file systems in seconds), so
    // a change made just after the stamp, within the tick of the change before it, could leave every part of
    // the stamp as it was: only a settled stamp that still matches proves the file unchanged. The moment the stamp
    // was taken is told by the file system's own clock, never this computer's wall clock where the two differ: on
    // a file system that keeps this kernel's clock (one on a block device, in memory, btrfs) that clock read
    // before the look; on any other (a file server's, FUSE's) the least its clock can have shown then, as what it
    // has shown of it (the time it gave this program's last write there, else the latest change time seen at a
    // look) carried forward by the boot clock. On NFS and SMB nobody sets a change time; on FUSE anyone may (sshfs
    // gives the time of last write), so there a look's change time counts only where it lies within this
    // computer's clock: a file dated a day ahead tells nothing of the share's clock. The change must lie more than
    // the coarsest tick (two seconds on FAT) before it. So a program that only views needs no write: a file seen a
    // whole tick after the latest change its looks showed settles, and a refresh then keeps what did not change.
    bool Settled() const;
    // Whether this stamp proves that the file stamped later holds what it held then, without a look at its bytes:
    // settled, and every part as it was, the change time too, which nobody sets: a rewrite whose times were put back
    // or a file copied over with its times moves it, and a file made later under a number handed out again has a
    // later one (the change time of its making lies after the stamp, which settled a whole tick after the change
    // time noted). So with or without a birth time, as git trusts its index. The file systems that keep that
    // promise are this kernel's own (ext4, XFS, btrfs, FAT, tmpfs, overlay, ZFS) and its NFS and SMB clients, whose
    // servers keep the change time. A FUSE file system (sshfs, bindfs, gvfs, rclone, ntfs-3g over a block device)
    // gives what its program makes up: sshfs gives the time of last write as the change time, keeps whole seconds
    // and numbers files per path. There no stamp proves a file: false, and only the bytes can tell.
    bool Proves(const FileStamp& later) const;
    // Whether this stamp, still matching a later one, would prove the file (Proves): settled, on a file system that
    // keeps that promise. A copy of a file whose stamp would not keeps the digest of the bytes it was read from.
    bool MayProve() const { return m_showsEveryChange && Settled(); }
    // Whether the file stamped later shows no change since this stamp to the file system's looks: settled, and
    // every part as it was. Where stamps prove (Proves) that is proof; on FUSE it is all that the share's looks
    // show, by which a view that another program's change could lag behind, as the share's own looks do, may go,
    // never a change.
    bool LooksUnchanged(const FileStamp& later) const;

    // For tests: what every stamp made from now on is made from, as a file system of another kind would give it.
    struct TestLook {
        // Times of last write and change kept in ticks of this length (whole seconds, the kernel's coarse clock), 0
        // as given.
        int64_t tickNs = 0;
        // No birth time given.
        bool noBirth = false;
        // Birth times kept in ticks of this length, as ext4 gives files made within one tick of the kernel's coarse
        // clock one birth time; 0 as given.
        int64_t birthTickNs = 0;
        // Every file time this much earlier than given, so that files just written look settled.
        int64_t agedNs = 0;
        // The number each file is given in place of its own, as a file system that hands numbers out again would.
        std::function<uint64_t(uint64_t inode)> inode;
        // This computer's boot clock this much ahead of the file system's clock (behind where negative), as the
        // clock of a computer beside a file server may be: Now reads it so.
        int64_t clockAheadNs = 0;
        // Every file system taken for one with a clock of its own, as a file server's, whose clock a program knows
        // only by what it has shown: no file's time is then judged by this kernel's wall clock.
        bool ownClock = false;
    };
    // What NoteWritten noted and looks showed is forgotten with the look in force.
    static void SetTestLook(TestLook look);
    // For tests: the boot clock moved on by so much, all that was noted kept: as if that long passed with nothing
    // shown of the file system's clock, or as that clock stepping back by it.
    static void StepTestClock(int64_t byNs);

private:
    // Reads the parts that tell a file as a journal notes it.
    friend class FileIdentity;

    // The test look put on a stamp just made.
    void AsTestLooks();
    // A stamp of what statx told, the device as the caller numbers it, its file system of that kind (FileSystemKinds).
    static FileStamp OfStatx(const struct statx& info, uint64_t device, Moment taken, unsigned kind);
    // Takes what the kind of its file system tells (FileSystemKinds).
    void OfKind(unsigned kind);
    // Notes the change time as what the stamp's file system has shown of its clock.
    void ShowsTheClock() const;

    bool m_present = false;
    // Whether the file system keeps this kernel's clock.
    bool m_kernelClock = false;
    // Whether the file system shows every change of a file in its stamp (Proves): not FUSE's.
    bool m_showsEveryChange = false;
    uint64_t m_device = 0;
    uint64_t m_inode = 0;
    int64_t m_bornNs = kNoBirth;
    int64_t m_size = 0;
    int64_t m_modifiedNs = 0;
    int64_t m_changedNs = 0;
    // The clocks just before the file was looked at.
    Moment m_taken;
};

}  // namespace kytdb
