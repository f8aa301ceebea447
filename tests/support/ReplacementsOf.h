#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QString>

namespace kyttest {

// Counts the times a whole file lands under one name of a folder from the counter's making on: a whole-file write
// (QSaveFile, the library's SafeFile) renames its temporary file onto the name, or, where none stood there, may link
// its unnamed one to it. The folder is made where it is missing.
class ReplacementsOf {
public:
    ReplacementsOf(const QString& folder, const QString& name) : m_name(QFile::encodeName(name)) {
        QDir().mkpath(folder);
        m_watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        m_watching = m_watch >= 0 &&
                     inotify_add_watch(m_watch, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_CREATE) >= 0;
    }
    ~ReplacementsOf() {
        if (m_watch >= 0) close(m_watch);
    }
    ReplacementsOf(const ReplacementsOf&) = delete;
    ReplacementsOf& operator=(const ReplacementsOf&) = delete;

    // False where the system gave no watch: the count then means nothing.
    bool Watching() const { return m_watching; }

    // The landings so far.
    int Count() {
        alignas(inotify_event) char events[4096];
        for (ssize_t length = read(m_watch, events, sizeof events); length > 0;
             length = read(m_watch, events, sizeof events)) {
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                if (event->len > 0 && m_name == event->name) ++m_count;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return m_count;
    }

private:
    QByteArray m_name;
    int m_watch = -1;
    bool m_watching = false;
    int m_count = 0;
};

}  // namespace kyttest
