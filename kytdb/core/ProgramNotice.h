#pragma once

#include <QSet>
#include <QString>
#include <functional>
#include <mutex>

namespace kytdb {

// How the library tells the program a thing to show the user that no caller hears of (a save that stood though the
// disk reported an error, a file's group that a save could not keep, a change a load finished): one notice of each
// kind, its hook installed by the program at start and said from any thread. The hook is taken under a lock and
// called outside it, so that it may itself save or install hooks.
class ProgramNotice {
public:
    using Hook = std::function<void(const QString& text)>;

    // Installs the hook (an empty one drops what is said), and forgets what was said once.
    void Install(Hook hook);
    void Say(const QString& text) const;
    // Says the text, made only when it is said, once for each key while a hook is installed.
    void SayOnce(const QString& key, const std::function<QString()>& text);

private:
    mutable std::mutex m_mutex;
    Hook m_hook;
    QSet<QString> m_said;
};

}  // namespace kytdb
