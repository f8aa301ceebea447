#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

namespace kyt {

// Keeps the program to one running copy per user. The first copy holds a lock file and listens on a local
// socket, both in the user's runtime folder; a later start finds the lock held by a running copy, hands its
// command line to that copy through the socket and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // What Claim found.
    enum class ClaimResult {
        // This process is the first copy and now listens for later starts.
        First,
        // A running copy holds the lock: the command line has been handed to it (or it could not be reached,
        // which changes nothing).
        AnotherRuns,
        // The lock could not be taken for another reason (Failure() says which): nothing shows that another copy
        // runs, so this one goes on, unguarded.
        Unguarded,
    };

    // The lock and the socket live in the folder (the user's runtime folder unless a test gives its own).
    explicit SingleInstance(const QString& folder = DefaultFolder(), QObject* parent = nullptr);
    ~SingleInstance() override;

    ClaimResult Claim(const QString& commandLine);
    // After Unguarded: the lock file and the system's reason why it could not be taken.
    QString Failure() const { return m_failure; }

    static QString DefaultFolder();

signals:
    // A later start handed over its command line.
    void secondStart(const QString& commandLine);

private:
    bool TakeLock();
    bool HeldByRunningCopy() const;
    bool Fail(int errorNumber);
    void Listen();
    void Receive();
    bool HandOver(const QString& commandLine) const;

    QString m_lockPath;
    QString m_socketPath;
    QString m_failure;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};

}  // namespace kyt
