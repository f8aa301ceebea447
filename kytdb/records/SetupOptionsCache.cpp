#include "kytdb/records/SetupOptionsCache.h"

#include <QHash>
#include <QSet>
#include <atomic>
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
    Parallel::ForEachIndex(toRead.size(), [&](size_t i) {
        try {
            auto options = std::make_shared<SetupOptionsAll>();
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
