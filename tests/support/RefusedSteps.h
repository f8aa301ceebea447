#pragma once

// The refusals a test installs for the system's rename, renameat, unlinkat and statx, which RefusedStepsCalls.h (in
// one source file of the binary) stands in for, for the library as well. While a refusal is installed, a move or
// removal of an entry is refused with the error it gives (a file open in another program on a file server, EBUSY; no
// right, EACCES; a full disk, ENOSPC; a failing disk, EIO), and a forced look can be made to answer from a client's
// memory, as sshfs answers it for 20 s.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QString>
#include <atomic>
#include <cerrno>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <utility>

namespace kyttest::RefusedSteps {

// A move or a removal of the entry at this path (its folder resolved), and its order among the calls the refusal
// was asked about: the errno to refuse it with, or 0.
using Refusal = std::function<int(const QString& path, int call)>;

struct State {
    std::mutex mutex;
    Refusal refusal;
    int calls = 0;
    QSet<QString> remembered;
};

inline State& TheState() {
    static State state;
    return state;
}

inline std::atomic<bool>& Armed() {
    static std::atomic<bool> armed{false};
    return armed;
}

// The path the open descriptor was opened at; empty where the system does not tell it.
inline QString PathOf(int fd) {
    char buffer[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t length = ::readlink(link.constData(), buffer, sizeof buffer - 1);
    return length < 0 ? QString() : QFile::decodeName(QByteArray(buffer, static_cast<int>(length)));
}

inline QString PathAt(int folder, const char* name) {
    if (name[0] == '/' || folder == AT_FDCWD) return QFile::decodeName(name);
    const QString path = PathOf(folder);
    if (path.isEmpty()) return QFile::decodeName(name);
    return path + u'/' + QFile::decodeName(name);
}

// The errno the installed refusal gives a move or removal of the entry, or 0.
inline int RefusalOf(int folder, const char* name) {
    if (!Armed()) return 0;
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    if (!state.refusal) return 0;
    return state.refusal(PathAt(folder, name), ++state.calls);
}

// Whether a forced look at the entry answers from what the client remembers: a file, whatever stands there now.
inline bool Remembered(const char* name) {
    if (!Armed()) return false;
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    const QString path = QFile::decodeName(name);
    return state.remembered.contains(path.mid(path.lastIndexOf(u'/') + 1));
}

// Installs the refusal while the object lives.
class Refused {
public:
    explicit Refused(Refusal refusal) {
        {
            std::lock_guard lock(TheState().mutex);
            TheState().refusal = std::move(refusal);
            TheState().calls = 0;
        }
        Armed() = true;
    }
    ~Refused() {
        std::lock_guard lock(TheState().mutex);
        TheState().refusal = {};
        Armed() = !TheState().remembered.isEmpty();
    }
    Refused(const Refused&) = delete;
    Refused& operator=(const Refused&) = delete;
};

// Forced looks at entries of this name answer "a file" while the object lives, as a share's client that remembers
// them answers.
class RememberedAsFile {
public:
    explicit RememberedAsFile(const QString& entryName) {
        {
            std::lock_guard lock(TheState().mutex);
            TheState().remembered.insert(entryName);
        }
        Armed() = true;
    }
    ~RememberedAsFile() {
        std::lock_guard lock(TheState().mutex);
        TheState().remembered.clear();
        Armed() = static_cast<bool>(TheState().refusal);
    }
    RememberedAsFile(const RememberedAsFile&) = delete;
    RememberedAsFile& operator=(const RememberedAsFile&) = delete;
};

// A refusal of every move or removal of an entry whose path ends so.
inline Refusal Every(const QString& pathEnd, int error) {
    return [=](const QString& path, int) { return path.endsWith(pathEnd) ? error : 0; };
}

// ---- Folders refused their making ----
// A making of a folder (mkdir, mkdirat) refused with the error a refusal gives it (a full disk or one whose inodes
// ran out, ENOSPC; no right, EACCES), installed apart from the moves' and removals' refusal, so that a test of one
// never meets the other.

// The making of the folder at this path (its parent resolved): the errno to refuse it with, or 0.
using FolderRefusal = std::function<int(const QString& path)>;

struct FolderState {
    std::mutex mutex;
    FolderRefusal refusal;
};

inline FolderState& TheFolderState() {
    static FolderState state;
    return state;
}

inline std::atomic<bool>& FoldersArmed() {
    static std::atomic<bool> armed{false};
    return armed;
}

// The errno the installed refusal gives the making of the folder, or 0.
inline int FolderRefusalOf(int folder, const char* name) {
    if (!FoldersArmed()) return 0;
    FolderState& state = TheFolderState();
    std::lock_guard lock(state.mutex);
    return state.refusal ? state.refusal(PathAt(folder, name)) : 0;
}

// Installs the refusal of folders' making while the object lives.
class RefusedFolders {
public:
    explicit RefusedFolders(FolderRefusal refusal) {
        {
            std::lock_guard lock(TheFolderState().mutex);
            TheFolderState().refusal = std::move(refusal);
        }
        FoldersArmed() = true;
    }
    ~RefusedFolders() {
        FoldersArmed() = false;
        std::lock_guard lock(TheFolderState().mutex);
        TheFolderState().refusal = {};
    }
    RefusedFolders(const RefusedFolders&) = delete;
    RefusedFolders& operator=(const RefusedFolders&) = delete;
};

// A refusal of the making of every folder whose path ends so.
inline FolderRefusal EveryFolder(const QString& pathEnd, int error) {
    return [=](const QString& path) { return path.endsWith(pathEnd) ? error : 0; };
}

// ---- Folders refused their opening ----
// An opening of a folder (open or openat with O_DIRECTORY) refused with the error a refusal gives it, as a share
// that dropped answers (EIO), or a process out of descriptors (EMFILE). Installed apart from the other refusals.

struct FolderOpenState {
    std::mutex mutex;
    FolderRefusal refusal;
};

inline FolderOpenState& TheFolderOpenState() {
    static FolderOpenState state;
    return state;
}

inline std::atomic<bool>& FolderOpensArmed() {
    static std::atomic<bool> armed{false};
    return armed;
}

// The errno the installed refusal gives the opening of the folder (its path cleaned of "." and a trailing "/"), or 0.
inline int FolderOpenRefusalOf(int folder, const char* name, int flags) {
    if (!FolderOpensArmed() || (flags & O_DIRECTORY) == 0) return 0;
    const QString path = PathAt(folder, name);
    FolderOpenState& state = TheFolderOpenState();
    std::lock_guard lock(state.mutex);
    if (!state.refusal) return 0;
    QString cleaned = path;
    while (cleaned.endsWith(QStringLiteral("/.")) || (cleaned.size() > 1 && cleaned.endsWith(u'/')))
        cleaned.chop(cleaned.endsWith(u'/') ? 1 : 2);
    return state.refusal(cleaned);
}

// Installs the refusal of folders' opening while the object lives; Arm() installs it later (at a step of a change).
class RefusedFolderOpens {
public:
    explicit RefusedFolderOpens(FolderRefusal refusal, bool armed = true) {
        {
            std::lock_guard lock(TheFolderOpenState().mutex);
            TheFolderOpenState().refusal = std::move(refusal);
        }
        FolderOpensArmed() = armed;
    }
    void Arm() { FolderOpensArmed() = true; }
    void Disarm() { FolderOpensArmed() = false; }
    ~RefusedFolderOpens() {
        FolderOpensArmed() = false;
        std::lock_guard lock(TheFolderOpenState().mutex);
        TheFolderOpenState().refusal = {};
    }
    RefusedFolderOpens(const RefusedFolderOpens&) = delete;
    RefusedFolderOpens& operator=(const RefusedFolderOpens&) = delete;
};

// ---- Syncs of files ----
// Syncs refused: a test installs a refusal of the system's fsync and fdatasync, which RefusedStepsCalls.h stands in
// for, as a failing disk refuses them (EIO), a full one (ENOSPC), or a file system that offers no sync of a folder
// (EINVAL). Kept apart from the refusals above: a test may refuse a move and a sync at once.

// The sync of the file or folder at this path, and its order among the syncs the refusal was asked about: the errno
// to refuse it with, or 0.
using SyncRefusal = Refusal;

// Of the same kind as the moves' state, and apart from it.
inline State& TheSyncState() {
    static State state;
    return state;
}

inline std::atomic<bool>& SyncsArmed() {
    static std::atomic<bool> armed{false};
    return armed;
}

// The errno the refusal installed in `state` gives a call on the open file or folder, or 0.
inline int RefusalOfOpen(State& state, const std::atomic<bool>& armed, int fd) {
    if (!armed) return 0;
    const QString path = PathOf(fd);
    std::lock_guard lock(state.mutex);
    return state.refusal ? state.refusal(path, ++state.calls) : 0;
}

// The errno the installed refusal gives a sync of the open file or folder, or 0.
inline int SyncRefusalOf(int fd) {
    return RefusalOfOpen(TheSyncState(), SyncsArmed(), fd);
}

// Installs a refusal of calls on open files (of the state and the arming given) while the object lives; Calls() tells
// how many calls were asked about so far.
template <State& (*TheState)(), std::atomic<bool>& (*Armed)()>
class RefusedCallsOnOpenFiles {
public:
    explicit RefusedCallsOnOpenFiles(Refusal refusal) {
        {
            std::lock_guard lock(TheState().mutex);
            TheState().refusal = std::move(refusal);
            TheState().calls = 0;
        }
        Armed() = true;
    }
    ~RefusedCallsOnOpenFiles() {
        Armed() = false;
        std::lock_guard lock(TheState().mutex);
        TheState().refusal = {};
    }
    int Calls() const {
        std::lock_guard lock(TheState().mutex);
        return TheState().calls;
    }
    RefusedCallsOnOpenFiles(const RefusedCallsOnOpenFiles&) = delete;
    RefusedCallsOnOpenFiles& operator=(const RefusedCallsOnOpenFiles&) = delete;
};

// Installs the sync refusal while the object lives.
using RefusedSyncs = RefusedCallsOnOpenFiles<TheSyncState, SyncsArmed>;

// A refusal of the call-th sync only (counted from 1), with the error.
inline SyncRefusal OnlySync(int call, int error) {
    return [=](const QString&, int at) { return at == call ? error : 0; };
}

// A refusal of every sync of a folder (no file), as a file system that offers none answers.
inline SyncRefusal EveryFolderSync(int error) {
    return [=](const QString& path, int) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) ? error : 0;
    };
}

