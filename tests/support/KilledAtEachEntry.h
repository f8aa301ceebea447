#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <functional>

namespace kyttest {

// Runs the work in a child process on the folder and kills it (SIGKILL) once the folder has seen `count` events of
// `mask` (IN_MODIFY: each write to a file of it): the state a crash leaves there. The watch stands before the child
// starts, so no event of the work is missed however the two are scheduled. The child is stopped as the event is
// read, so it may have gone a little further, as a real kill may find it. True when it was killed, false when the
// work ended before that many.
inline bool KilledAtEvent(const QString& folder, uint32_t mask, int count, const std::function<void()>& work) {
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0 || inotify_add_watch(watch, QFile::encodeName(folder).constData(), mask) < 0) return false;
    const pid_t child = fork();
    if (child == 0) {
        work();
        _exit(0);
    }
    int seen = 0;
    bool killed = false;
    alignas(inotify_event) char events[4096];
    while (!killed) {
        pollfd ready{watch, POLLIN, 0};
        poll(&ready, 1, 20);
        for (ssize_t length = read(watch, events, sizeof events); length > 0 && !killed;
             length = read(watch, events, sizeof events)) {
            for (ssize_t at = 0; at < length && !killed;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                if (++seen == count) killed = kill(child, SIGSTOP) == 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        if (killed || waitpid(child, nullptr, WNOHANG) == child) break;
    }
    if (killed) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    close(watch);
    return killed;
}

// Kills the work (as KilledAtEvent) once the folder has seen `entries` entries made, moved in, moved out or removed,
// whatever files the work makes on its way.
inline bool KilledAtEntry(const QString& folder, int entries, const std::function<void()>& work) {
    return KilledAtEvent(folder, IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE, entries, work);
}

// Runs the work in a child process that the system kills (SIGXFSZ) at the write that would take a file past `bytes`:
// the state a crash at that very write leaves, whatever the schedule (a watch's events of writes to one file merge
// while unread). True when it was killed so.
inline bool KilledAtByte(rlim_t bytes, const std::function<void()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        const rlimit limit{bytes, bytes};
        signal(SIGXFSZ, SIG_DFL);
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(1);
        work();
        _exit(0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
}

// Kills the work at each entry of the folder in turn, each time on a fresh folder that `fresh` makes, and checks
// what it left; then the work that ran whole. The number of kills.
inline int KillAtEachEntry(const std::function<QString()>& fresh, const std::function<void(const QString&)>& work,
                           const std::function<void(const QString& folder, int entries)>& check) {
    for (int entries = 1;; ++entries) {
        const QString folder = fresh();
        const bool killed = KilledAtEntry(folder, entries, [&] { work(folder); });
        check(folder, killed ? entries : 0);
        if (!killed) return entries - 1;
    }
}

}  // namespace kyttest
