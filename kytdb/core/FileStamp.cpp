#include "kytdb/core/FileStamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <utility>

#include "kytdb/core/LockReach.h"

namespace kytdb {
namespace {

int64_t Nanoseconds(const struct timespec& time) {
    return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

int64_t Nanoseconds(const struct statx_timestamp& time) {
    return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

struct timespec Timespec(const struct statx_timestamp& time) {
    struct timespec converted {};
    converted.tv_sec = time.tv_sec;
    converted.tv_nsec = time.tv_nsec;
    return converted;
}

// Longer than the coarsest ticks that file times are kept in (two seconds on FAT) and the lag of the clock that
// stamps them behind the one read here.
constexpr int64_t kSettleNs = int64_t{3} * 1000000000;

FileStamp::TestLook& TestLooks() {
    static FileStamp::TestLook look;
    return look;
}

// Whether a test put a look in force: a plain flag, so that every stamp pays one test of it.
bool g_testLook = false;

// What a test look puts this computer's boot clock ahead of the file system's clock by.
int64_t g_clockAheadNs = 0;

// The kernel's wall clock, asked by the system call: no library preloaded into the program (one that fakes the time
// for a test) moves what the kernel keeps, by which it gives the files of its own file systems their times.
int64_t KernelWallClock() {
    struct timespec now {};
    ::syscall(SYS_clock_gettime, CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

// The boot clock, which no step of the wall clock moves.
int64_t BootClock() {
    struct timespec now {};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return Nanoseconds(now);
}

// The kernel's wall clock ahead of the boot clock, read by a system call at most once in this long and carried by the
// boot clock between: a system call costs several times a look in a virtual machine, and a load takes a stamp of
// every file. Only a step of the wall clock moves the difference.
constexpr int64_t kWallRereadNs = int64_t{10} * 1000000;

class KernelWallOffset {
public:
    // The kernel's wall clock when the boot clock read `bootNs` just now, at most what it was then.
    int64_t WallAt(int64_t bootNs) {
        const int64_t readAt = m_readAtBootNs.load(std::memory_order_acquire);
        if (bootNs - readAt > kWallRereadNs || bootNs < readAt - kWallRereadNs) {
            const int64_t wallNs = KernelWallClock();
            // The boot clock read after the wall clock: the difference is at most what it is, so a moment carried
            // forward by it never lies ahead of the kernel's clock.
            const int64_t afterNs = BootClock();
            m_offsetNs.store(wallNs - afterNs, std::memory_order_relaxed);
            m_readAtBootNs.store(afterNs, std::memory_order_release);
        }
        return bootNs + m_offsetNs.load(std::memory_order_relaxed);
    }

private:
    std::atomic<int64_t> m_offsetNs{0};
    std::atomic<int64_t> m_readAtBootNs{INT64_MIN / 2};
};

constinit KernelWallOffset g_wallOffset;

// The boot clock slowed by one part in 2048: carried over hours, it stays behind a file server's clock that runs
// slower than this computer's by less than that (more than any clock kept by NTP drifts).
int64_t Slowed(int64_t bootNs) {
    return bootNs - (bootNs >> 11);
}

// The file systems of this kernel that have no block device of their own (their devices' major number is 0, as a
// file server's is): in memory, btrfs, overlays, ZFS. Their files' times are this kernel's wall clock.
bool IsLocalWithoutBlockDevice(int64_t type) {
    switch (type) {
        case 0x01021994:  // tmpfs
        case 0x858458F6:  // ramfs
        case 0x9123683E:  // btrfs
        case 0x794C7630:  // overlay
        case 0x2FC12FC1:  // zfs
        case 0xCA451A4E:  // bcachefs
            return true;
        default:
            return false;
    }
}

// What a device's file system is, as far as its files' stamps go (bits): its files' times are this kernel's wall
// clock; every change of a file shows in its stamp.
constexpr unsigned kKernelClock = 1;
constexpr unsigned kShowsEveryChange = 2;

// Whether a test treats every file system as one with a clock of its own, as a file server's.
bool g_testOwnClock = false;

// The kind of the file system statfs told of: a file system on a block device (ext4, XFS, FAT, and FUSE's there,
// whose program runs here), or one of this kernel's without one, gives a file the time of the kernel's wall clock at
// its change; a file server's (NFS, SMB, sshfs) and every other FUSE file system gives times by a clock of its own.
// Every file system but FUSE's (over a block device or not) moves a file's change time at every change and keeps its
// number for good.
unsigned KindOf(const struct statfs& info, unsigned deviceMajor) {
    const bool fuse = LockReach::IsFuse(info.f_type);
    const bool kernelClock = deviceMajor != 0 || IsLocalWithoutBlockDevice(info.f_type);
    return (kernelClock ? kKernelClock : 0) | (fuse ? 0 : kShowsEveryChange);
}

// The kind of each device's file system, as statfs told once for each: read without a lock at every stamp, a device
// added under one.
class FileSystemKinds {
public:
    // The kind of the device's file system, asked at `path` (or of `fd`, where either is given) the first time the
    // device is met.
    unsigned Of(const char* path, int fd, unsigned deviceMajor, unsigned deviceMinor) {
        const uint64_t device = (uint64_t{deviceMajor} << 32) | deviceMinor;
        const int count = m_count.load(std::memory_order_acquire);
        for (int slot = 0; slot < count; ++slot) {
            const uint64_t entry = m_entries[slot].load(std::memory_order_relaxed);
            if (entry >> kKindBits == device) return static_cast<unsigned>(entry & kKindMask);
        }
        return Learn(path, fd, deviceMajor, device);
    }

private:
    static constexpr int kSlots = 32;
    // Each entry is the device's number and its kind below it: the kernel's device numbers (a major below 2^12) leave
    // those bits free.
    static constexpr int kKindBits = 2;
    static constexpr uint64_t kKindMask = (1u << kKindBits) - 1;

    // Where it cannot be asked, the least a stamp may go by: on a block device this kernel's clock, else a clock of
    // its own; stamps that prove nothing. Apart from Of, which every stamp runs.
    [[gnu::noinline]] unsigned Learn(const char* path, int fd, unsigned deviceMajor, uint64_t device) {
        struct statfs info {};
        if ((!path && fd < 0) || !(path ? ::statfs(path, &info) == 0 : ::fstatfs(fd, &info) == 0))
            return deviceMajor != 0 ? kKernelClock : 0;
        const unsigned kind = KindOf(info, deviceMajor);
        const std::lock_guard<std::mutex> lock(m_adding);
        const int count = m_count.load(std::memory_order_relaxed);
        bool known = false;
        for (int slot = 0; slot < count; ++slot) known = known || m_entries[slot].load() >> kKindBits == device;
        // Full: the rest are asked at each stamp.
        if (count < kSlots && !known) {
            m_entries[count].store((device << kKindBits) | kind, std::memory_order_relaxed);
            m_count.store(count + 1, std::memory_order_release);
        }
        return kind;
    }

    std::mutex m_adding;
    std::atomic<int> m_count{0};
    std::array<std::atomic<uint64_t>, kSlots> m_entries{};
};

constinit FileSystemKinds g_kinds;

// The kind of the file system of that device, asked at `path` or `fd` where given, the first time its device is met.
unsigned FileSystemKind(const char* path, int fd, unsigned deviceMajor, unsigned deviceMinor) {
    const unsigned kind = g_kinds.Of(path, fd, deviceMajor, deviceMinor);
    return g_testOwnClock ? kind & ~kKernelClock : kind;
}

// What each file system without this kernel's clock has shown of its own, by device: the least its clock can be
// ahead of this computer's slowed boot clock, as the times it gave this program's own writes and the change times
// seen at every look tell. Settled reads it for every stamp, on the load's threads too: a few slots read without a
// lock, a slot given to a new device under one.
class FileSystemClocks {
public:
    static constexpr int64_t kUnknown = INT64_MIN;

    // A change time seen at a look: the file system's clock was at least that when the boot clock read `afterNs`
    // just after it. Raises what is known; once this program has written there, its writes alone tell: a change time
    // that lies ahead of the clock (given before the file system's clock stepped back, or invented by a share) moves
    // nothing then.
    void Saw(uint64_t device, int64_t changedNs, int64_t afterNs) {
        const int slot = SlotOf(device);
        if (m_written[slot].load(std::memory_order_acquire)) return;
        const int64_t ahead = changedNs - Slowed(afterNs);
        int64_t known = m_ahead[slot].load(std::memory_order_relaxed);
        while (ahead > known && !m_ahead[slot].compare_exchange_weak(known, ahead, std::memory_order_relaxed)) {
        }
    }

    // The time the file system gave this program's write, the boot clock read just after it: what is known from
    // now on, in place of all that was seen before, so that a step back of the file system's clock is followed.
    void Wrote(uint64_t device, int64_t writtenNs, int64_t afterNs) {
        const int slot = SlotOf(device);
        m_ahead[slot].store(writtenNs - Slowed(afterNs), std::memory_order_relaxed);
        m_written[slot].store(true, std::memory_order_release);
    }

    // Whether a look whose boot clock read `takenNs` before it could raise what is known of the device's clock by
    // the change time it saw: else the look needs no second reading of the clock.
    bool MayRaise(uint64_t device, int64_t changedNs, int64_t takenNs) const {
        const int slot = Find(device);
        if (slot < 0) return true;
        return !m_written[slot].load(std::memory_order_relaxed) &&
               changedNs - Slowed(takenNs) > m_ahead[slot].load(std::memory_order_relaxed);
    }

    int64_t AheadOf(uint64_t device) const {
        const int slot = Find(device);
        return slot < 0 ? kUnknown : m_ahead[slot].load(std::memory_order_relaxed);
    }

    // For tests: what was seen goes with the look it was seen under.
    void Forget() {
        const std::lock_guard<std::mutex> lock(m_adding);
        m_count.store(0, std::memory_order_release);
        m_next = 0;
    }

private:
    static constexpr int kSlots = 16;

    int Find(uint64_t device) const {
        const int count = m_count.load(std::memory_order_acquire);
        for (int slot = 0; slot < count; ++slot) {
            if (m_devices[slot].load(std::memory_order_acquire) == device) return slot;
        }
        return -1;
    }

    int SlotOf(uint64_t device) {
        if (const int found = Find(device); found >= 0) return found;
        const std::lock_guard<std::mutex> lock(m_adding);
        const int count = m_count.load(std::memory_order_relaxed);
        int slot = 0;
        while (slot < count && m_devices[slot].load(std::memory_order_relaxed) != device) ++slot;
        if (slot < count) return slot;
        // Full: the oldest slot's file system gives way (its stamps settle again as its clock is seen anew).
        if (slot == kSlots) slot = m_next++ % kSlots;
        m_devices[slot].store(kNoDevice, std::memory_order_release);
        m_ahead[slot].store(kUnknown, std::memory_order_relaxed);
        m_written[slot].store(false, std::memory_order_relaxed);
        m_devices[slot].store(device, std::memory_order_release);
        if (slot == count) m_count.store(count + 1, std::memory_order_release);
        return slot;
    }

    // No device is numbered so while a slot changes hands.
    static constexpr uint64_t kNoDevice = UINT64_MAX;
    std::mutex m_adding;
    std::atomic<int> m_count{0};
    int m_next = 0;
    std::array<std::atomic<uint64_t>, kSlots> m_devices{};
    std::array<std::atomic<int64_t>, kSlots> m_ahead{};
    std::array<std::atomic<bool>, kSlots> m_written{};
};

// Made before any code runs (every member is constant-initialized): each stamp's look at it pays no guard.
constinit FileSystemClocks g_clocks;

FileSystemClocks& Clocks() {
    return g_clocks;
}

// What stat tells, from what statx told.
void FromStatx(const struct statx& from, struct stat& info) {
    info.st_dev = makedev(from.stx_dev_major, from.stx_dev_minor);
    info.st_ino = from.stx_ino;
    info.st_mode = from.stx_mode;
    info.st_nlink = from.stx_nlink;
    info.st_uid = from.stx_uid;
    info.st_gid = from.stx_gid;
    info.st_rdev = makedev(from.stx_rdev_major, from.stx_rdev_minor);
    info.st_size = static_cast<off_t>(from.stx_size);
    info.st_blksize = static_cast<blksize_t>(from.stx_blksize);
    info.st_blocks = static_cast<blkcnt_t>(from.stx_blocks);
    info.st_atim = Timespec(from.stx_atime);
    info.st_mtim = Timespec(from.stx_mtime);
    info.st_ctim = Timespec(from.stx_ctime);
}

}  // namespace

// Made at every stamp: inline.
inline void FileStamp::OfKind(unsigned kind) {
    m_kernelClock = (kind & kKernelClock) != 0;
    m_showsEveryChange = (kind & kShowsEveryChange) != 0;
}

bool FileStamp::Look(int fd, const QString& path, bool followLinks, struct stat& info, int64_t& bornNs) {
    struct statx found;
    const int flags = (path.isEmpty() ? AT_EMPTY_PATH : 0) | (followLinks ? 0 : AT_SYMLINK_NOFOLLOW);
    const QByteArray name = QFile::encodeName(path);
    if (::statx(path.isEmpty() ? fd : AT_FDCWD, name.constData(), flags, STATX_BASIC_STATS | STATX_BTIME, &found) != 0)
        return false;
    FromStatx(found, info);
    bornNs = (found.stx_mask & STATX_BTIME) != 0 ? Nanoseconds(found.stx_btime) : kNoBirth;
    return true;
}

FileStamp FileStamp::Of(const QString& path) {
    const Moment taken = Now();
    struct statx info;
    const QByteArray name = QFile::encodeName(path);
    if (::statx(AT_FDCWD, name.constData(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) return FileStamp();
    return OfStatx(info, makedev(info.stx_dev_major, info.stx_dev_minor), taken,
                   FileSystemKind(name.constData(), -1, info.stx_dev_major, info.stx_dev_minor));
}

FileStamp FileStamp::OfStatx(const struct statx& info, uint64_t device, Moment taken, unsigned kind) {
    FileStamp stamp;
    stamp.m_taken = taken;
    stamp.m_present = true;
    stamp.OfKind(kind);
    stamp.m_device = device;
    stamp.m_inode = info.stx_ino;
    stamp.m_bornNs = (info.stx_mask & STATX_BTIME) != 0 ? Nanoseconds(info.stx_btime) : kNoBirth;
    stamp.m_size = static_cast<int64_t>(info.stx_size);
    stamp.m_modifiedNs = Nanoseconds(info.stx_mtime);
    stamp.m_changedNs = Nanoseconds(info.stx_ctime);
    stamp.AsTestLooks();
    stamp.ShowsTheClock();
    return stamp;
}

FileStamp::Moment FileStamp::Now() {
    // The wall clock first: a stamp's file system is judged by it only where that clock gives the file times, and
    // the moment must lie before the look.
    const int64_t bootNs = BootClock();
    return {g_wallOffset.WallAt(bootNs), bootNs + g_clockAheadNs};
}

void FileStamp::NoteWritten(int fd) {
    // Asked of the file system afresh: a network share's client may answer from what it remembers, or with times
    // its own clock gave a write it has not yet sent on.
    struct statx info {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_MTIME | STATX_CTIME, &info) != 0 ||
        (info.stx_mask & (STATX_MTIME | STATX_CTIME)) != (STATX_MTIME | STATX_CTIME))
        return;
    if ((FileSystemKind(nullptr, fd, info.stx_dev_major, info.stx_dev_minor) & kKernelClock) != 0) return;
    // Read after the look: the write's time lay before it by the file system's clock. Kept as given, whatever a
    // test look does to the stamps' times.
    const int64_t afterNs = Now().bootNs;
    const int64_t writtenNs = std::max(Nanoseconds(info.stx_mtime), Nanoseconds(info.stx_ctime));
    // A stamp numbers its device as the look that made it does: by the system's number (Of, OfOpened) or by its
    // two parts (OfFresh).
    const uint64_t device = makedev(info.stx_dev_major, info.stx_dev_minor);
    const uint64_t inParts = (uint64_t{info.stx_dev_major} << 32) | info.stx_dev_minor;
    Clocks().Wrote(device, writtenNs, afterNs);
    if (inParts != device) Clocks().Wrote(inParts, writtenNs, afterNs);
}

bool FileStamp::OnFuse(int fd, uint64_t device) {
    const auto number = static_cast<dev_t>(device);
    return (g_kinds.Of(nullptr, fd, major(number), minor(number)) & kShowsEveryChange) == 0;
}

FileStamp FileStamp::OfOpened(const struct stat& info, Moment taken, int64_t bornNs, int fd) {
    FileStamp stamp;
    stamp.m_taken = taken;
    stamp.m_present = true;
    stamp.OfKind(FileSystemKind(nullptr, fd, major(info.st_dev), minor(info.st_dev)));
    stamp.m_device = static_cast<uint64_t>(info.st_dev);
    stamp.m_inode = static_cast<uint64_t>(info.st_ino);
    stamp.m_bornNs = bornNs;
    stamp.m_size = static_cast<int64_t>(info.st_size);
    stamp.m_modifiedNs = Nanoseconds(info.st_mtim);
    stamp.m_changedNs = Nanoseconds(info.st_ctim);
    stamp.AsTestLooks();
    stamp.ShowsTheClock();
    return stamp;
}

FileStamp FileStamp::OfFresh(const QString& path) {
    const Moment taken = Now();
    struct statx info {};
    constexpr unsigned kNeeded = STATX_INO | STATX_SIZE | STATX_MTIME | STATX_CTIME;
    const QByteArray name = QFile::encodeName(path);
    if (::statx(AT_FDCWD, name.constData(), AT_STATX_FORCE_SYNC, kNeeded | STATX_BTIME, &info) != 0 ||
        (info.stx_mask & kNeeded) != kNeeded)
        return FileStamp();
    return OfStatx(info, (uint64_t{info.stx_dev_major} << 32) | info.stx_dev_minor, taken,
                   FileSystemKind(name.constData(), -1, info.stx_dev_major, info.stx_dev_minor));
}

void FileStamp::ShowsTheClock() const {
    if (m_kernelClock) return;
    // The change time as the file system gave it. A file server's kernel gives it, and no one sets it (a file's time
    // of last write may be set to any, ahead of the clock too). A FUSE program makes it up: sshfs gives the time of
    // last write, which anyone may set, or a file copied with its times from a computer whose clock was ahead
    // carries. One later than this computer's clock may be such a time, and is passed over: a share whose clock
    // runs ahead is then known once this computer's clock has passed what its looks showed, or at once by this
    // program's writes there.
    const int64_t changedNs = m_changedNs + (g_testLook ? TestLooks().agedNs : 0);
    if (!m_showsEveryChange && changedNs > m_taken.wallNs + g_clockAheadNs) return;
    if (Clocks().MayRaise(m_device, changedNs, m_taken.bootNs)) Clocks().Saw(m_device, changedNs, Now().bootNs);
}

void FileStamp::SetTestLook(TestLook look) {
    g_testLook = look.tickNs != 0 || look.noBirth || look.agedNs != 0 || look.inode || look.clockAheadNs != 0;
    g_clockAheadNs = look.clockAheadNs;
    g_testOwnClock = look.ownClock;
    TestLooks() = std::move(look);
    Clocks().Forget();
}

void FileStamp::StepTestClock(int64_t byNs) {
    g_clockAheadNs += byNs;
}

void FileStamp::AsTestLooks() {
    if (!g_testLook) return;
    const TestLook& look = TestLooks();
    if (look.tickNs > 0) {
        const auto tick = [&](int64_t ns) { return ns - ns % look.tickNs; };
        m_modifiedNs = tick(m_modifiedNs);
        m_changedNs = tick(m_changedNs);
    }
    if (look.birthTickNs > 0 && m_bornNs != kNoBirth) m_bornNs -= m_bornNs % look.birthTickNs;
    if (look.noBirth) m_bornNs = kNoBirth;
    m_modifiedNs -= look.agedNs;
    m_changedNs -= look.agedNs;
    if (m_bornNs != kNoBirth) m_bornNs -= look.agedNs;
    if (look.inode) m_inode = look.inode(m_inode);
}

bool FileStamp::Matches(const FileStamp& other) const {
    return m_present && other.m_present && m_device == other.m_device && m_inode == other.m_inode &&
           m_bornNs == other.m_bornNs && m_size == other.m_size && m_modifiedNs == other.m_modifiedNs &&
           m_changedNs == other.m_changedNs;
}

bool FileStamp::MaybeSameFile(const FileStamp& other) const {
    return m_present && other.m_present && m_device == other.m_device && m_inode == other.m_inode &&
           (!HasBirth() || !other.HasBirth() || m_bornNs == other.m_bornNs);
}

bool FileStamp::SameFile(const FileStamp& other) const {
    return MaybeSameFile(other) && HasBirth() && other.HasBirth();
}

bool FileStamp::SameContents(const FileStamp& other) const {
    return MaybeSameFile(other) && m_size == other.m_size && m_modifiedNs == other.m_modifiedNs;
}

bool FileStamp::Settled() const {
    if (!m_present) return false;
    const int64_t lastNs = std::max(m_modifiedNs, m_changedNs);
    if (m_kernelClock) return lastNs < m_taken.wallNs - kSettleNs;
    const int64_t aheadNs = Clocks().AheadOf(m_device);
    return aheadNs != FileSystemClocks::kUnknown && lastNs < Slowed(m_taken.bootNs) + aheadNs - kSettleNs;
}

bool FileStamp::Proves(const FileStamp& later) const {
    return m_showsEveryChange && LooksUnchanged(later);
}

bool FileStamp::LooksUnchanged(const FileStamp& later) const {
    return Settled() && Matches(later);
}

}  // namespace kytdb