// A refusal of every sync of the folder of the file at `path` once that file was replaced (renamed over: no longer the
// file that stood there when the refusal was made), as a disk that fails as the replacement is put on it refuses it.
// Syncs of the folder before then, and of files, go through.
inline SyncRefusal FolderSyncAfterReplacing(const QString& path, int error) {
    struct stat first {};
    const QByteArray file = QFile::encodeName(path);
    if (::stat(file.constData(), &first) != 0) first = {};
    const QString folder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    return [=](const QString& synced, int) {
        struct stat now {};
        if (synced != folder || ::stat(file.constData(), &now) != 0) return 0;
        return now.st_ino != first.st_ino || now.st_dev != first.st_dev ? error : 0;
    };
}

// ---- Opens of files ----
// Opens refused (openat, which every open of a data file takes): a test installs a refusal of the opens of a path, as
// a full disk refuses a file's making (ENOSPC), a quota (EDQUOT), a process out of descriptors (EMFILE) or a file
// server a file open elsewhere (EBUSY). Of the same kind as the moves' refusal, and apart from it.

// The open of the file at this path (its folder resolved), and its order among the opens the refusal was asked about:
// the errno to refuse it with, or 0.
using OpenRefusal = Refusal;

inline State& TheOpenState() {
    static State state;
    return state;
}

