#pragma once

#include <QProcess>
#include <QString>

namespace kyttest {

// Another program holding a crew member's lock (the helper CrewLockHolder.cpp, whose path the test binary is built
// with): it holds the lock from the constructor until Release, Kill (which leaves the lock file of a dead process
// behind) or destruction.
class CrewLockHolder {
public:
    CrewLockHolder(const QString& folder, const QString& name) {
        m_process.start(QStringLiteral(KYT_CREW_LOCK_HOLDER), {folder, name});
        m_process.waitForReadyRead(30000);
        m_held = m_process.readLine() == "held\n";
    }
    ~CrewLockHolder() { Release(); }
    CrewLockHolder(const CrewLockHolder&) = delete;
    CrewLockHolder& operator=(const CrewLockHolder&) = delete;

    bool Held() const { return m_held; }
    void Release() {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.closeWriteChannel();
        m_process.waitForFinished(30000);
    }
    void Kill() {
        m_process.kill();
        m_process.waitForFinished(30000);
    }

private:
    QProcess m_process;
    bool m_held = false;
};

}  // namespace kyttest
