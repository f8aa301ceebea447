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

// Stops the child process (SIGSTOP) at the first event of the folder that `stopsAt` matches (inotify events of
// `mask`), runs `meanwhile` while it stands there, and lets it go on: another program acting at that very point of
// the child's work. The child is stopped as the event is read, so it may have gone a little further. False, with
// nothing run, when the child ended first.
inline bool WhileStoppedAt(pid_t child, const QString& folder, uint32_t mask,
                           const std::function<bool(const inotify_event&)>& stopsAt,
                           const std::function<void()>& meanwhile) {
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0 || inotify_add_watch(watch, QFile::encodeName(folder).constData(), mask) < 0) return false;
    bool stopped = false;
    alignas(inotify_event) char events[4096];
    const auto running = [child] {
        siginfo_t info{};
        // Not reaped: the caller waits for the child's end.
        return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
    };
    while (!stopped && running()) {
        pollfd ready{watch, POLLIN, 0};
        poll(&ready, 1, 20);
        for (ssize_t length = read(watch, events, sizeof events); length > 0 && !stopped;
             length = read(watch, events, sizeof events)) {
            for (ssize_t at = 0; at < length && !stopped;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                if (stopsAt(*event)) stopped = kill(child, SIGSTOP) == 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }
    close(watch);
    if (!stopped) return false;
    meanwhile();
    kill(child, SIGCONT);
    return true;
}

}  // namespace kyttest
