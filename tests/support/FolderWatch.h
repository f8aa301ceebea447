#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>

namespace kyttest {

// The names of the folder's entries that the system's watch saw an event of `mask` on (IN_OPEN: opened; IN_CREATE,
// IN_MODIFY, IN_MOVED_TO, ...: written) while the work ran, in the order seen.
inline QStringList EntriesSeenBy(const QString& folder, uint32_t mask, const std::function<void()>& work) {
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch >= 0) ::inotify_add_watch(watch, QFile::encodeName(folder).constData(), mask);
    work();
    QStringList seen;
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t length; watch >= 0 && (length = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0) seen << QString::fromUtf8(event->name);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    if (watch >= 0) ::close(watch);
    return seen;
}

}  // namespace kyttest
