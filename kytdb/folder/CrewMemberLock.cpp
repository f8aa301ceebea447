#include "kytdb/folder/CrewMemberLock.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSysInfo>
#include <atomic>

#include "kytdb/core/BoundedMemo.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/folder/LeftoverFiles.h"
#include "kytdb/folder/LockedWrites.h"

namespace kytdb {
namespace {

const QString kSuffix = QStringLiteral(".kytlock");

// The locks this program holds, by lock file, so that a second lock of the same crew member in this program
// knows it is this program's, and a rename carries the held lock over to the new name.
struct HeldLocks {
    QMutex mutex;
    QHash<QString, CrewMemberLock*> byPath;
};

HeldLocks& Held() {
    static HeldLocks held;
    return held;
}

QString MakeLockPath(const QString& folder, const QString& name) {
    return QDir::cleanPath(
        QDir(folder.isEmpty() ? QStringLiteral(".") : folder).absoluteFilePath(CrewMemberLock::FileName(name)));
}

// More than the crew members a program asks about over and over.
constexpr qsizetype kKnownPaths = 1024;

// Every save and refresh asks whether this program holds the crew member, and folding the name's letter case costs
// more than the save's own work in memory: the paths in an absolute folder are kept (a relative folder names
// another once the working folder changes).
QString LockPath(const QString& folder, const QString& name) {
    if (!folder.startsWith(u'/')) return MakeLockPath(folder, name);
    static BoundedMemo<std::pair<QString, QString>, QString> known(kKnownPaths);
    return known.Get({folder, name}, [&] { return MakeLockPath(folder, name); });
}

CrewMemberLock::BeforeRelease g_beforeRelease = nullptr;

CrewMemberLock* HolderInThisProgram(const QString& path) {
    QMutexLocker locker(&Held().mutex);
    return Held().byPath.value(path, nullptr);
}

// Why no lock can be had in a folder where this program may make no lock file, or whose file system takes none.
QString FolderLockProblem(const QString& lockPath, int failure) {
    const QString reason = QStringLiteral(" (") + ErrorDescriptions::SystemReason(failure) + u')';
    if (LockFile::RefusesLocks(failure)) {
        return QStringLiteral("the file system of the folder does not keep the lock of the lock file '") + lockPath +
               u'\'' + reason;
    }
    if (QFileInfo::exists(lockPath))
        return QStringLiteral("this user may not write the folder of the lock file '") + lockPath + u'\'' + reason;
    return QStringLiteral("the lock file '") + lockPath + QStringLiteral("' could not be made") + reason;
}

}  // namespace

CrewMemberLock::CrewMemberLock(const QString& folder, const QString& name)
    : m_folder(folder), m_name(name), m_path(LockPath(folder, name)) {}

CrewMemberLock::~CrewMemberLock() {
    Release();
}

QString CrewMemberLock::FileName(const QString& name) {
    return u'.' + name.toCaseFolded() + kSuffix;
}

bool CrewMemberLock::IsLockFileName(const QString& fileName) {
    return fileName.size() > kSuffix.size() + 1 && fileName.startsWith(u'.') && fileName.endsWith(kSuffix);
}

bool CrewMemberLock::HeldElsewhere() {
    return !TryAcquire() && Refuses();
}

bool CrewMemberLock::SeenHeldElsewhere() {
    return !Look() && Refuses();
}

bool CrewMemberLock::Refuses() const {
    if (IsHeld() || HeldByThisProgram()) return false;
    // Where no lock can be had in the whole folder, every write of it is refused all the same: the caller views.
    return m_notALock || m_problem.isEmpty() || LockedWrites::FolderTakesLocks(m_folder);
}

QString CrewMemberLock::CauseText() const {
    if (m_problem.isEmpty()) return HeldByText();
    return ViewOnlyLead(m_name) + m_problem + QStringLiteral(", so this program changes none of their files");
}

QString CrewMemberLock::ViewOnlyLead(const QString& name) {
    return u'\'' + name + QStringLiteral("' is open for viewing only: ");
}

QString CrewMemberLock::RefusalText() const {
    return m_problem.isEmpty() ? HeldByText() + QStringLiteral(". Please close it there and try again.") : CauseText();
}

bool CrewMemberLock::Refused(LockFile::State state, const LockFile::Holder& holder, const QString& problem) {
    m_holder = holder;
    if (state != LockFile::State::HeldElsewhere) m_problem = problem;
    m_notALock = state == LockFile::State::NotALock;
    return false;
}

bool CrewMemberLock::BeginAsking() {
    m_holder = {};
    m_problem.clear();
    m_notALock = false;
    if (!HolderInThisProgram(m_path)) return true;
    m_holder = LockFile::ThisProgram();
    return false;
}

bool CrewMemberLock::TryAcquire() {
    if (IsHeld()) return true;
    if (!BeginAsking()) return false;
    // A folder where this program may make no lock file is only viewed, whatever lock files stand there already:
    // a look names a living holder, and otherwise the folder's own cause is told.
    if (const int failure = LockedWrites::FolderLockFailure(m_folder); failure != 0) {
        if (!Look() && (m_problem.isEmpty() || m_notALock)) return false;
        m_problem = FolderLockProblem(m_path, failure);
        return false;
    }
    auto lock = std::make_unique<LockFile>(m_path);
    const LockFile::State state = lock->Take();
    if (state != LockFile::State::Held) return Refused(state, lock->HeldBy(), lock->Problem());
    m_lock = std::move(lock);
    static std::atomic<quint64> holds{0};
    m_hold = std::make_shared<const quint64>(++holds);
    {
        QMutexLocker locker(&Held().mutex);
        Held().byPath.insert(m_path, this);
    }
    LeftoverFiles::RemoveUnder(m_path);
    return true;
}

bool CrewMemberLock::Look() {
    if (IsHeld()) return true;
    if (!BeginAsking()) return false;
    LockFile::Holder holder;
    QString problem;
    const LockFile::State state = LockFile::Look(m_path, &holder, &problem);
    return state == LockFile::State::Free || Refused(state, holder, problem);
}

void CrewMemberLock::Release() {
    if (!IsHeld()) return;
    if (g_beforeRelease) g_beforeRelease(*this);
    {
        QMutexLocker locker(&Held().mutex);
        Held().byPath.remove(m_path);
    }
    m_lock.reset();
    m_hold.reset();
}

bool CrewMemberLock::IsHeld() const {
    return m_lock != nullptr;
}

bool CrewMemberLock::HeldByThisProgram() const {
    const CrewMemberLock* holder = HolderInThisProgram(m_path);
    return holder && holder != this;
}

QString CrewMemberLock::HeldByText() const {
    const QString unknown = QStringLiteral("unknown");
    return u'\'' + m_name + QStringLiteral("' is in use on the computer '") +
           (m_holder.host.isEmpty() ? unknown : m_holder.host) + QStringLiteral("' by the user '") +
           (m_holder.user.isEmpty() ? unknown : m_holder.user) + u'\'';
}

bool CrewMemberLock::HeldHere(const QString& folder, const QString& name) {
    return HeldHereAt(LockPath(folder, name));
}

bool CrewMemberLock::HeldHereAt(const QString& lockPath) {
    return HolderInThisProgram(lockPath) != nullptr;
}

QString CrewMemberLock::PathOf(const QString& folder, const QString& name) {
    return LockPath(folder, name);
}

quint64 CrewMemberLock::HoldNumberAt(const QString& lockPath) {
    QMutexLocker locker(&Held().mutex);
    const CrewMemberLock* holder = Held().byPath.value(lockPath, nullptr);
    return holder && holder->m_hold ? *holder->m_hold : 0;
}

CrewMemberLock::HoldMark CrewMemberLock::HoldAt(const QString& lockPath) {
    QMutexLocker locker(&Held().mutex);
    const CrewMemberLock* holder = Held().byPath.value(lockPath, nullptr);
    return holder ? holder->m_hold : HoldMark();
}

void CrewMemberLock::SetBeforeRelease(BeforeRelease hook) {
    g_beforeRelease = hook;
}

QString CrewMemberLock::OtherFinisher() const {
    if (m_notALock) return m_problem + QStringLiteral("; then any program");
    if (!m_problem.isEmpty()) {
        return QStringLiteral("this program may not write the folder (") + m_problem +
               QStringLiteral("); a program that may write it");
    }
    if (HeldByThisProgram() || m_holder.host.isEmpty() || m_holder.host == QSysInfo::machineHostName()) return {};
    return HeldByText() + QStringLiteral("; the program on the computer '") + m_holder.host + u'\'';
}

void CrewMemberLock::CarryOverRename(const QString& folder, const QString& oldName, CrewMemberLock& newLock) {
    CrewMemberLock* holder = HolderInThisProgram(LockPath(folder, oldName));
    if (!holder || holder == &newLock) return;
    // Both spellings meet one lock file (a change of letter case): the hold goes on as it is.
    if (holder->m_path == newLock.m_path) {
        holder->m_name = newLock.m_name;
        return;
    }
    if (!newLock.IsHeld()) return;
    // The two objects trade their holds: the holder goes on with the new name's, taken before the files moved, and
    // the old name's is let go with `newLock`.
    QMutexLocker locker(&Held().mutex);
    std::swap(holder->m_lock, newLock.m_lock);
    std::swap(holder->m_hold, newLock.m_hold);
    std::swap(holder->m_path, newLock.m_path);
    std::swap(holder->m_name, newLock.m_name);
    Held().byPath.insert(holder->m_path, holder);
    Held().byPath.insert(newLock.m_path, &newLock);
}

}  // namespace kytdb
