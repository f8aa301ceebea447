#include "kytdb/core/FolderEntries.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>
#include <string_view>

namespace kytdb {

bool FolderEntries::Visit(const QString& folder, const std::function<void(int folderFd, const dirent& entry)>& visit) {
    DIR* dir = ::opendir(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData());
    if (!dir) return false;
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..") visit(fd, *entry);
    }
    ::closedir(dir);
    return true;
}

bool FolderEntries::IsPlainFile(int folderFd, const dirent& entry) {
    if (entry.d_type != DT_UNKNOWN) return entry.d_type == DT_REG;
    struct stat info {};
    return ::fstatat(folderFd, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
}

}  // namespace kytdb
