#include "kytdb/core/FileStamp.h"

#include <sys/stat.h>

#include <QFile>

namespace kytdb {
namespace {

int64_t Nanoseconds(const struct timespec& time) {
    return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

}  // namespace

FileStamp FileStamp::Of(const QString& path) {
    FileStamp stamp;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return stamp;
    stamp.m_present = true;
    stamp.m_device = static_cast<uint64_t>(info.st_dev);
    stamp.m_inode = static_cast<uint64_t>(info.st_ino);
    stamp.m_size = static_cast<int64_t>(info.st_size);
    stamp.m_modifiedNs = Nanoseconds(info.st_mtim);
    stamp.m_changedNs = Nanoseconds(info.st_ctim);
    return stamp;
}

bool FileStamp::Matches(const FileStamp& other) const {
    return m_present && other.m_present && m_device == other.m_device && m_inode == other.m_inode &&
           m_size == other.m_size && m_modifiedNs == other.m_modifiedNs && m_changedNs == other.m_changedNs;
}

}  // namespace kytdb
