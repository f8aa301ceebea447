#include "kytdb/folder/CrewWhereabouts.h"

#include <algorithm>
#include <vector>

#include "kytdb/folder/DataFolder.h"

namespace kytdb::CrewWhereabouts {
namespace {

// What became of one reading of a crew member.
struct Fate {
    quint64 reading = 0;
    QString name;
    // Empty: deleted.
    QString newName;
    bool here = false;
};

// A refusal is told of what the user did a moment ago: the last few are plenty.
constexpr size_t kKept = 16;
thread_local std::vector<Fate> t_fates;
thread_local std::vector<quint64> t_madeHere;
thread_local QString t_lastTold;

template <typename T>
void KeepLast(std::vector<T>& kept, T item) {
    if (kept.size() == kKept) kept.erase(kept.begin());
    kept.push_back(std::move(item));
}

void Keep(Fate fate) {
    std::erase_if(t_fates, [&](const Fate& kept) { return kept.reading == fate.reading; });
    KeepLast(t_fates, std::move(fate));
}

const Fate* FateOf(quint64 reading) {
    if (reading == 0) return nullptr;
    const auto found =
        std::find_if(t_fates.rbegin(), t_fates.rend(), [&](const Fate& fate) { return fate.reading == reading; });
    return found == t_fates.rend() ? nullptr : &*found;
}

const PilotTableEntry* EntryNamed(const QString& name) {
    const int16_t index = Data::FindPilotIndex(name);
    return index == 0 ? nullptr : &Data::GetPilotEntry(index);
}

// Whether the day files read and now share a number that no birth time proves one file.
FileStamp DayFile(const CrewFileStamps& stamps) {
    return stamps.OfExtension(QStringLiteral(".60D"));
}

bool NumberAlone(const CrewFileStamps& read, const CrewFileStamps& now) {
    return DayFile(read).MaybeSameFile(DayFile(now)) && !DayFile(read).SameFile(DayFile(now));
}

const PilotTableEntry* EntryOfFiles(const CrewFileStamps& read) {
    for (const PilotTableEntry& entry : Data::PilotTable()) {
        if (SameCrewMember(read, entry.Name, entry.Stamps)) return &entry;
    }
    return nullptr;
}

QString Text(const Fate& fate) {
    const QString quoted = u'\'' + fate.name + u'\'';
    QString text = quoted + QStringLiteral(" was ");
    if (fate.newName.isEmpty()) {
        text += QStringLiteral("deleted");
    } else {
        text += (fate.here ? QStringLiteral("renamed to '") : QStringLiteral("renamed '")) + fate.newName + u'\'';
    }
    text += fate.here ? QStringLiteral(" here") : QStringLiteral(" in another program");
    const PilotTableEntry* holder = EntryNamed(fate.name);
    // A restore or an import that brought other files over the crew member leaves the same as a delete and a new
    // crew member of the name: nothing tells them apart.
    if (holder && fate.newName.isEmpty() && !fate.here) text += QStringLiteral(", or their files replaced there");
    if (holder) {
        const bool madeHere = std::find(t_madeHere.begin(), t_madeHere.end(), holder->Reading) != t_madeHere.end();
        const QString where = madeHere    ? QStringLiteral("here")
                              : fate.here ? QStringLiteral("in another program")
                                          : QStringLiteral("there");
        text += QStringLiteral("; the name ") + quoted + QStringLiteral(" now holds a crew member made ") + where;
    }
    t_lastTold = text;
    return text;
}

}  // namespace

Read Of(const QString& name) {
    const PilotTableEntry* entry = EntryNamed(name);
    return entry ? Read{entry->Name, entry->Reading, entry->Stamps} : Read{};
}

QString Told(const Read& read, const QString& otherwise) {
    if (read.name.isEmpty()) return otherwise;
    if (const Fate* noted = FateOf(read.reading)) return Text(*noted);
    const PilotTableEntry* holder = EntryNamed(read.name);
    // The name still holds the day file read, its birth time proves it: trying again acts on them.
    if (holder && DayFile(read.stamps).SameFile(DayFile(holder->Stamps))) return otherwise;
    // Without birth times a day file of the number read may be theirs or a new crew member's that was handed the
    // number, with the same bytes: nothing tells, so nobody is told to try again.
    if (holder && NumberAlone(read.stamps, holder->Stamps)) {
        t_lastTold = u'\'' + read.name +
                     QStringLiteral(
                         "' was changed in another program, or deleted there and made anew under the name: "
                         "the crew summary is refreshed");
        return t_lastTold;
    }
    const PilotTableEntry* moved = EntryOfFiles(read.stamps);
    const bool unknown = read.stamps.OfExtension(QStringLiteral(".60D")).IsEmpty() || !Data::DamagedPilots().empty() ||
                         !Data::PilotsChangedElsewhere().empty();
    if (!moved && unknown) return otherwise;
    Keep({read.reading, read.name, moved ? moved->Name : QString(), false});
    return Text(t_fates.back());
}

QString ToldOfReading(quint64 reading, const QString& otherwise) {
    const Fate* noted = FateOf(reading);
    return noted ? Text(*noted) : otherwise;
}

void NoteChangedHere(const Read& read, const QString& newName) {
    if (read.name.isEmpty() || read.reading == 0) return;
    Keep({read.reading, read.name, newName, true});
}

void NoteMadeHere(const QString& name) {
    if (const PilotTableEntry* entry = EntryNamed(name)) KeepLast(t_madeHere, entry->Reading);
}

QString LastTold() {
    return t_lastTold;
}

bool SameCrewMember(const CrewFileStamps& read, const QString& storedName, const CrewFileStamps& now) {
    // The same day file as the check proves it: where no birth time tells a number handed out again, its contents.
    return read.SameDayFile(storedName, now);
}

}  // namespace kytdb::CrewWhereabouts
