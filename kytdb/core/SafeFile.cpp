#include "kytdb/core/SafeFile.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "kytdb/core/EntryKind.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/ProgramNotice.h"
#include "kytdb/core/SharedFolderMode.h"
#include "kytdb/core/WriteGate.h"

namespace kytdb::SafeFile {
namespace {

// A temporary file of a rewrite is named ".kyt-save-<target>-<random part>": hidden, with the library's own mark and
// a random part, so that no name a user gives a file (a copy "Ann.60L.backup", "Ann.60L.before") is ever taken for
// one, and a load removes only what the library made.
const QString kTemporaryMark = QStringLiteral(".kyt-save-");
constexpr qsizetype kRandomLength = 8;
// Tries at a fresh name when one is taken; the random part makes even a second one almost never needed.
constexpr int kNameAttempts = 64;

bool IsAsciiLetterOrDigit(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

QString RandomPart() {
    static constexpr char kCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString part;
    for (qsizetype i = 0; i < kRandomLength; ++i) {
        part += QLatin1Char(kCharacters[QRandomGenerator::system()->bounded(int(sizeof(kCharacters) - 1))]);
    }
    return part;
}

QString TemporaryPathFor(const QString& path) {
    const QFileInfo target(path);
    return target.dir().filePath(kTemporaryMark + target.fileName() + u'-' + RandomPart());
}

// What tells the program of a file whose group a rewrite could not keep, each file once.
ProgramNotice& TheGroupNotice() {
    static ProgramNotice notice;
    return notice;
}

QString GroupName(gid_t group) {
    std::vector<char> buffer(16384);
    struct group entry {};
    struct group* found = nullptr;
    if (::getgrgid_r(group, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->gr_name);
    return QString::number(group);
}

// A group that a replacement could not keep, told only once the replacement is in place: a save that then fails
// (a folder with the sticky bit refuses to replace another user's file) changed no file's group.
struct LostGroup {
    bool lost = false;
    gid_t kept = 0;
    gid_t made = 0;
};

void TellGroupChanged(const QString& path, gid_t kept, gid_t made) {
    TheGroupNotice().SayOnce(QFileInfo(path).absoluteFilePath(), [&] {
        return QStringLiteral("The file '") + path + QStringLiteral("' now belongs to the group '") + GroupName(made) +
               QStringLiteral("': it was saved by a user outside its group '") + GroupName(kept) +
               QStringLiteral("', which may no longer be able to change it.");
    });
}

// The replacement keeps the owner and group of the file it replaces where the saver may give them (the owner only
// as root, the group as one of its members): a rename would otherwise hand the file to the saver, and in a folder a
// group shares, the other members could no longer save it. A group that cannot be kept leaves the save as safe as
// ever and is noted in `lost`, for the caller to tell once the replacement is in place.
void TakeTargetsOwners(int fd, const struct stat& existing, LostGroup& lost) {
    struct stat made {};
    if (::fstat(fd, &made) != 0) return;
    const uid_t owner = made.st_uid == existing.st_uid ? static_cast<uid_t>(-1) : existing.st_uid;
    const gid_t group = made.st_gid == existing.st_gid ? static_cast<gid_t>(-1) : existing.st_gid;
    if (owner == static_cast<uid_t>(-1) && group == static_cast<gid_t>(-1)) return;
    if (::fchown(fd, owner, group) == 0 || group == static_cast<gid_t>(-1)) return;
    if (owner != static_cast<uid_t>(-1) && ::fchown(fd, static_cast<uid_t>(-1), group) == 0) return;
    lost = {true, existing.st_gid, made.st_gid};
}

// In a folder with the sticky bit only the owner of a file, the folder's owner or root may replace the file.
bool StickyBitRefusesReplacing(const QString& path) {
    const uid_t self = ::geteuid();
    struct stat file {};
    struct stat folder {};
    if (self == 0 || ::lstat(QFile::encodeName(path).constData(), &file) != 0 || file.st_uid == self) return false;
    if (::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder) != 0) return false;
    return (folder.st_mode & S_ISVTX) != 0 && folder.st_uid != self;
}

// The replacement keeps the owners and permissions of the file it replaces (`existing`, none for a new file); a new
// file has what the user's umask gives, or in a folder a group shares, what the group needs. The permissions come
// last: a change of owner clears the set-user and set-group bits.
bool KeepTargetsMode(int fd, const QString& path, const struct stat* existing, LostGroup& lost) {
    if (!existing) {
        SharedFolderMode::Apply(fd, QFileInfo(path).absolutePath());
        return true;
    }
    TakeTargetsOwners(fd, *existing, lost);
    return ::fchmod(fd, existing->st_mode & 07777) == 0;
}

bool TakeTargetsMode(int fd, const QString& path, LostGroup& lost) {
    struct stat existing {};
    const bool exists = ::stat(QFile::encodeName(path).constData(), &existing) == 0;
    return KeepTargetsMode(fd, path, exists ? &existing : nullptr, lost);
}

// A file without a name in the target's folder, where the system makes one and can name it afterwards: a kill while
// it is written leaves nothing behind. -1 where it cannot.
int OpenUnnamed(const QString& path) {
    static const bool canName = ::access("/proc/self/fd", X_OK) == 0;
    if (!canName) return -1;
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    return ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

// Gives the file without a name a temporary name for the rename; false with errno telling why.
bool NameUnnamed(int fd, const QString& path, QString& temporary) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temporary = TemporaryPathFor(path);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, QFile::encodeName(temporary).constData(),
                     AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST) break;
    }
    temporary.clear();
    return false;
}

// A new file under a temporary name, where no file without a name can be made; -1 with errno telling why.
int CreateNamed(const QString& path, QString& temporary) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temporary = TemporaryPathFor(path);
        const int fd = ::open(QFile::encodeName(temporary).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            if (fd < 0) temporary.clear();
            return fd;
        }
    }
    temporary.clear();
    return -1;
}

