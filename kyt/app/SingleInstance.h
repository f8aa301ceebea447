#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

namespace kyt {

// Keeps the program to one running copy per user. The first copy holds a lock file and listens on a local
// socket, both in the user's runtime folder; a later start finds the lock held, hands its command line to the
// first copy through the socket and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The lock and the socket live in the folder (the user's runtime folder unless a test gives its own).
    explicit SingleInstance(const QString& folder = DefaultFolder(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the first copy and now listens for later starts. False when another copy runs:
    // the command line has then been handed to it (or it could not be reached, which changes nothing).
    bool Claim(const QString& commandLine);

    static QString DefaultFolder();

signals:
    // A later start handed over its command line.
    void secondStart(const QString& commandLine);

private:
    void Receive();
    bool HandOver(const QString& commandLine) const;

    QString m_lockPath;
    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};

}  // namespace kyt
