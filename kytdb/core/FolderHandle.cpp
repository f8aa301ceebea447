#include "kytdb/core/FolderHandle.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/SafeFile.h"

namespace kytdb {
namespace {

// The folders this program makes hold two levels; a deeper tree is no folder of ours and is not gone down further.
constexpr int kMaxTreeDepth = 8;

QByteArray Native(const QString& name) {
    return QFile::encodeName(name);
}

int OpenFolderAt(int parent, const QByteArray& name) {
    return ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

void SetReason(QString* error, int errorNumber) {
    if (error) *error = ErrorDescriptions::MoveReason(errorNumber);
}

// Calls `visit` with each entry of the folder but "." and "..", as the system lists them.
template <typename Visit>
void ForEachEntry(int folder, Visit&& visit) {
    // The listing takes a descriptor of its own, so that closing it leaves `folder` open.
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) return;
    DIR* dir = ::fdopendir(listed);
    if (!dir) {
        ::close(listed);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        // "." and "..", told apart by their first bytes: a folder of thousands of entries is not measured.
        const char* name = entry->d_name;
        if (name[0] != '.' || (name[1] != '\0' && (name[1] != '.' || name[2] != '\0'))) visit(*entry);
    }
    ::closedir(dir);
}

std::vector<QByteArray> EntryNames(int folder) {
    std::vector<QByteArray> names;
    ForEachEntry(folder, [&](const dirent& entry) { names.emplace_back(entry.d_name); });
    return names;
}

// Removes an entry of the folder, waiting while a file server keeps it busy (SafeFile::WaitWhileBusy); one gone
// already is removed. False, with `failure` set where it is 0 still, when it stays.
bool RemoveEntryAt(int folder, const QByteArray& name, int flags, int& failure) {
    for (int attempt = 0; ::unlinkat(folder, name.constData(), flags) != 0;) {
        if (SafeFile::WaitWhileBusy(errno, attempt)) continue;
        if (errno == ENOENT) return true;
        if (failure == 0) failure = errno;
        return false;
    }
    return true;
}

// `failure` keeps the system's error of the first entry that stayed, 0 while every one went.
bool RemoveTreeAt(int parent, const QByteArray& name, int depth, int& failure) {
    const int folder = depth > kMaxTreeDepth ? -1 : OpenFolderAt(parent, name);
    if (folder < 0) {
        if (depth <= kMaxTreeDepth && errno == ENOENT) return true;
        if (failure == 0) failure = depth > kMaxTreeDepth ? ENOTEMPTY : errno;
        return false;
    }
    bool whole = true;
    for (const QByteArray& entry : EntryNames(folder)) {
        struct stat info = {};
        const bool isFolder =
            ::fstatat(folder, entry.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
        // A folder swapped for a link meanwhile fails to open as a folder and stays.
        const bool removed =
            isFolder ? RemoveTreeAt(folder, entry, depth + 1, failure) : RemoveEntryAt(folder, entry, 0, failure);
        whole = whole && removed;
    }
    ::close(folder);
    return RemoveEntryAt(parent, name, AT_REMOVEDIR, failure) && whole;
}

}  // namespace

FolderHandle::FolderHandle(const QString& path)
    : FolderHandle(::open(Native(path.isEmpty() ? QStringLiteral(".") : path).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

FolderHandle::FolderHandle(int fd) : m_fd(fd), m_openFailure(fd >= 0 ? 0 : errno != 0 ? errno : EBADF) {}

FolderHandle::~FolderHandle() {
    if (m_fd >= 0) ::close(m_fd);
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept : m_fd(other.m_fd), m_openFailure(other.m_openFailure) {
    other.m_fd = -1;
}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = other.m_fd;
        m_openFailure = other.m_openFailure;
        other.m_fd = -1;
    }
    return *this;
}

FolderHandle FolderHandle::Sub(const QString& name) const {
    if (!IsOpen()) {
        // Not looked into: a folder of one that could not be opened fails for the same reason.
        errno = m_openFailure != 0 ? m_openFailure : EBADF;
        return FolderHandle(-1);
    }
    return FolderHandle(OpenFolderAt(m_fd, Native(name)));
}

namespace {

FolderHandle::EntryType TypeOfMode(mode_t mode) {
    using EntryType = FolderHandle::EntryType;
    if (S_ISLNK(mode)) return EntryType::Link;
    if (S_ISDIR(mode)) return EntryType::Folder;
    return S_ISREG(mode) ? EntryType::File : EntryType::Other;
}

}  // namespace

FolderHandle::EntryType FolderHandle::TypeOf(const QString& name) const {
    struct stat info = {};
    if (!IsOpen() || ::fstatat(m_fd, Native(name).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return EntryType::Missing;
    return TypeOfMode(info.st_mode);
}

std::optional<FolderHandle::EntryType> FolderHandle::FreshTypeOf(const QString& name) const {
    if (!IsOpen()) return std::nullopt;
    // A FUSE client asks its file system again at a forced look, where the entry's cached attributes would answer.
    struct statx info = {};
    if (::statx(m_fd, Native(name).constData(), AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC, STATX_TYPE, &info) != 0) {
        if (errno == ENOENT) return EntryType::Missing;
        return std::nullopt;
    }
    return TypeOfMode(info.stx_mode);
}

std::optional<bool> FolderHandle::Lists(const QString& name) const {
    if (!IsOpen()) return std::nullopt;
    const int listed = ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!dir) {
        if (listed >= 0) ::close(listed);
        return std::nullopt;
    }
    const QByteArray wanted = Native(name);
    bool found = false;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if ((found = wanted == entry->d_name)) break;
    }
    // A listing cut short by an error tells nothing of the entries it did not reach.
    const bool whole = found || errno == 0;
    ::closedir(dir);
    if (!whole) return std::nullopt;
    return found;
}

QStringList FolderHandle::FoldersStartingWith(const QStringList& prefixes, QStringList* others,
                                              QStringList* undecodable) const {
    QStringList found;
    if (!IsOpen()) return found;
    std::vector<QByteArray> nativePrefixes;
    for (const QString& prefix : prefixes) nativePrefixes.push_back(Native(prefix));
    // What every prefix begins with is asked first: the many entries of other names (the crew files, the lock files,
    // which stay for good) are passed over at their first bytes, without measuring their names.
    QByteArray common = nativePrefixes.empty() ? QByteArray() : nativePrefixes.front();
    for (const QByteArray& prefix : nativePrefixes) {
        qsizetype same = 0;
        while (same < common.size() && same < prefix.size() && common[same] == prefix[same]) ++same;
        common.truncate(same);
    }
    const auto startsWith = [](const char* name, const QByteArray& prefix) {
        return std::strncmp(name, prefix.constData(), static_cast<size_t>(prefix.size())) == 0;
    };
    ForEachEntry(m_fd, [&](const dirent& entry) {
        if (!startsWith(entry.d_name, common) ||
            std::none_of(nativePrefixes.begin(), nativePrefixes.end(),
                         [&](const QByteArray& prefix) { return startsWith(entry.d_name, prefix); }))
            return;
        const QString name = TextOfName(entry.d_name);
        if (name.isEmpty()) {
            if (undecodable) *undecodable << ShownName(entry.d_name);
            return;
        }
        // Where the system does not tell the kind of entry, it is looked at: a link is never taken for its folder.
        struct stat info = {};
        const bool isFolder = entry.d_type == DT_DIR ||
                              (entry.d_type == DT_UNKNOWN &&
                               ::fstatat(m_fd, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode));
        if (isFolder) {
            found << name;
        } else if (others && ::fstatat(m_fd, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) == 0) {
            // An entry gone since the listing saw it (a change that ended meanwhile) is nothing left over.
            *others << name;
        }
    });
    std::stable_sort(found.begin(), found.end(), [](const QString& one, const QString& other) {
        return one.compare(other, Qt::CaseInsensitive) < 0;
    });
    return found;
}

QString FolderHandle::TextOfName(const char* nativeName) {
    // Every listing passes each of a data folder's thousand names here, nearly all of them ASCII: ASCII is its own
    // UTF-8, so such a name is its text without a decoding checked by its encoding.
    unsigned char any = 0;
    const char* end = nativeName;
    for (; *end != '\0'; ++end) any |= static_cast<unsigned char>(*end);
    if (any < 0x80) return QString::fromLatin1(nativeName, end - nativeName);
    const QByteArray bytes(nativeName, end - nativeName);
    QString text = QFile::decodeName(bytes);
    return QFile::encodeName(text) == bytes ? text : QString();
}

QString FolderHandle::ShownName(const QString& text) {
    if (!text.contains(u'\\')) return text;
    QString shown = text;
    return shown.replace(u'\\', QStringLiteral("\\x5C"));
}

QString FolderHandle::ShownName(const char* nativeName) {
    if (QString text = TextOfName(nativeName); !text.isEmpty() || *nativeName == '\0') return ShownName(text);
    const QByteArray bytes(nativeName);
    QString shown;
    for (qsizetype at = 0; at < bytes.size();) {
        // The length of the sequence its first byte begins; a byte that begins none is one of its own.
        const auto lead = static_cast<unsigned char>(bytes[at]);
        const qsizetype length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        const QByteArray piece = bytes.mid(at, length);
        // Decoded only where it encodes back to the same bytes: an overlong form, a surrogate, a sequence cut short
        // or a lone continuation byte does not.
        const QString decoded = piece.size() == length ? QString::fromUtf8(piece) : QString();
        if (lead != '\\' && !decoded.isEmpty() && decoded.toUtf8() == piece) {
            shown += decoded;
            at += length;
        } else {
            shown += QStringLiteral("\\x") + QString::number(lead, 16).toUpper().rightJustified(2, u'0');
            ++at;
        }
    }
    return shown;
}

std::optional<QByteArray> FolderHandle::Read(const QString& name, qint64 maxBytes, int* failure) const {
    if (failure) *failure = 0;
    if (!IsOpen()) return std::nullopt;
    // Not blocking: a pipe put in a file's place must not stop the program.
    const int fd = ::openat(m_fd, Native(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (failure) *failure = errno;
        return std::nullopt;
    }
    QFile file;
    struct stat info = {};
    std::optional<QByteArray> bytes;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= maxBytes &&
        file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        // As much as the file holds, and a byte more to see it grow: a buffer of the largest size allowed would be
        // taken (and cleared) at every read.
        bytes = file.read(info.st_size + 1);
        if (bytes->size() > info.st_size) bytes->append(file.read(maxBytes + 1 - bytes->size()));
        if (file.error() != QFileDevice::NoError || bytes->size() > maxBytes) bytes.reset();
    }
    ::close(fd);
    return bytes;
}

bool FolderHandle::MoveTo(const QString& name, const FolderHandle& to, const QString& toName, QString* error,
                          bool* moved) const {
    if (moved) *moved = false;
    if (!IsOpen() || !to.IsOpen()) {
        SetReason(error, EBADF);
        return false;
    }
    const QByteArray from = Native(name);
    const QByteArray target = Native(toName);
    for (int attempt = 0; ::renameat(m_fd, from.constData(), to.m_fd, target.constData()) != 0;) {
        if (SafeFile::WaitWhileBusy(errno, attempt)) continue;
        SetReason(error, errno);
        return false;
    }
    if (moved) *moved = true;
    // Both folders are synced whatever the first answers: the entry has left the one and reached the other.
    const bool synced = to.Sync(error);
    return (m_fd == to.m_fd || Sync(synced ? error : nullptr)) && synced;
}

bool FolderHandle::Remove(const QString& name, QString* error) const {
    if (!IsOpen()) {
        SetReason(error, EBADF);
        return false;
    }
    const QByteArray entry = Native(name);
    for (int attempt = 0; ::unlinkat(m_fd, entry.constData(), 0) != 0;) {
        if (SafeFile::WaitWhileBusy(errno, attempt)) continue;
        SetReason(error, errno);
        return false;
    }
    return true;
}

bool FolderHandle::RemoveTree(const QString& name, QString* error) const {
    int failure = IsOpen() ? 0 : EBADF;
    if (failure == 0 && RemoveTreeAt(m_fd, Native(name), 0, failure)) return true;
    SetReason(error, failure);
    return false;
}

bool FolderHandle::Sync(QString* error) const {
    if (!IsOpen() || ::fsync(m_fd) == 0 || ErrorDescriptions::IsSyncNotOffered(errno)) return true;
    if (error) *error = ErrorDescriptions::SyncReason(errno);
    return false;
}

}  // namespace kytdb