// Writes the bytes to a new file beside the target under a temporary name in `temporary`, and puts the file on the
// disk: renaming a file whose bytes may still be only in memory could leave an empty file after a power cut. The sync
// comes once the file has its name: synced before, a file without a name is on the disk with no name and no link, and
// on a file system without a journal (ext2, ext4 made without one) a power cut after the rename can leave the folder
// entry pointing at an inode the check then clears, losing old and new file alike. One sync either way. 0, or the
// system's error number; a failure leaves no file behind.
int WriteTemporary(const QString& path, const QByteArray& bytes, const struct stat* existing, QString& temporary,
                   LostGroup& lost) {
    temporary.clear();
    int fd = OpenUnnamed(path);
    const bool unnamed = fd >= 0;
    if (!unnamed) fd = CreateNamed(path, temporary);
    if (fd < 0) return errno;
    int failure = KeepTargetsMode(fd, path, existing, lost) && WriteAllAt(fd, 0, bytes) ? 0 : errno;
    if (failure == 0 && unnamed && !NameUnnamed(fd, path, temporary)) failure = errno;
    if (failure == 0 && ::fsync(fd) != 0) failure = errno;
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure != 0 && !temporary.isEmpty()) ::unlink(QFile::encodeName(temporary).constData());
    return failure;
}

// A file just made by OpenForWriting: it gets the access a shared folder asks for.
int Created(int fd, const QString& path) {
    if (fd >= 0) SharedFolderMode::Apply(fd, QFileInfo(path).absolutePath());
    return fd;
}

WriteOutcome Refuse(const QString& path, WriteFailure& failure) {
    failure = {WriteFailure::Kind::Refusal, LinkRefusal(path)};
    return NotWritten;
}

// Puts the folder holding `path` on the disk (see SyncFolder), with why not in `failure`.
bool SyncFolderOf(const QString& path, WriteFailure* failure) {
    // Opened here, without a FolderHandle, as every save passes here; the answer is taken as FolderHandle::Sync takes
    // it.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    const bool synced = ::fsync(fd) == 0 || ErrorDescriptions::IsSyncNotOffered(errno);
    if (!synced && failure) *failure = WriteFailure::OfSync(errno);
    ::close(fd);
    return synced;
}

// What tells the program of a write that stands though the disk reported an error as it was put on it.
ProgramNotice& TheDiskErrorNotice() {
    static ProgramNotice notice;
    return notice;
}

void TellDiskErrorOf(const QString& path, const QString& reason) {
    TheDiskErrorNotice().Say(QStringLiteral("The file '") + path + QStringLiteral("' was saved, but ") + reason + u'.');
}

