#include "kytdb/core/FileStamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <QFile>
#include <algorithm>

namespace kytdb {
namespace {

int64_t Nanoseconds(const struct timespec& time) {
    return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

int64_t Nanoseconds(const struct statx_timestamp& time) {
    return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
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

}  // namespace

FileStamp FileStamp::Of(const QString& path) {
    const int64_t taken = NowNs();
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        FileStamp stamp;
        stamp.m_takenNs = taken;
        return stamp;
    }
    return OfOpened(info, taken);
}

int64_t FileStamp::Now() {
    return NowNs();
}

FileStamp FileStamp::OfOpened(const struct stat& info, int64_t takenNs) {
    FileStamp stamp;
    stamp.m_takenNs = takenNs;
    stamp.m_present = true;
    stamp.m_device = static_cast<uint64_t>(info.st_dev);
    stamp.m_inode = static_cast<uint64_t>(info.st_ino);
    stamp.m_size = static_cast<int64_t>(info.st_size);
    stamp.m_modifiedNs = Nanoseconds(info.st_mtim);
    stamp.m_changedNs = Nanoseconds(info.st_ctim);
    return stamp;
}

FileStamp FileStamp::OfFresh(const QString& path) {
    FileStamp stamp;
    stamp.m_takenNs = NowNs();
    struct statx info {};
    constexpr unsigned kNeeded = STATX_INO | STATX_SIZE | STATX_MTIME | STATX_CTIME;
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_STATX_FORCE_SYNC, kNeeded, &info) != 0 ||
        (info.stx_mask & kNeeded) != kNeeded)
        return stamp;
    stamp.m_present = true;
    stamp.m_device = (uint64_t{info.stx_dev_major} << 32) | info.stx_dev_minor;
    stamp.m_inode = info.stx_ino;
    stamp.m_size = static_cast<int64_t>(info.stx_size);
    stamp.m_modifiedNs = Nanoseconds(info.stx_mtime);
    stamp.m_changedNs = Nanoseconds(info.stx_ctime);
    return stamp;
}

bool FileStamp::Matches(const FileStamp& other) const {
    return m_present && other.m_present && m_device == other.m_device && m_inode == other.m_inode &&
           m_size == other.m_size && m_modifiedNs == other.m_modifiedNs && m_changedNs == other.m_changedNs;
}

bool FileStamp::SameFile(const FileStamp& other) const {
    return m_present && other.m_present && m_device == other.m_device && m_inode == other.m_inode;
}

bool FileStamp::SameContents(const FileStamp& other) const {
    return SameFile(other) && m_size == other.m_size && m_modifiedNs == other.m_modifiedNs;
}

bool FileStamp::Settled() const {
    return m_present && std::max(m_modifiedNs, m_changedNs) < m_takenNs - kSettleNs;
}

QString FileStamp::Identity() const {
    if (!m_present) return {};
    return QStringLiteral("%1:%2:%3:%4").arg(m_device).arg(m_inode).arg(m_size).arg(m_modifiedNs);
}

}  // namespace kytdb