inline std::atomic<bool>& OpensArmed() {
    static std::atomic<bool> armed{false};
    return armed;
}

inline std::atomic<bool>& OpensForWritingOnly() {
    static std::atomic<bool> only{false};
    return only;
}

// Whether an open with these flags may write or make a file.
inline bool OpensForWriting(int flags) {
    return (flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

// The errno the installed refusal gives the open, or 0.
inline int OpenRefusalOf(int folder, const char* name, int flags) {
    if (!OpensArmed() || (OpensForWritingOnly() && !OpensForWriting(flags))) return 0;
    State& state = TheOpenState();
    std::lock_guard lock(state.mutex);
    return state.refusal ? state.refusal(PathAt(folder, name), ++state.calls) : 0;
}

// Installs the refusal of opens while the object lives; `writingOnly`: only the opens that may write or make a file
// are asked about (and counted).
class RefusedOpens {
public:
    explicit RefusedOpens(OpenRefusal refusal, bool writingOnly = false) {
        {
            std::lock_guard lock(TheOpenState().mutex);
            TheOpenState().refusal = std::move(refusal);
            TheOpenState().calls = 0;
        }
        OpensForWritingOnly() = writingOnly;
        OpensArmed() = true;
    }
    ~RefusedOpens() {
        OpensArmed() = false;
        OpensForWritingOnly() = false;
        std::lock_guard lock(TheOpenState().mutex);
        TheOpenState().refusal = {};
    }
    RefusedOpens(const RefusedOpens&) = delete;
    RefusedOpens& operator=(const RefusedOpens&) = delete;
};

// ---- Writes of files ----
// Writes refused (write, pwrite), as a failing disk refuses them (EIO) or a full one (ENOSPC): a test installs a
// refusal of the writes to a path. Of the same kind as the moves' refusal, and apart from it.

// The write to the open file at this path, and its order among the writes the refusal was asked about: the errno to
// refuse it with, or 0.
using WriteRefusal = Refusal;

inline State& TheWriteState() {
    static State state;
    return state;
}

inline std::atomic<bool>& WritesArmed() {
    static std::atomic<bool> armed{false};
    return armed;
}

// The errno the installed refusal gives a write to the open regular file, or 0: a terminal's or a pipe's is never
// asked about.
inline int WriteRefusalOf(int fd) {
    if (!WritesArmed()) return 0;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    return RefusalOfOpen(TheWriteState(), WritesArmed(), fd);
}

// Installs the refusal of writes while the object lives.
using RefusedWrites = RefusedCallsOnOpenFiles<TheWriteState, WritesArmed>;

// ---- Sweeps ----
// Every step of a run refused in turn: the N-th open that may write or make a file, write, sync, or move or removal
// refused with an error, N by N until the run makes fewer calls of that kind. The opens that only read are left out:
// a read refused is told by the reader, which names its file, and a load makes hundreds.

// Runs `run` once for each refusal, after `prepare` (unrefused), then `check` with what was refused, the entry's path
// among it.
inline void Sweep(std::initializer_list<int> errors, const std::function<void()>& prepare,
                  const std::function<void()>& run,
                  const std::function<void(const char* kind, int call, int error, const QString& path)>& check) {
    using Install = std::function<std::shared_ptr<void>(const Refusal&)>;
    const std::pair<const char*, Install> kinds[] = {
        {"open", [](const Refusal& refusal) { return std::make_shared<RefusedOpens>(refusal, true); }},
        {"write", [](const Refusal& refusal) { return std::make_shared<RefusedWrites>(refusal); }},
        {"sync", [](const Refusal& refusal) { return std::make_shared<RefusedSyncs>(refusal); }},
        {"move", [](const Refusal& refusal) { return std::make_shared<Refused>(refusal); }},
    };
    for (const auto& [kind, install] : kinds) {
        for (const int error : errors) {
            for (int call = 1;; ++call) {
                QString path;
                prepare();
                {
                    const auto refused = install([&, call, error](const QString& at, int order) {
                        if (order != call) return 0;
                        path = at;
                        return error;
                    });
                    run();
                }
                if (path.isEmpty()) break;
                check(kind, call, error, path);
            }
        }
    }
}

// Whether a refusal's text says what failed: a file or a folder by its name ('Cat.60R', '.../unpacked'), not the
// system's words alone ("Input/output error"), which leave the user guessing which.
inline bool NamesWhatFailed(const QString& text) {
    return text.count(u'\'') >= 2 || text.contains(u'/');
}

}  // namespace kyttest::RefusedSteps
