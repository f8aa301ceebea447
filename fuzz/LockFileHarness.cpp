#include "fuzz/LockFileHarness.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <map>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/KytError.h"
#include "kytdb/records/AbandonedLockFile.h"
#include "kytdb/records/CrewMemberLock.h"
#include "kytdb/records/DataFolder.h"
#include "kytdb/records/SharedFilesLock.h"

namespace kytfuzz::lockfile {
namespace {

using namespace std::chrono_literals;

const QString kCrew = QStringLiteral("Crew");

enum Layout : unsigned char {
    kFileBits = 0x03,
    kTimeBits = 0x0C,
    kReadOnly = 0x10,
};

// The files of the layout's bits 0-1.
enum class LockKind { Crew, Folder, CrewRemoval, FolderRemoval };

// The stale times the library gives each lock: a crew member's never goes by its age, the others after 30 seconds.
constexpr std::chrono::milliseconds kFolderStaleAfter = 30s;

// The last changes of the layout's bits 2-3, from now.
constexpr std::chrono::seconds kChangedAt[] = {-1h, -2s, 1h, 24h * 365};

struct Folders {
    QString data;
    // A process of this computer that has ended, and QLockFile's own file of a holder.
    qint64 endedProcess = 0;
    QByteArray lockFileOfThisProgram;
};

qint64 EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

const Folders& TheFolders() {
    static const Folders* folders = [] {
        Prepare();
        const QString root = MakeRunFolder();
        auto* made = new Folders{QDir(root).filePath(QStringLiteral("data")), EndedProcess(), {}};
        QLockFile lock(QDir(root).filePath(QStringLiteral("example.lock")));
        if (lock.tryLock(0)) {
            QFile in(QDir(root).filePath(QStringLiteral("example.lock")));
            if (in.open(QIODevice::ReadOnly)) made->lockFileOfThisProgram = in.readAll();
            lock.unlock();
        }
        return made;
    }();
    return *folders;
}

// The lock file of this program's holder, with another process or computer named.
QByteArray LockFileOf(qint64 process, const QByteArray& host) {
    QList<QByteArray> lines = TheFolders().lockFileOfThisProgram.split('\n');
    while (lines.size() < 3) lines << QByteArray();
    lines[0] = QByteArray::number(process);
    if (!host.isEmpty()) lines[2] = host;
    return lines.join('\n');
}

void Write(const QString& path, const QByteArray& bytes, std::chrono::seconds changedAt, bool readOnly) {
    QFile out(path);
    if (out.open(QIODevice::WriteOnly)) out.write(bytes);
    out.close();
    const auto when = std::chrono::system_clock::now().time_since_epoch() + changedAt;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(when);
    const timespec time{
        static_cast<time_t>(seconds.count()),
        static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(when - seconds).count())};
    const timespec times[2] = {time, time};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
    if (readOnly) ::chmod(QFile::encodeName(path).constData(), 0444);
}

// Whether a program may hold the lock whose file is at `path`, as its content and age tell: one older than the stale
// time (zero: none) holds nothing; a file that names no holder, or a process number no system gives (beyond 32 bits,
// or on this computer beyond its own type), holds nothing; one that names another computer, or a process of this
// computer that runs, may hold it.
bool MayBeHeld(const QString& path, std::chrono::seconds changedAt, std::chrono::milliseconds staleAfter) {
    if (staleAfter.count() > 0 && std::chrono::abs(changedAt) > staleAfter) return false;
    qint64 process = 0;
    QString host;
    QString application;
    if (!QLockFile(path).getLockInfo(&process, &host, &application)) return false;
    if (process <= 0 || process > std::numeric_limits<quint32>::max()) return false;
    if (!host.isEmpty() && host != QSysInfo::machineHostName()) return true;
    if (process > std::numeric_limits<pid_t>::max()) return false;
    return ::kill(static_cast<pid_t>(process), 0) == 0 || errno != ESRCH;
}

QString LockFileName(LockKind kind) {
    const QString crew = kytdb::CrewMemberLock::FileName(kCrew);
    const QString folder = kytdb::SharedFilesLock::FileName();
    switch (kind) {
        case LockKind::Crew:
            return crew;
        case LockKind::Folder:
            return folder;
        case LockKind::CrewRemoval:
            return kytdb::AbandonedLockFile::RemovalLockPath(crew);
        case LockKind::FolderRemoval:
            return kytdb::AbandonedLockFile::RemovalLockPath(folder);
    }
    return {};
}

std::map<QString, QByteArray> CrewFiles() {
    std::map<QString, QByteArray> files;
    const QDir data(TheFolders().data);
    for (const QString& name : data.entryList({kCrew + QStringLiteral(".*")}, QDir::Files)) {
        QFile in(data.filePath(name));
        files[name] = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("unreadable");
    }
    return files;
}

bool IsFolderLock(LockKind kind) {
    return kind == LockKind::Folder || kind == LockKind::FolderRemoval;
}

// Opens the crew member, as the program does before it shows them, or the folder's shared files for a change.
void TakeLock(LockKind kind, bool mayBeHeld, QStringList* faults) {
    const QString folder = TheFolders().data;
    if (!IsFolderLock(kind)) {
        kytdb::CrewMemberLock lock(folder, kCrew);
        if (lock.TryAcquire()) return;
        lock.OtherFinisher();
        if (!mayBeHeld)
            *faults << QStringLiteral("the crew member's lock was refused: ") + lock.HeldByText() + lock.Problem();
        return;
    }
    try {
        const kytdb::SharedFilesLock lock(folder);
    } catch (const kytdb::KytError& error) {
        *faults << QStringLiteral("the folder's lock was refused: ") + error.Description();
    }
}

// The folder opened, and the lock taken. A folder's lock that may be held is only looked at: the load, as every
// change of the shared files, waits seconds for it.
OpenOutcome OpenFolder(LockKind kind, bool mayBeHeld) {
    OpenOutcome outcome;
    const QString folder = TheFolders().data;
    if (IsFolderLock(kind) && mayBeHeld) {
        kytdb::Data::RemoveLeftovers(folder);
        kytdb::SharedFilesLock::IsFree(folder);
        return outcome;
    }
    try {
        kytdb::KytDatabase db;
        db.OpenDatabase(folder);
        outcome.opened = true;
        db.Pilots()->InUseElsewhere(kCrew);
        TakeLock(kind, mayBeHeld, &outcome.faults);
    } catch (const kytdb::KytError& error) {
        outcome.error = error.Description();
        outcome.faults << QStringLiteral("the folder did not open: ") + outcome.error;
    }
    return outcome;
}

}  // namespace

