#include "kytdb/core/FileStamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>

#include <QFile>
#include <QStringList>
#include <algorithm>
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

// The system's clock, read before a file is looked at.
int64_t NowNs() {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

FileStamp::TestLook& TestLooks() {
    static FileStamp::TestLook look;
    return look;
}

// Whether a test put a look in force: a plain flag, so that every stamp pays one test of it.
bool g_testLook = false;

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
    g_testLook = look.tickNs != 0 || look.noBirth || look.agedNs != 0 || look.inode;
    TestLooks() = std::move(look);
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
    return m_present && std::max(m_modifiedNs, m_changedNs) < m_takenNs - kSettleNs;
}

bool FileStamp::Proves(const FileStamp& later) const {
    return Settled() && HasBirth() && Matches(later);
}

}  // namespace kytdb
