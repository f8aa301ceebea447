#include "kytdb/records/SetupOptionsCache.h"

#include <QHash>
#include <QSet>
#include <atomic>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/Parallel.h"
#include "kytdb/records/ReadElsewhere.h"

namespace kytdb::SetupOptionsCache {
namespace {

struct State {
    QString dataFolder;
    QHash<QString, std::shared_ptr<SetupOptionsAll>> byName;  // keyed by the case-folded name
    // The name last asked for, as it was spelt, and its object: every save asks for the settings of the crew member
    // it saves, and folding a name's letter case costs more than the rest of the look-up. Forgotten with any object.
    QString lastName;
    std::shared_ptr<SetupOptionsAll> last;
    // The preloads made so far.
    quint64 preloads = 0;
};

// Room for one object (and its shared count) taken from the heap of the thread that preloads, handed to the worker that
// makes the object in it (std::allocate_shared). The allocator keeps freed memory in the heap of the thread that took
// it (its arena), where another thread's requests do not reach: a refresh reads replaced crew members again on this
// thread and frees their old objects, whose room this thread can take again only if it lay in its own heap (a restore
// of every crew member would otherwise hold both). The object's own texts are still made on the worker.
struct PreloadRoom {
    static constexpr size_t kBytes = sizeof(SetupOptionsAll) + 64;
    static_assert(alignof(SetupOptionsAll) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    PreloadRoom() = default;
    PreloadRoom(const PreloadRoom&) = delete;
    PreloadRoom& operator=(const PreloadRoom&) = delete;
    ~PreloadRoom() { ::operator delete(room); }
    void* room = ::operator new(kBytes);
};

// The shared count keeps a copy of it for the object's end: only `allocate`, within the preload, looks at the room.
template <class T>
struct PreloadRoomAllocator {
    using value_type = T;
    PreloadRoom* room;
    explicit PreloadRoomAllocator(PreloadRoom* given) : room(given) {}
    template <class U>
    PreloadRoomAllocator(const PreloadRoomAllocator<U>& other) : room(other.room) {}
    // The room once, where it holds the object; anything else from this thread's own heap.
    T* allocate(size_t count) {
        if (room && room->room && count * sizeof(T) <= PreloadRoom::kBytes)
            return static_cast<T*>(std::exchange(room->room, nullptr));
        return static_cast<T*>(::operator new(count * sizeof(T)));
    }
    void deallocate(T* at, size_t) { ::operator delete(at); }
    template <class U>
    bool operator==(const PreloadRoomAllocator<U>& other) const {
        return room == other.room;
    }
};

std::atomic<CrewMemberQuestion>& InstalledQuestion() {
    static std::atomic<CrewMemberQuestion> question{nullptr};
    return question;
}

bool HasOwnSettingsFile(const QString& name) {
    const CrewMemberQuestion question = InstalledQuestion().load(std::memory_order_relaxed);
    return question && question(name);
}

State& TheState() {
    thread_local State state;
    return state;
}

QString Key(const QString& name) {
    return name.toCaseFolded();
}

}  // namespace

void InstallCrewMemberQuestion(CrewMemberQuestion question) {
    InstalledQuestion().store(question);
}

void SetDataFolder(const QString& folder) {
    State& state = TheState();
    // Objects of another folder never stand for this one's files.
    if (state.dataFolder != folder) Clear();
    state.dataFolder = folder;
}

QString DataFolder() {
    return TheState().dataFolder;
}

void Clear() {
    TheState().byName.clear();
    TheState().last.reset();
}

void KeepOnly(const QStringList& names) {
    State& state = TheState();
    if (state.byName.isEmpty()) return;
    state.last.reset();
    QSet<QString> kept;
    for (const QString& name : names) kept.insert(Key(name));
    for (auto it = state.byName.begin(); it != state.byName.end();) {
        it = kept.contains(it.key()) ? std::next(it) : state.byName.erase(it);
    }
}

std::shared_ptr<SetupOptionsAll> Cached(const QString& name) {
    return TheState().byName.value(Key(name));
}

std::shared_ptr<SetupOptionsAll> GetSetupOptions(const QString& name) {
    State& state = TheState();
    if (state.last && name == state.lastName) return state.last;
    const auto found = state.byName.constFind(Key(name));
    if (found != state.byName.constEnd()) {
        state.lastName = name;
        state.last = found.value();
        return found.value();
    }
    // Without a folder the name would be looked up relative to the file system's root.
    if (state.dataFolder.isEmpty()) ErrorDescriptions::RaiseInvalidCall(QStringLiteral("No data folder is open"));
    auto options = std::make_shared<SetupOptionsAll>();
    // A crew member of the table has their own file: defaults would open them without their password.
    const auto missing =
        HasOwnSettingsFile(name) ? SetupOptionsAll::Missing::Refused : SetupOptionsAll::Missing::Defaults;
    options->ReadOptions(state.dataFolder, name, ReadElsewhere::OfThisThread(), missing);
    state.byName.insert(Key(name), options);
    return options;
}

void Forget(const QString& name) {
    TheState().byName.remove(Key(name));
    TheState().last.reset();
}

void PutBack(const QString& name, std::shared_ptr<SetupOptionsAll> options) {
    if (!options) return;
    TheState().byName.insert(Key(name), std::move(options));
    TheState().last.reset();
}

quint64 Preload(const QStringList& names) {
    State& state = TheState();
    const quint64 number = ++state.preloads;
    if (state.dataFolder.isEmpty()) return number;
    std::vector<QString> toRead;
    QSet<QString> keys;
    for (const QString& name : names) {
        if (state.byName.contains(Key(name)) || keys.contains(Key(name))) continue;
        keys.insert(Key(name));
        toRead.push_back(name);
    }
    // Each thread reads its own files into its own object; the cache itself is touched only on this thread.
    std::vector<std::shared_ptr<SetupOptionsAll>> read(toRead.size());
    const QString folder = state.dataFolder;
    // This thread's: the threads below only read it, while this one waits.
    const ReadElsewhere* shown = ReadElsewhere::OfThisThread();
    std::vector<PreloadRoom> rooms(toRead.size());
    Parallel::ForEachIndex(toRead.size(), [&](size_t i) {
        try {
            auto options = std::allocate_shared<SetupOptionsAll>(PreloadRoomAllocator<SetupOptionsAll>(&rooms[i]));
            options->ReadOptions(folder, toRead[i], shown, SetupOptionsAll::Missing::Refused);
            read[i] = std::move(options);
        } catch (...) {
            // Left for GetSetupOptions to raise.
        }
    });
    for (size_t i = 0; i < toRead.size(); ++i) {
        if (!read[i]) continue;
        read[i]->SetPreloadNumber(number);
        state.byName.insert(Key(toRead[i]), read[i]);
    }
    return number;
}

std::shared_ptr<SetupOptionsAll> NewSetupOptions() {
    return std::make_shared<SetupOptionsAll>();
}

}  // namespace kytdb::SetupOptionsCache
