#include "kytdb/folder/CrewWhereabouts.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "kytdb/core/FileDigest.h"
#include "kytdb/core/FileIdentity.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/folder/HeldContents.h"
#include "kytdb/records/FileTypes.h"

namespace kytdb::CrewWhereabouts {
namespace {

// A crew member of the table as it was before a change was found or made.
struct Was {
    QString name;
    quint64 reading = 0;
    CrewFileStamps stamps;
    // Where no birth time tells their files and their day file is no longer under their name as read: what the
    // entry held of each file whose bytes no digest tells, so that their files are known wherever they went.
    std::map<QString, HeldContents> held;
};

using Table = std::vector<Was>;

// Who holds a name now, as a refusal tells it.
struct Holder {
    // Their reading (CrewReading): another crew member of the name later is told afresh.
    quint64 reading = 0;
    QString text;
    // Another crew member's files renamed onto the name: not the files of the crew member read, replaced.
    bool renamed = false;
};

// What became of one reading of a crew member.
struct Fate {
    quint64 reading = 0;
    QString name;
    // Empty: deleted.
    QString newName;
    bool here = false;
    // The table as it was before: who holds the name now may be one of them, renamed.
    std::shared_ptr<const Table> before;
    // Who held the name when the fate was first told: a table read again later may no longer know who they were.
    Holder holder;
};

// A crew member this program made under a name, or renamed to it from `from`, by the reading the table holds.
struct Made {
    quint64 reading = 0;
    QString from;
};

// A refusal is told of what the user did a moment ago: the last few are plenty.
constexpr size_t kKept = 16;
thread_local std::vector<Fate> t_fates;
thread_local std::vector<Made> t_madeHere;
// The table as it was before the last reading again after a refusal.
thread_local std::shared_ptr<const Table> t_before;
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

Fate* FateOf(quint64 reading) {
    if (reading == 0) return nullptr;
    const auto found =
        std::find_if(t_fates.rbegin(), t_fates.rend(), [&](const Fate& fate) { return fate.reading == reading; });
    return found == t_fates.rend() ? nullptr : &*found;
}

const Was* WasOf(quint64 reading) {
    if (!t_before || reading == 0) return nullptr;
    const auto found =
        std::find_if(t_before->begin(), t_before->end(), [&](const Was& was) { return was.reading == reading; });
    return found == t_before->end() ? nullptr : &*found;
}

const PilotTableEntry* EntryNamed(const QString& name) {
    const int16_t index = Data::FindPilotIndex(name);
    return index == 0 ? nullptr : &Data::GetPilotEntry(index);
}

FileStamp DayFile(const CrewFileStamps& stamps) {
    return stamps.OfExtension(QStringLiteral(".60D"));
}

// Whether the files stamped now, of the crew member of that stored name, are of the crew member read: the same day
// file, as its stamps prove it; where they cannot (no birth time), every file holding what it held as read, as the
// digests kept or else what the entry held (`was`) tell.
bool SameCrewMember(const CrewFileStamps& read, const Was* was, const QString& storedName, const CrewFileStamps& now) {
    if (read.SameDayFile(now)) return true;
    if (!DayFile(read).MaybeSameFile(DayFile(now))) return false;
    return read.ContentsAsRead(storedName, now,
                               [&](const QString& extension, const QString& path, const FileStamp& at) {
                                   if (!was) return false;
                                   const auto held = was->held.find(extension);
                                   return held != was->held.end() && held->second.In(path, at);
                               });
}

// Whether the day files read and now share a number that nothing proves one crew member's.
bool NumberAlone(const CrewFileStamps& read, const CrewFileStamps& now) {
    return DayFile(read).MaybeSameFile(DayFile(now)) && !DayFile(read).SameFile(DayFile(now));
}

const PilotTableEntry* EntryOfFiles(const CrewFileStamps& read, const Was* was) {
    for (const PilotTableEntry& entry : Data::PilotTable()) {
        if (SameCrewMember(read, was, entry.Name, entry.Stamps)) return &entry;
    }
    return nullptr;
}

// Whether the entry's files hold, each of them, what the crew member's held as read: the digest kept, else what their
// entry held (`was`), with no regard to the files' numbers.
bool SameBytes(const CrewFileStamps& read, const Was& was, const PilotTableEntry& entry) {
    const auto fileTypes = NewFileTypes();
    for (int16_t i = 1; i <= fileTypes->Count(); ++i) {
        const QString extension = fileTypes->Item(i);
        const FileStamp before = read.OfExtension(extension);
        const FileStamp now = entry.Stamps.OfExtension(extension);
        if (before.IsEmpty() != now.IsEmpty() || before.Size() != now.Size()) return false;
        if (before.IsEmpty()) continue;
        const QString path = Data::ReadPathOf(Data::PilotFilePath(entry.Name, extension));
        // The digest is of the file as last read, the entry's bytes of what this program wrote under its hold since.
        const std::optional<quint64> digest = read.DigestOf(extension);
        if (digest && FileDigest::OfFile(path) == digest) continue;
        const auto held = was.held.find(extension);
        if (held == was.held.end() || !held->second.In(path, now)) return false;
    }
    return true;
}

// Through a file system that numbers files itself, per path (FUSE: sshfs, bindfs), a rename made through another
// mount hands every file of the crew member a new number, which tells nothing: they are known by the bytes of all
// their files alone, among the crew members the table did not hold before (one it held is somebody else).
const PilotTableEntry* EntryOfBytes(const CrewFileStamps& read, const Was& was) {
    if (!t_before || !FileIdentity::NumberedPerMount(Data::GetDataDirectory())) return nullptr;
    for (const PilotTableEntry& entry : Data::PilotTable()) {
        const bool heldBefore = std::any_of(t_before->begin(), t_before->end(), [&](const Was& before) {
            return before.name.compare(entry.Name, Qt::CaseInsensitive) == 0;
        });
        if (!heldBefore && SameBytes(read, was, entry)) return &entry;
    }
    return nullptr;
}

// The table as read, with what a told needs of it (Was).
std::shared_ptr<const Table> TableAsRead() {
    auto table = std::make_shared<Table>();
    const auto fileTypes = NewFileTypes();
    for (const PilotTableEntry& entry : Data::PilotTable()) {
        Was was{entry.Name, entry.Reading, HeldContents::StampsOf(entry), {}};
        const FileStamp day = DayFile(was.stamps);
        const auto dayNow = [&] {
            return FileStamp::Of(Data::ReadPathOf(Data::PilotFilePath(entry.Name, QStringLiteral(".60D"))));
        };
        if (!day.IsEmpty() && !day.HasBirth() && !day.MaybeSameFile(dayNow())) {
            // Of every file, digest or none: a digest is of the file as last read, and this program may have
            // written it since under its hold (EntryOfBytes).
            for (int16_t i = 1; i <= fileTypes->Count(); ++i) {
                const QString extension = fileTypes->Item(i);
                if (auto held = HeldContents::Of(entry, extension)) was.held.emplace(extension, *held);
            }
        }
        table->push_back(std::move(was));
    }
    return table;
}

// Who holds the name of the fate now: a crew member this program made or renamed there, another crew member of
// the table as read before renamed onto it, or one made elsewhere; where no birth time tells it and the bytes did
// not, renamed or made.
Holder WhoHolds(const Fate& fate, const PilotTableEntry& holder) {
    if (fate.holder.reading == holder.Reading && !fate.holder.text.isEmpty()) return fate.holder;
    Holder told{holder.Reading, {}, false};
    const auto made = std::find_if(t_madeHere.rbegin(), t_madeHere.rend(),
                                   [&](const Made& own) { return own.reading == holder.Reading; });
    const QString elsewhere = fate.here ? QStringLiteral("in another program") : QStringLiteral("there");
    if (made != t_madeHere.rend()) {
        told.renamed = !made->from.isEmpty();
        told.text = told.renamed ? u'\'' + made->from + QStringLiteral("', renamed here")
                                 : QStringLiteral("a crew member made here");
        return told;
    }
    static const Table kNone;
    bool numberAlone = false;
    for (const Was& was : fate.before ? *fate.before : kNone) {
        if (was.reading == fate.reading || was.name.compare(holder.Name, Qt::CaseInsensitive) == 0) continue;
        if (SameCrewMember(was.stamps, &was, holder.Name, holder.Stamps)) {
            told.renamed = true;
            told.text = u'\'' + was.name + QStringLiteral("', renamed ") + elsewhere;
            return told;
        }
        numberAlone = numberAlone || NumberAlone(was.stamps, holder.Stamps);
    }
    told.text =
        (numberAlone ? QStringLiteral("a crew member renamed or made ") : QStringLiteral("a crew member made ")) +
        elsewhere;
    return told;
}

QString Text(Fate& fate) {
    const QString quoted = u'\'' + fate.name + u'\'';
    QString text = quoted + QStringLiteral(" was ");
    if (fate.newName.isEmpty()) {
        text += QStringLiteral("deleted");
    } else {
        text += (fate.here ? QStringLiteral("renamed to '") : QStringLiteral("renamed '")) + fate.newName + u'\'';
    }
    text += fate.here ? QStringLiteral(" here") : QStringLiteral(" in another program");
    if (const PilotTableEntry* holder = EntryNamed(fate.name)) {
        fate.holder = WhoHolds(fate, *holder);
        // A restore or an import that brought other files over the crew member leaves the same as a delete and a
        // new crew member of the name: nothing tells them apart. Another crew member's files renamed there are not
        // brought from elsewhere.
        if (fate.newName.isEmpty() && !fate.here && !fate.holder.renamed)
            text += QStringLiteral(", or their files replaced there");
        text += QStringLiteral("; the name ") + quoted + QStringLiteral(" now holds ") + fate.holder.text;
    }
    t_lastTold = text;
    return text;
}

}  // namespace

Read Of(const QString& name) {
    const PilotTableEntry* entry = EntryNamed(name);
    return entry ? Read{entry->Name, entry->Reading, HeldContents::StampsOf(*entry)} : Read{};
}

void NoteTableBeforeReread() {
    t_before = TableAsRead();
}

QString Told(const Read& read, const QString& otherwise) {
    if (read.name.isEmpty()) return otherwise;
    if (Fate* noted = FateOf(read.reading)) return Text(*noted);
    const Was* was = WasOf(read.reading);
    const PilotTableEntry* holder = EntryNamed(read.name);
    // The name still holds the crew member read: trying again acts on them.
    if (holder && SameCrewMember(read.stamps, was, holder->Name, holder->Stamps)) return otherwise;
    // Without birth times a day file of the number read may be theirs or a new crew member's that was handed the
    // number: where their files do not tell, nobody is told to try again.
    if (holder && NumberAlone(read.stamps, holder->Stamps)) {
        t_lastTold = u'\'' + read.name +
                     QStringLiteral(
                         "' was changed in another program, or deleted there and made anew under the name: "
                         "the crew summary is refreshed");
        return t_lastTold;
    }
    const PilotTableEntry* moved = EntryOfFiles(read.stamps, was);
    if (!moved && was) moved = EntryOfBytes(read.stamps, *was);
    const bool unknown = read.stamps.OfExtension(QStringLiteral(".60D")).IsEmpty() || !Data::DamagedPilots().empty() ||
                         !Data::PilotsChangedElsewhere().empty();
    if (!moved && unknown) return otherwise;
    // A share whose locks stay on this computer (FUSE: sshfs, bindfs) may list a folder as it was a while ago: a crew
    // member another mount renamed is not in its listing yet, and nothing proves them deleted.
    if (!moved && Data::LocksKeptHere()) {
        t_lastTold = Data::PilotGoneText(read.name);
        return t_lastTold;
    }
    Keep({read.reading, read.name, moved ? moved->Name : QString(), false, t_before, {}});
    return Text(t_fates.back());
}

QString ToldOfReading(quint64 reading, const QString& otherwise) {
    Fate* noted = FateOf(reading);
    return noted ? Text(*noted) : otherwise;
}

void NoteChangedHere(const Read& read, const QString& newName) {
    if (read.name.isEmpty() || read.reading == 0) return;
    Keep({read.reading, read.name, newName, true, TableAsRead(), {}});
}

void NoteMadeHere(const QString& name, const QString& renamedFrom) {
    if (const PilotTableEntry* entry = EntryNamed(name)) KeepLast(t_madeHere, Made{entry->Reading, renamedFrom});
}

QString LastTold() {
    return t_lastTold;
}

}  // namespace kytdb::CrewWhereabouts
