#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <functional>

namespace kyttest {

// The folder's inotify events of `mask` from the watch's making on. Made before the other program starts (before the
// fork) or is let go, it sees that program's event however the two are scheduled: a watch set afterwards misses an
// event the program made first, and the program is then never stopped.
class EventWatch {
public:
    EventWatch(const QString& folder, uint32_t mask) : m_watch(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
        m_watching = m_watch >= 0 && inotify_add_watch(m_watch, QFile::encodeName(folder).constData(), mask) >= 0;
    }
    ~EventWatch() {
        if (m_watch >= 0) close(m_watch);
    }
    EventWatch(const EventWatch&) = delete;
    EventWatch& operator=(const EventWatch&) = delete;

    // Stops the child process (SIGSTOP) at the first event since the watch's making that `stopsAt` matches, runs
    // `meanwhile` while it stands there, and lets it go on: another program acting at that very point of the child's
    // work. The child is stopped as the event is read, so it may have gone a little further. False, with nothing run,
    // when the child ended first or the system gave no watch.
    bool WhileStoppedAt(pid_t child, const std::function<bool(const inotify_event&)>& stopsAt,
                        const std::function<void()>& meanwhile) {
        if (!m_watching) return false;
        bool stopped = false;
        bool ended = false;
        // The events read after the child's end are still looked at: the event may have come just before it.
        while (!stopped && !ended) {
            ended = !Running(child);
            pollfd ready{m_watch, POLLIN, 0};
            poll(&ready, 1, ended ? 0 : 20);
            stopped = Read(child, stopsAt);
        }
        if (!stopped) return false;
        meanwhile();
        kill(child, SIGCONT);
        return true;
    }

private:
    static bool Running(pid_t child) {
        siginfo_t info{};
        // Not reaped: the caller waits for the child's end.
        return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
    }

    // Whether an event read now matched and the child was stopped at it.
    bool Read(pid_t child, const std::function<bool(const inotify_event&)>& stopsAt) {
        alignas(inotify_event) char events[4096];
        for (ssize_t length = read(m_watch, events, sizeof events); length > 0;
             length = read(m_watch, events, sizeof events)) {
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                if (stopsAt(*event)) return kill(child, SIGSTOP) == 0 && Running(child);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return false;
    }

    int m_watch = -1;
    bool m_watching = false;
};

}  // namespace kyttest
