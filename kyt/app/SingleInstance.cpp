#include "kyt/app/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

namespace kyt {
namespace {

// How long a later start keeps trying to reach the first copy, which may still be starting up.
constexpr int kHandOverMs = 5000;
constexpr int kRetryMs = 50;
// A command line is a few hundred characters at most; anything longer is not one of ours.
constexpr qint64 kMaxMessageBytes = 64 * 1024;

}  // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent),
      m_lockPath(QDir(folder).filePath(QStringLiteral("kyt.lock"))),
      m_socketPath(QDir(folder).filePath(QStringLiteral("kyt.socket"))) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::DefaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

bool SingleInstance::Claim(const QString& commandLine) {
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // Held for the whole run; only a copy that ended (or crashed) lets go of it.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        HandOver(commandLine);
        m_lock.reset();
        return false;
    }
    // A socket left by a copy that crashed would refuse the listen.
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::Receive);
    // Without the socket later starts still end at the lock; they only cannot bring this copy forward.
    m_server->listen(m_socketPath);
    return true;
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
