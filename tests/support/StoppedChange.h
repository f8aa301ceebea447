#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <map>

#include "kytdb/folder/ChangeJournal.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "tests/support/TestSupport.h"

namespace kyttest {

// Another program's restore or import of a crew member, forked and stopped once the files given are set aside and the
// new ones not yet in place (it holds their lock and its working folder stands); Land() lets it put `landed` (by
// file name) in their place and waits for it.
class StoppedChange {
public:
    StoppedChange(kytdb::ChangeJournal::Kind kind, const QString& folder, const QString& name,
                  const std::map<QString, QByteArray>& landed) {
        if (::pipe(m_away) != 0 || ::pipe(m_go) != 0) return;
        m_changer = fork();
        if (m_changer == 0) _exit(Change(kind, folder, name, landed) ? 0 : 1);
        char byte = 0;
        m_stopped = m_changer > 0 && ::read(m_away[0], &byte, 1) == 1;
    }
    ~StoppedChange() {
        if (m_changer > 0 && !m_landed) Land();
        for (const int fd : {m_away[0], m_away[1], m_go[0], m_go[1]}) ::close(fd);
    }
    bool Stopped() const { return m_stopped; }
    // Whether the change landed whole.
    bool Land() {
        m_landed = true;
        int status = 0;
        return ::write(m_go[1], "g", 1) == 1 && waitpid(m_changer, &status, 0) == m_changer && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    }

private:
    bool Change(kytdb::ChangeJournal::Kind kind, const QString& folder, const QString& name,
                const std::map<QString, QByteArray>& landed) {
        char byte = 0;
        kytdb::CrewMemberLock lock(folder, name);
        kytdb::ChangeJournal journal(kind, folder, {name});
        QStringList files;
        for (const char* extension : {".60A", ".60C", ".60D", ".60L", ".60R"})
            files << folder + name + QLatin1String(extension);
        QString error;
        if (!lock.TryAcquire() || !journal.Begin(files, &error)) return false;
        for (const auto& [file, bytes] : landed) {
            if (!journal.SetAside(folder + file, &error)) return false;
        }
        if (::write(m_away[1], "a", 1) != 1 || ::read(m_go[0], &byte, 1) != 1) return false;
        for (const auto& [file, bytes] : landed) {
            kyttest::WriteAll(folder + file + QStringLiteral(".new"), bytes);
            if (!QFile::rename(folder + file + QStringLiteral(".new"), folder + file)) return false;
        }
        return journal.Commit(&error);
    }

    int m_away[2] = {-1, -1};
    int m_go[2] = {-1, -1};
    pid_t m_changer = -1;
    bool m_stopped = false;
    bool m_landed = false;
};

}  // namespace kyttest