// Renames `from` over `to` and syncs both folders: not written where the rename failed, written with a disk error
// where it was made but a folder's sync reported one (the file has moved, and may not stay moved after a power cut).
WriteOutcome MoveOver(const QString& from, const QString& to, WriteFailure& failure) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    for (int attempt = 0; std::rename(source.constData(), target.constData()) != 0;) {
        if (WaitWhileBusy(errno, attempt)) continue;
        failure = WriteFailure::OfMove(errno);
        return NotWritten;
    }
    // Both folders are synced whatever the first answers: the file has left the one and reached the other.
    const bool synced = SyncFolderOf(to, &failure);
    const bool sameFolder = QFileInfo(from).absolutePath() == QFileInfo(to).absolutePath();
    return (sameFolder || SyncFolderOf(from, synced ? &failure : nullptr)) && synced ? Written : WrittenWithDiskError;
}

}  // namespace

WriteOutcome Write(const QString& path, const QByteArray& bytes, WriteFailure& failure, DiskErrorTelling telling) {
    // One look at the target serves the refusal of a link and the owners and permissions its replacement keeps.
    const QByteArray target = QFile::encodeName(path);
    struct stat existing {};
    const bool exists = ::lstat(target.constData(), &existing) == 0;
    if (exists && S_ISLNK(existing.st_mode)) return Refuse(path, failure);
    // What is not a regular file (a folder, a FIFO) is not the library's to replace.
    if (const QString odd = exists ? EntryKind::OddEntry(path) : QString(); !odd.isEmpty()) {
        failure = {WriteFailure::Kind::Refusal, ErrorDescriptions::NotADataFile(path, odd)};
        return NotWritten;
    }
    if (QString refusal = WriteGate::Refusal(path); !refusal.isEmpty()) {
        failure = {WriteFailure::Kind::Refusal, std::move(refusal)};
        return NotWritten;
    }
    // A file this user may not write stays as it is, as it would for a write in place: a rename would go round its
    // permissions.
    if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
        failure = WriteFailure::OfSystem(errno);
        return NotWritten;
    }
    QString temporary;
    LostGroup lost;
    const int written = WriteTemporary(path, bytes, exists ? &existing : nullptr, temporary, lost);
    failure = written == 0 ? WriteFailure() : WriteFailure::OfSystem(written);
    // A link put in the file's place after the look above would be replaced by the rename, not written through; it
    // is refused all the same, as links are.
    const bool linked = written == 0 && IsLink(path);
    const WriteOutcome outcome = written == 0 && !linked ? MoveOver(temporary, path, failure) : NotWritten;
    if (outcome != NotWritten) {
        if (lost.lost) TellGroupChanged(path, lost.kept, lost.made);
        if (outcome == WrittenWithDiskError && telling == TellDiskError) TellDiskErrorOf(path, failure.Reason());
        return outcome;
    }
    if (written == 0) ::unlink(QFile::encodeName(temporary).constData());
    if (linked) return Refuse(path, failure);
    return NotWritten;
}

WriteOutcome Write(const QString& path, const QByteArray& bytes, QString* error, DiskErrorTelling telling) {
    WriteFailure failure;
    const WriteOutcome outcome = Write(path, bytes, failure, telling);
    if (outcome != Written && error) *error = failure.Reason();
    return outcome;
}

bool IsLink(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

QString LinkRefusal(const QString& path) {
    const QString odd = EntryKind::OddEntry(path);
    return odd.isEmpty() ? ErrorDescriptions::LinkRefusal(path) : ErrorDescriptions::NotADataFile(path, odd);
}

int OpenForWriting(const QString& path, int flags) {
    struct stat info {};
    return OpenForWriting(path, flags, info);
}

int OpenForWriting(const QString& path, int flags, struct stat& info) {
    // Refused as the system refuses a file this user may not write; FailureReason tells the gate's reason.
    if ((flags & O_ACCMODE) != O_RDONLY && !WriteGate::Refusal(path).isEmpty()) {
        errno = EACCES;
        return -1;
    }
    // Only a regular file is opened, without waiting: a FIFO at the name would hold the program for ever.
    if ((flags & O_CREAT) == 0) return EntryKind::OpenRegular(path, flags | O_NOFOLLOW, info);
    if ((flags & O_EXCL) != 0) return Created(EntryKind::OpenRegular(path, flags | O_NOFOLLOW, info), path);
    // The file that is there is opened as it is; only one made here is given the access a shared folder asks for.
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const int fd = EntryKind::OpenRegular(path, (flags & ~O_CREAT) | O_NOFOLLOW, info);
        if (fd >= 0 || errno != ENOENT) return fd;
        const int made = EntryKind::OpenRegular(path, flags | O_EXCL | O_NOFOLLOW, info);
        if (made >= 0 || errno != EEXIST) return Created(made, path);
    }
    return -1;
}

