#include "kytdb/core/FileStamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <utility>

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

// What a test look puts this computer's clock ahead by.
int64_t g_clockAheadNs = 0;

// The system's clock, read before a file is looked at.
int64_t NowNs() {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now) + g_clockAheadNs;
}

// How far each file system's clock is at least ahead of this computer's (negative: behind), by device, as the times
// it gave the last file this program wrote there tell. Settled reads it for every stamp, on the load's threads too;
// a write of a lock file changes it: a few slots read without a lock, written under one.
class FileSystemClocks {
public:
    void Note(uint64_t device, int64_t aheadNs) {
        const std::lock_guard<std::mutex> lock(m_writing);
        const int count = m_count.load(std::memory_order_relaxed);
        int slot = 0;
        while (slot < count && m_devices[slot].load(std::memory_order_relaxed) != device) ++slot;
        // Full: the oldest slot's file system gives way (its stamps fall back on this computer's clock).
        if (slot == kSlots) slot = m_next++ % kSlots;
        m_ahead[slot].store(aheadNs, std::memory_order_relaxed);
        m_devices[slot].store(device, std::memory_order_release);
        if (slot == count) m_count.store(count + 1, std::memory_order_release);
    }

    // For tests: what was noted goes with the look it was noted under.
    void Forget() {
        const std::lock_guard<std::mutex> lock(m_writing);
        m_count.store(0, std::memory_order_release);
        m_next = 0;
    }

    int64_t AheadOf(uint64_t device) const {
        const int count = m_count.load(std::memory_order_acquire);
        for (int slot = 0; slot < count; ++slot) {
            if (m_devices[slot].load(std::memory_order_acquire) == device)
                return m_ahead[slot].load(std::memory_order_relaxed);
        }
        return 0;
    }

private:
    static constexpr int kSlots = 16;
    std::mutex m_writing;
    std::atomic<int> m_count{0};
    int m_next = 0;
    std::array<std::atomic<uint64_t>, kSlots> m_devices{};
    std::array<std::atomic<int64_t>, kSlots> m_ahead{};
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
    FileStamp stamp;
    stamp.m_takenNs = NowNs();
    struct statx info;
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0)
        return stamp;
    return OfStatx(info, makedev(info.stx_dev_major, info.stx_dev_minor), stamp.m_takenNs);
}

FileStamp FileStamp::OfStatx(const struct statx& info, uint64_t device, int64_t takenNs) {
    FileStamp stamp;
    stamp.m_takenNs = takenNs;
    stamp.m_present = true;
    stamp.m_device = device;
    stamp.m_inode = info.stx_ino;
    stamp.m_bornNs = (info.stx_mask & STATX_BTIME) != 0 ? Nanoseconds(info.stx_btime) : kNoBirth;
    stamp.m_size = static_cast<int64_t>(info.stx_size);
    stamp.m_modifiedNs = Nanoseconds(info.stx_mtime);
    stamp.m_changedNs = Nanoseconds(info.stx_ctime);
    stamp.AsTestLooks();
    return stamp;
}

int64_t FileStamp::Now() {
    return NowNs();
}

void FileStamp::NoteWritten(int fd) {
    // Asked of the file system afresh: a network share's client may answer from what it remembers, or with times
    // its own clock gave a write it has not yet sent on.
    struct statx info {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_MTIME | STATX_CTIME, &info) != 0 ||
        (info.stx_mask & (STATX_MTIME | STATX_CTIME)) != (STATX_MTIME | STATX_CTIME))
        return;
    // Read after the look: the write's time lay before it by the file system's clock, so the difference is the
    // least that clock can be ahead. Kept as given, whatever a test look does to the stamps' times.
    const int64_t aheadNs = std::max(Nanoseconds(info.stx_mtime), Nanoseconds(info.stx_ctime)) - NowNs();
    // A stamp numbers its device as the look that made it does: by the system's number (Of, OfOpened) or by its
    // two parts (OfFresh).
    const uint64_t device = makedev(info.stx_dev_major, info.stx_dev_minor);
    const uint64_t inParts = (uint64_t{info.stx_dev_major} << 32) | info.stx_dev_minor;
    Clocks().Note(device, aheadNs);
    if (inParts != device) Clocks().Note(inParts, aheadNs);
}

FileStamp FileStamp::OfOpened(const struct stat& info, int64_t takenNs, int64_t bornNs) {
    FileStamp stamp;
    stamp.m_takenNs = takenNs;
    stamp.m_present = true;
    stamp.m_device = static_cast<uint64_t>(info.st_dev);
    stamp.m_inode = static_cast<uint64_t>(info.st_ino);
    stamp.m_bornNs = bornNs;
    stamp.m_size = static_cast<int64_t>(info.st_size);
    stamp.m_modifiedNs = Nanoseconds(info.st_mtim);
    stamp.m_changedNs = Nanoseconds(info.st_ctim);
    stamp.AsTestLooks();
    return stamp;
}

FileStamp FileStamp::OfFresh(const QString& path) {
    FileStamp stamp;
    stamp.m_takenNs = NowNs();
    struct statx info {};
    constexpr unsigned kNeeded = STATX_INO | STATX_SIZE | STATX_MTIME | STATX_CTIME;
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_STATX_FORCE_SYNC, kNeeded | STATX_BTIME, &info) !=
            0 ||
        (info.stx_mask & kNeeded) != kNeeded)
        return stamp;
    return OfStatx(info, (uint64_t{info.stx_dev_major} << 32) | info.stx_dev_minor, stamp.m_takenNs);
}

void FileStamp::SetTestLook(TestLook look) {
    g_testLook = look.tickNs != 0 || look.noBirth || look.agedNs != 0 || look.inode || look.clockAheadNs != 0;
    g_clockAheadNs = look.clockAheadNs;
    TestLooks() = std::move(look);
    Clocks().Forget();
}

void FileStamp::AsTestLooks() {
    if (!g_testLook) return;
    const TestLook& look = TestLooks();
    if (look.tickNs > 0) {
        const auto tick = [&](int64_t ns) { return ns - ns % look.tickNs; };
        m_modifiedNs = tick(m_modifiedNs);
        m_changedNs = tick(m_changedNs);
    }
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
    return m_present && std::max(m_modifiedNs, m_changedNs) < m_takenNs + Clocks().AheadOf(m_device) - kSettleNs;
}

bool FileStamp::Proves(const FileStamp& later) const {
    return Settled() && Matches(later);
}

}  // namespace kytdb
