#include "fuzz/LockFileHarness.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <chrono>
#include <map>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/KytError.h"
#include "kytdb/folder/LockFile.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/folder/SharedFilesLock.h"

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

// The last changes of the layout's bits 2-3, from now: they decide nothing, and are kept so that every input kept
// means what it meant.
constexpr std::chrono::seconds kChangedAt[] = {-1h, -2s, 1h, 24h * 365};

// The lock files that earlier versions wrote (QLockFile's: process, program, computer, and the ids of the computer
// and of its start) and the one this version writes: a start for fuzzing.
const QByteArray kEarlierVersion = "4242\nkyt\nelsewhere\nmachine-id\nboot-id\n";

QString DataFolder() {
    static const QString folder = [] {
        Prepare();
        return QDir(MakeRunFolder()).filePath(QStringLiteral("data"));
    }();
    return folder;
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

QString LockFileName(LockKind kind) {
    const QString crew = kytdb::CrewMemberLock::FileName(kCrew);
    const QString folder = kytdb::SharedFilesLock::FileName();
    switch (kind) {
        case LockKind::Crew:
            return crew;
        case LockKind::Folder:
            return folder;
        case LockKind::CrewRemoval:
            return crew + QStringLiteral(".rmlock");
        case LockKind::FolderRemoval:
            return folder + QStringLiteral(".rmlock");
    }
    return {};
}

std::map<QString, QByteArray> CrewFiles() {
    std::map<QString, QByteArray> files;
    const QDir data(DataFolder());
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
// Nobody holds the lock: whatever its file says, it is taken, unless this user may not write the file.
void TakeLock(LockKind kind, bool writable, QStringList* faults) {
    const QString folder = DataFolder();
    if (!IsFolderLock(kind)) {
        kytdb::CrewMemberLock lock(folder, kCrew);
        if (lock.TryAcquire() || !writable) return;
        *faults << QStringLiteral("the crew member's lock was refused: ") + lock.HeldByText() + lock.Problem();
        return;
    }
    try {
        const kytdb::SharedFilesLock lock(folder);
    } catch (const kytdb::KytError& error) {
        if (writable) *faults << QStringLiteral("the folder's lock was refused: ") + error.Description();
    }
}

// The folder opened, which only looks at the locks, and the lock taken.
OpenOutcome OpenFolder(LockKind kind, bool writable) {
    OpenOutcome outcome;
    try {
        kytdb::KytDatabase db;
        db.OpenDatabase(DataFolder());
        outcome.opened = true;
        db.Pilots()->InUseElsewhere(kCrew);
        TakeLock(kind, writable, &outcome.faults);
    } catch (const kytdb::KytError& error) {
        outcome.error = error.Description();
        outcome.faults << QStringLiteral("the folder did not open: ") + outcome.error;
    }
    return outcome;
}

}  // namespace

std::vector<QByteArray> Seeds() {
    const auto seed = [](unsigned char layout, const QByteArray& content) {
        return QByteArray(1, static_cast<char>(layout)) + content;
    };
    return {
        seed(0x00, kEarlierVersion),          seed(0x04, kytdb::LockFile::Contents()),
        seed(0x14, kEarlierVersion),          seed(0x08, QByteArray()),
        seed(0x01, kytdb::LockFile::Contents()), seed(0x05, kEarlierVersion),
        seed(0x06, kEarlierVersion),          seed(0x07, QByteArray("\n\n\n")),
    };
}

OpenOutcome Open(const QByteArray& input) {
    if (input.isEmpty()) return {};
    const QString data = DataFolder();
    const auto layout = static_cast<unsigned char>(input.at(0));
    const auto kind = static_cast<LockKind>(layout & kFileBits);
    const std::chrono::seconds changedAt = kChangedAt[(layout & kTimeBits) >> 2];
    QDir(data).removeRecursively();
    QDir().mkpath(data);
    for (const auto& [name, bytes] : SeedFiles()) Write(QDir(data).filePath(name), bytes, -1h, false);
    const QString path = QDir(data).filePath(LockFileName(kind));
    const bool readOnly = (layout & kReadOnly) != 0;
    Write(path, input.mid(1), changedAt, readOnly);
    // An earlier version's removal lock is no matter: only the lock beside it, which it took with it, counts.
    const bool removal = kind == LockKind::CrewRemoval || kind == LockKind::FolderRemoval;
    const bool writable = removal || !readOnly || ::geteuid() == 0;
    const std::map<QString, QByteArray> crewFiles = CrewFiles();
    OpenOutcome outcome = OpenFolder(kind, writable);
    if (CrewFiles() != crewFiles) outcome.faults << QStringLiteral("a crew file changed");
    // A read-only file in the way of the next run's removal.
    ::chmod(QFile::encodeName(path).constData(), 0644);
    return outcome;
}

}  // namespace kytfuzz::lockfile
