#include "kytdb/records/TakenOverLock.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include "kytdb/core/SafeFile.h"

namespace kytdb {
namespace {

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

}  // namespace

TakenOverLock::~TakenOverLock() {
    Release();
}

QByteArray TakenOverLock::Contents() {
    return QByteArray::number(static_cast<qint64>(::getpid())) + '\n' + ProgramName().toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() +
           '\n';
}

bool TakenOverLock::Take(int fd) {
    Release();
    if (::ftruncate(fd, 0) != 0 || !SafeFile::WriteAllAt(fd, 0, Contents()) || ::fdatasync(fd) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void TakenOverLock::Release() {
    if (m_fd < 0) return;
    // Emptied while still held: a taker that finds it so waits the moment a holder takes to write its name, then
    // takes it over.
    if (::ftruncate(m_fd, 0) == 0) ::fdatasync(m_fd);
    ::close(m_fd);
    m_fd = -1;
}

}  // namespace kytdb
