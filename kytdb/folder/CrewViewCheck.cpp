#include "kytdb/folder/CrewViewCheck.h"

#include <cerrno>

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/FileStamp.h"
#include "kytdb/core/ReadOnlyFile.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/CrewWhereabouts.h"
#include "kytdb/folder/DamagedCrewMember.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/folder/HeldContents.h"
#include "kytdb/records/FileTypes.h"
#include "kytdb/records/SetupOptionsCache.h"

namespace kytdb::CrewViewCheck {
namespace {

QString (*g_reread)() = nullptr;
thread_local quint64 t_rereads = 0;

bool SameHold(const CrewMemberLock::HoldMark& mark, const CrewMemberLock::HoldMark& other) {
    return !mark.expired() && !mark.owner_before(other) && !other.owner_before(mark);
}

}  // namespace

QString ChangedText(const QString& name) {
    return u'\'' + name + QStringLiteral("' was changed in another program: the crew summary is refreshed; try again");
}

bool HeldSinceChecked(const PilotTableEntry& entry) {
    return !entry.CheckedUnder.expired();
}

namespace {

// Where a stamp cannot tell and no digest was kept (a file read settled whose change time moved since: a change of
// its mode, a move, or a rewrite whose times were put back), the file's bytes now against what the entry holds of it.
bool AsRead(const PilotTableEntry& entry, const CrewFileStamps& read, const CrewFileStamps& now) {
    return read.ContentsAsRead(entry.Name, now,
                               [&](const QString& extension, const QString& path, const FileStamp& at) {
                                   const std::optional<HeldContents> held = HeldContents::Of(entry, extension);
                                   return held && held->In(path, at);
                               });
}

// Whether the crew member's day file is gone at an open, which a share whose looks lag (sshfs) answers from the
// server: a rename or a delete took it.
bool DayFileGoneAtOpen(const PilotTableEntry& entry) {
    const ReadOnlyFile file(Data::PilotFilePath(entry.Name, QStringLiteral(".60D")));
    return !file.IsOpen() && file.Failure() == ENOENT;
}

// Why a save of the crew member's files of `replaced` (CrewFile bits) may not go on, where this program has held them
// since checked: their files there are not what this program last read or wrote (HeldContents, which every save road
// keeps, as it keeps the entry), or their day file is gone. The empty text where they are, and on a folder whose locks
// reach every program, where no other program can have changed them under this program's hold.
QString ReplacedFilesRefusal(const PilotTableEntry& entry, uint8_t replaced) {
    if (!Data::LocksKeptHere()) return {};
    bool dayFileFound = false;
    const auto& types = CrewFileTypes();
    for (int16_t i = 1; i <= types->Count(); ++i) {
        if ((replaced & (1u << (i - 1))) == 0) continue;
        const QString extension = types->Item(i);
        // Upgrades only memory holds yet: nothing this program wrote to compare with.
        const std::optional<HeldContents> held = HeldContents::Of(entry, extension);
        if (!held) continue;
        const HeldContents::Found found = held->At(Data::PilotFilePath(entry.Name, extension));
        if (found == HeldContents::Found::Same || (found == HeldContents::Found::Missing && held->Empty())) {
            dayFileFound = dayFileFound || (i == 1 && found == HeldContents::Found::Same);
            continue;
        }
        return DayFileGoneAtOpen(entry) ? Data::PilotGoneText(entry.Name) : ChangedText(entry.Name);
    }
    return !dayFileFound && DayFileGoneAtOpen(entry) ? Data::PilotGoneText(entry.Name) : QString();
}

// Before this program lets a crew member's lock go: what its own saves wrote under the hold is what the entry holds,
// so the entry's stamps move on to the files as they are left, with the digest of each that has not settled (read
// while the lock is still held, so that it is this program's own); from here on another program may change them. On a
// share whose locks stay on this computer, only where the files hold what this program last read or wrote: else a
// program through another mount changed them under the hold, the entry is read again, and a change from it is refused
// by the stamps it was read with.
void NoteFilesAsLeft(const CrewMemberLock& releasing) {
    const int16_t index = Data::FindPilotIndex(releasing.Name());
    if (index == 0) return;
    PilotTableEntry& entry = Data::GetPilotEntry(index);
    if (!SameHold(entry.CheckedUnder, releasing.Hold())) return;
    entry.CheckedUnder.reset();
    if (!ReplacedFilesRefusal(entry, kEveryCrewFile).isEmpty()) {
        entry.ReadAgain = true;
        return;
    }
    entry.Stamps = CrewFileStamps::OfLeft(entry.Name);
}

[[maybe_unused]] const bool kInstalled = [] {
    CrewMemberLock::SetBeforeRelease(&NoteFilesAsLeft);
    return true;
}();

// The refusal, or the empty text; `ofOther`: a change that needs the crew member read, whatever their files hold
// (RefusalOfOther), which reads what it writes under the lock and so replaces nothing unread.
QString RefusalUnless(PilotTableEntry& entry, bool ofOther, uint8_t replaced) {
    if (HeldSinceChecked(entry)) {
        if (ofOther) return {};
        const QString text = ReplacedFilesRefusal(entry, replaced);
        if (text.isEmpty()) return {};
        // The hold's check is over: the reading again reads the files, the settings file too, as they are now.
        entry.CheckedUnder.reset();
        entry.ReadAgain = true;
        SetupOptionsCache::Forget(entry.Name);
        return text;
    }
    const CrewFileStamps now = CrewFileStamps::Of(entry.Name);
    const CrewFileStamps read = HeldContents::StampsOf(entry);
    if (AsRead(entry, read, now)) {
        entry.CheckedUnder = CrewMemberLock::HoldAt(CrewMemberLock::PathOf(Data::GetDataDirectory(), entry.Name));
        return {};
    }
    if (ofOther && read.SameDayFile(now)) return {};
    // The reading again after the refusal reads them: their stamps may match where the bytes did not.
    entry.ReadAgain = true;
    // A share whose looks lag (sshfs) may still show a day file that an open no longer finds.
    const bool gone =
        now.OfExtension(QStringLiteral(".60D")).IsEmpty() || (Data::LocksKeptHere() && DayFileGoneAtOpen(entry));
    return gone ? Data::PilotGoneText(entry.Name) : ChangedText(entry.Name);
}

// The same by the stored name: the empty text for a name the table does not hold.
QString RefusalUnless(const QString& storedName, bool ofOther) {
    PilotTableEntry* const entry = Data::FindPilotEntry(storedName);
    return entry ? RefusalUnless(*entry, ofOther, kEveryCrewFile) : QString();
}

}  // namespace

QString Refusal(const QString& storedName) {
    return RefusalUnless(storedName, false);
}

QString RefusalOfOther(const QString& storedName) {
    return RefusalUnless(storedName, true);
}

namespace {

// The refusal `text` of the crew member of that stored name, as what became of them once the table is read again.
[[noreturn]] void RefuseAfterRereading(const QString& name, QString text) {
    const CrewWhereabouts::Read read = CrewWhereabouts::Of(name);
    const QString failure = Reread();
    // Where the crew member read went is looked for in the table read again: "try again" is said only where trying
    // again acts on them.
    text = CrewWhereabouts::Told(read, text);
    if (!failure.isEmpty()) text += u' ' + failure;
    // What the reading found damaged is told as such, with the road out.
    if (const DamagedCrewMember* damaged = Data::FindDamagedPilot(name)) text = damaged->Text();
    ErrorDescriptions::RaiseError(KytErrorCode::General, text);
}

}  // namespace

void RefuseChanged(PilotTableEntry& entry, uint8_t replaced) {
    // Nobody else changes the files under a hold kept since checked, but a program through another mount of a share
    // whose locks stay on this computer: the common answer first, asking nothing more.
    if (HeldSinceChecked(entry) && !Data::LocksKeptHere()) return;
    // A copy: the reading replaces the entry.
    const QString name = entry.Name;
    const QString text = RefusalUnless(entry, false, replaced);
    if (!text.isEmpty()) RefuseAfterRereading(name, text);
}

KeptReading ReadingToKeep(const PilotTableEntry& entry) {
    return {entry.Reading, HeldSinceChecked(entry) ? entry.CheckedUnder : CrewMemberLock::HoldMark{}, entry.Stamps};
}

void KeepReading(const KeptReading& kept, PilotTableEntry& reread) {
    if (kept.reading == 0 || reread.Name.isEmpty()) return;
    // A reading made under this program's own hold (a load that brought a cut-short save's days into line) digests
    // nothing: the files it read are then proved against the digests kept, as they stand now.
    if (SameHold(reread.CheckedUnder, kept.hold) || kept.stamps.SameReading(reread.Stamps) ||
        kept.stamps.Contents(reread.Name, reread.Stamps) == CrewFileStamps::Proof::Same)
        reread.Reading = kept.reading;
}

QString Reread() {
    ++t_rereads;
    CrewWhereabouts::NoteTableBeforeReread();
    return g_reread ? g_reread() : QString();
}

quint64 Rereads() {
    return t_rereads;
}

void SetReread(QString (*reread)()) {
    g_reread = reread;
}

}  // namespace kytdb::CrewViewCheck