WriteFailure FailureOf(const QString& path, int failure) {
    using Kind = WriteFailure::Kind;
    // A folder, a FIFO or a link that leads nowhere at the name is named as what it is, whatever the system said.
    if (const QString odd = EntryKind::OddEntry(path); !odd.isEmpty())
        return {Kind::Refusal, ErrorDescriptions::NotADataFile(path, odd)};
    if (failure == EACCES) {
        if (QString refusal = WriteGate::Refusal(path); !refusal.isEmpty()) return {Kind::Refusal, std::move(refusal)};
    }
    if (failure == ELOOP && IsLink(path)) return {Kind::Refusal, LinkRefusal(path)};
    return WriteFailure::OfSystem(failure);
}

QString FailureReason(const QString& path, int failure) {
    return FailureOf(path, failure).Reason();
}

bool SyncFolder(const QString& path, QString* error) {
    WriteFailure failure;
    const bool synced = SyncFolderOf(path, &failure);
    if (!synced && error) *error = failure.Reason();
    return synced;
}

bool SyncFile(const QString& path, QString* error) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = FailureReason(path, errno);
        return false;
    }
    const bool synced = ::fdatasync(fd) == 0;
    if (!synced && error) *error = ErrorDescriptions::SyncReason(errno);
    ::close(fd);
    return synced;
}

bool WaitWhileBusy(int failure, int& attempt) {
    // 10, 20, 40, 80 ms, then 100 ms at a time: about a second in all.
    constexpr int kAttempts = 12;
    if (failure != EBUSY || attempt >= kAttempts) {
        errno = failure;
        return false;
    }
    const int waitMs = attempt < 4 ? 10 << attempt : 100;
    ++attempt;
    std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
    return true;
}

bool Rename(const QString& from, const QString& to, QString* error) {
    WriteFailure failure;
    const bool moved = MoveOver(from, to, failure) == Written;
    if (!moved && error) *error = failure.Reason();
    return moved;
}

bool WriteAllAt(int fd, qint64 offset, const QByteArray& bytes) {
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done),
                                   static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

bool TakeOwners(const QString& file, const QString& from) {
    const int fd = OpenForWriting(file, O_RDONLY);
    if (fd < 0) return false;
    LostGroup lost;
    const bool taken = TakeTargetsMode(fd, from, lost);
    ::close(fd);
    // The caller's rename comes after this; one that the folder's sticky bit will refuse changes no file's group.
    if (lost.lost && !StickyBitRefusesReplacing(from)) TellGroupChanged(from, lost.kept, lost.made);
    return taken;
}

void SetGroupChangeNotice(std::function<void(const QString& text)> notice) {
    TheGroupNotice().Install(std::move(notice));
}

void SetDiskErrorNotice(std::function<void(const QString& text)> notice) {
    TheDiskErrorNotice().Install(std::move(notice));
}

bool HasTemporaryMark(const char* fileName) {
    static const QByteArray mark = kTemporaryMark.toLatin1();
    return std::strncmp(fileName, mark.constData(), static_cast<size_t>(mark.size())) == 0;
}

QString LeftoverTarget(const QString& fileName) {
    const qsizetype dash = fileName.size() - kRandomLength - 1;
    if (!fileName.startsWith(kTemporaryMark) || dash <= kTemporaryMark.size() || fileName[dash] != u'-') return {};
    for (qsizetype i = dash + 1; i < fileName.size(); ++i) {
        if (!IsAsciiLetterOrDigit(fileName[i])) return {};
    }
    return fileName.mid(kTemporaryMark.size(), dash - kTemporaryMark.size());
}

}  // namespace kytdb::SafeFile
