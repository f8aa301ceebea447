#include "kytdb/records/TakenOverLock.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include "kytdb/core/SafeFile.h"

namespace kytdb {
namespace {

// No process has this number: the system's numbers stay far below it.
constexpr qint64 kNoProcess = 2147483647;

// The program's file name as QLockFile reads it of a process, which it compares with the name a lock file gives.
QString ProgramName() {
    char target[4096];
    const ssize_t length = ::readlink("/proc/self/exe", target, sizeof target - 1);
    if (length <= 0) return {};
    QString name = QFileInfo(QFile::decodeName(QByteArray(target, static_cast<qsizetype>(length)))).fileName();
    const QString deleted = QStringLiteral(" (deleted)");
    if (name.endsWith(deleted)) name.chop(deleted.size());
    return name;
}

// Writes the lock's holder over what the file held, on the disk when it returns.
bool WriteHolder(int fd, qint64 process) {
    return ::ftruncate(fd, 0) == 0 && SafeFile::WriteAllAt(fd, 0, TakenOverLock::Contents(process)) &&
           ::fdatasync(fd) == 0;
}

}  // namespace

TakenOverLock::~TakenOverLock() {
    Release();
}

QByteArray TakenOverLock::Contents(qint64 process) {
    return QByteArray::number(process) + '\n' + ProgramName().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() +
           '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n';
}

bool TakenOverLock::Take(int fd) {
    Release();
    if (!WriteHolder(fd, ::getpid())) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void TakenOverLock::Release() {
    if (m_fd < 0) return;
    // Written while still held. An empty file would make the next taker wait the moment a holder takes to write its
    // name in; this one names a holder that has ended.
    WriteHolder(m_fd, kNoProcess);
    ::close(m_fd);
    m_fd = -1;
}

}  // namespace kytdb
