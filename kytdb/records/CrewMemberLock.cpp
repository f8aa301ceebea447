#include "kytdb/records/CrewMemberLock.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <QSysInfo>
#include <QThread>
#include <atomic>

#include "kytdb/core/BoundedMemo.h"
#include "kytdb/records/AbandonedLockFile.h"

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

CrewMemberLock* HolderInThisProgram(const QString& path) {
    QMutexLocker locker(&Held().mutex);
    return Held().byPath.value(path, nullptr);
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
    return !TryAcquire() && !HeldByThisProgram() && m_problem.isEmpty();
}

bool CrewMemberLock::TryAcquire() {
    if (IsHeld()) return true;
    m_holder = {};
    m_problem.clear();
    m_notALock = false;
    if (HolderInThisProgram(m_path)) {
        m_holder = {QSysInfo::machineHostName(), QFileInfo(m_path).owner(), {}};
        return false;
    }
    // A folder, a FIFO or a link at the lock's name holds nobody: it is named, and the crew member is only viewed.
    if (QString odd = AbandonedLockFile::NotALock(m_path); !odd.isEmpty()) {
        m_problem = std::move(odd);
        m_notALock = true;
        return false;
    }
    m_lock = std::make_unique<QLockFile>(m_path);
    // A program may keep a crew member open for days: only the death of the holding process frees the lock,
    // never its age.
    m_lock->setStaleLockTime(kStaleAfter);
    if (AbandonedLockFile::TryLock(*m_lock, m_path, &m_inPlace)) {
        static std::atomic<quint64> holds{0};
        m_holdNumber = ++holds;
        QMutexLocker locker(&Held().mutex);
        Held().byPath.insert(m_path, this);
        return true;
    }
    // The file of a holder that has ended, which stays in a folder that takes no change, holds nobody: no lock can be
    // made there.
    if (m_lock->error() == QLockFile::LockFailedError && !AbandonedLockFile::StaysWithoutHolder(m_path)) {
        ReadHolder();
    } else {
        m_problem = QStringLiteral("the lock file '") + m_path + QStringLiteral("' could not be made");
    }
    m_lock.reset();
    return false;
}

// A holder writes its name into the lock file a moment after making it: a file caught in between is read again for
// up to that moment (well under a second) before its holder is named as unknown.
void CrewMemberLock::ReadHolder() {
    constexpr int kReadings = 20;
    constexpr unsigned long kBetweenReadingsMs = 50;
    qint64 pid = 0;
    QString host;
    QString application;
    // Looked at before each reading: QLockFile would wait for ever on a FIFO put at the name meanwhile.
    for (int reading = 1; AbandonedLockFile::NotALock(m_path).isEmpty() &&
                          !m_lock->getLockInfo(&pid, &host, &application) && reading < kReadings;
         ++reading) {
        if (!QFileInfo::exists(m_path)) break;
        QThread::msleep(kBetweenReadingsMs);
    }
    m_holder = {host, QFileInfo(m_path).owner(), application};
}

void CrewMemberLock::Release() {
    if (!IsHeld()) return;
    {
        QMutexLocker locker(&Held().mutex);
        Held().byPath.remove(m_path);
    }
    if (m_lock) m_lock->unlock();
    m_lock.reset();
    m_inPlace.Release();
    m_holdNumber = 0;
}

bool CrewMemberLock::IsHeld() const {
    return (m_lock && m_lock->isLocked()) || m_inPlace.IsHeld();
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
    return holder ? holder->m_holdNumber : 0;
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

void CrewMemberLock::FollowRename(const QString& folder, const QString& oldName, const QString& newName) {
    CrewMemberLock* holder = HolderInThisProgram(LockPath(folder, oldName));
    if (!holder) return;
    holder->Release();
    holder->m_name = newName;
    holder->m_path = LockPath(folder, newName);
    holder->TryAcquire();
}

}  // namespace kytdb