std::vector<QByteArray> Seeds() {
    const qint64 ended = TheFolders().endedProcess;
    const auto seed = [](unsigned char layout, const QByteArray& content) {
        return QByteArray(1, static_cast<char>(layout)) + content;
    };
    return {
        seed(0x00, LockFileOf(ended, {})),
        seed(0x04, LockFileOf(ended, {})),
        seed(0x14, LockFileOf(ended, {})),
        seed(0x08, LockFileOf(ended, "elsewhere")),
        seed(0x00, QByteArray()),
        seed(0x01, LockFileOf(ended, {})),
        seed(0x05, LockFileOf(ended, "elsewhere")),
        seed(0x06, LockFileOf(ended, {})),
        seed(0x07, LockFileOf(ended, "elsewhere")),
    };
}

OpenOutcome Open(const QByteArray& input) {
    if (input.isEmpty()) return {};
    const Folders& folders = TheFolders();
    const auto layout = static_cast<unsigned char>(input.at(0));
    const auto kind = static_cast<LockKind>(layout & kFileBits);
    const std::chrono::seconds changedAt = kChangedAt[(layout & kTimeBits) >> 2];
    QDir(folders.data).removeRecursively();
    QDir().mkpath(folders.data);
    for (const auto& [name, bytes] : SeedFiles()) Write(QDir(folders.data).filePath(name), bytes, -1h, false);
    const QString path = QDir(folders.data).filePath(LockFileName(kind));
    Write(path, input.mid(1), changedAt, layout & kReadOnly);
    // A removal lock stands beside the lock it removes, here one whose holder on this computer has ended.
    if (kind == LockKind::CrewRemoval || kind == LockKind::FolderRemoval) {
        const QString lock =
            QDir(folders.data)
                .filePath(LockFileName(kind == LockKind::CrewRemoval ? LockKind::Crew : LockKind::Folder));
        Write(lock, LockFileOf(folders.endedProcess, {}), -1h, layout & kReadOnly);
    }
    const bool mayBeHeld = MayBeHeld(path, changedAt, kind == LockKind::Crew ? 0ms : kFolderStaleAfter);
    const std::map<QString, QByteArray> crewFiles = CrewFiles();
    OpenOutcome outcome = OpenFolder(kind, mayBeHeld);
    if (CrewFiles() != crewFiles) outcome.faults << QStringLiteral("a crew file changed");
    // A read-only file in the way of the next run's removal.
    ::chmod(QFile::encodeName(path).constData(), 0644);
    return outcome;
}

}  // namespace kytfuzz::lockfile
