#include "kyt/app/SingleInstance.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "kytdb/core/ErrorDescriptions.h"

namespace kyt {
namespace {

// How long a later start keeps trying to reach the first copy, which may still be starting up.
constexpr int kHandOverMs = 5000;
constexpr int kRetryMs = 50;
// A command line is a few hundred characters at most; anything longer is not one of ours.
constexpr qint64 kMaxMessageBytes = 64 * 1024;
// A copy writes its lock file's contents right after making the file; one that is still unreadable after this long
// was left half-written by a copy that died.
constexpr qint64 kBeingWrittenMs = 2000;

bool ProcessRuns(qint64 pid) {
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

}  // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent),
      m_lockPath(QDir(folder).filePath(QStringLiteral("kyt.lock"))),
      m_socketPath(QDir(folder).filePath(QStringLiteral("kyt.socket"))) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::DefaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

SingleInstance::ClaimResult SingleInstance::Claim(const QString& commandLine) {
    m_failure.clear();
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // Held for the whole run; only a copy that ended (or crashed) lets go of it.
    m_lock->setStaleLockTime(0);
    if (TakeLock()) {
        Listen();
        return ClaimResult::First;
    }
    const bool anotherRuns = m_failure.isEmpty();
    m_lock.reset();
    if (!anotherRuns) return ClaimResult::Unguarded;
    HandOver(commandLine);
    return ClaimResult::AnotherRuns;
}

// True when this process now holds the lock. Otherwise either a running copy holds it, or m_failure says why it
// could not be taken.
bool SingleInstance::TakeLock() {
    errno = 0;
    if (m_lock->tryLock(0)) return true;
    if (m_lock->error() != QLockFile::LockFailedError) return Fail(errno);
    if (HeldByRunningCopy()) return false;
    // The lock names no running copy: the one that made it ended without letting go.
    errno = 0;
    if (!m_lock->removeStaleLockFile()) return Fail(errno);
    errno = 0;
    if (m_lock->tryLock(0)) return true;
    // Another start took it in between: that one is the first copy now.
    if (m_lock->error() == QLockFile::LockFailedError && HeldByRunningCopy()) return false;
    return Fail(errno);
}

bool SingleInstance::HeldByRunningCopy() const {
    qint64 pid = 0;
    QString hostName;
    QString appName;
    if (m_lock->getLockInfo(&pid, &hostName, &appName)) return ProcessRuns(pid);
    const QDateTime written = QFileInfo(m_lockPath).lastModified();
    return written.isValid() && std::abs(written.msecsTo(QDateTime::currentDateTime())) < kBeingWrittenMs;
}

bool SingleInstance::Fail(int errorNumber) {
    m_failure = QStringLiteral("'") + m_lockPath + QStringLiteral("': ") +
                (errorNumber != 0 ? kytdb::ErrorDescriptions::SystemReason(errorNumber)
                                  : QStringLiteral("the lock file could not be taken"));
    return false;
}

void SingleInstance::Listen() {
    // A socket left by a copy that crashed would refuse the listen.
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::Receive);
    // Without the socket later starts still end at the lock; they only cannot bring this copy forward.
    m_server->listen(m_socketPath);
}

bool SingleInstance::HandOver(const QString& commandLine) const {
    const QDeadlineTimer deadline(kHandOverMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(kRetryMs)) {
            socket.write(commandLine.toUtf8());
            socket.flush();
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kRetryMs * 10);
            return true;
        }
        QThread::msleep(kRetryMs);
    }
    return false;
}

void SingleInstance::Receive() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto message = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, socket, [socket, message] {
            message->append(socket->readAll());
            if (message->size() > kMaxMessageBytes) socket->abort();
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, message] {
            message->append(socket->readAll());
            if (message->size() <= kMaxMessageBytes) emit secondStart(QString::fromUtf8(*message));
        });
    }
}

}  // namespace kyt
