#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace kyttest {

// Another program holding a crew member's lock (the helper CrewLockHolder.cpp, whose path the test binary is built
// with), under its own program name or, run from a copy of that name, the one given (the lock file names its holder
// by it): it holds the lock from the constructor until Release, Kill (which leaves the lock file of a dead process
// behind) or destruction.
class CrewLockHolder {
public:
    CrewLockHolder(const QString& folder, const QString& name, const QString& program = {}) {
        QString helper = QStringLiteral(KYT_CREW_LOCK_HOLDER);
        if (!program.isEmpty()) {
            const QString copy = m_programFolder.filePath(program);
            if (!QFile::copy(helper, copy)) return;
            helper = copy;
        }
        m_process.start(helper, {folder, name});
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
    QTemporaryDir m_programFolder;
    QProcess m_process;
    bool m_held = false;
};

}  // namespace kyttest
