#include "kytdb/folder/CrewViewCheck.h"

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/CrewWhereabouts.h"
#include "kytdb/folder/DamagedCrewMember.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/records/SetupOptionsCache.h"

namespace kytdb::CrewViewCheck {
namespace {

QString (*g_reread)() = nullptr;
thread_local quint64 t_rereads = 0;

bool SameHold(const CrewMemberLock::HoldMark& mark, const CrewMemberLock::HoldMark& other) {
    return !mark.expired() && !mark.owner_before(other) && !other.owner_before(mark);
}

// Before this program lets a crew member's lock go: what its own saves wrote under the hold is what the entry holds,
// so the entry's stamps move on to the files as they are left; from here on another program may change them.
void NoteFilesAsLeft(const CrewMemberLock& releasing) {
    const int16_t index = Data::FindPilotIndex(releasing.Name());
    if (index == 0) return;
    PilotTableEntry& entry = Data::GetPilotEntry(index);
    if (!SameHold(entry.CheckedUnder, releasing.Hold())) return;
    entry.Stamps = CrewFileStamps::Of(entry.Name);
    entry.CheckedUnder.reset();
}

[[maybe_unused]] const bool kInstalled = [] {
    CrewMemberLock::SetBeforeRelease(&NoteFilesAsLeft);
    return true;
}();

}  // namespace

QString ChangedText(const QString& name) {
    return u'\'' + name + QStringLiteral("' was changed in another program: the crew summary is refreshed; try again");
}

bool HeldSinceChecked(const PilotTableEntry& entry) {
    return !entry.CheckedUnder.expired();
}

namespace {

// The refusal, or the empty text; `sameEnough` tells whether files that are not as read still do.
QString RefusalUnless(PilotTableEntry& entry, bool (CrewFileStamps::*sameEnough)(const CrewFileStamps&) const) {
    if (HeldSinceChecked(entry)) return {};
    const CrewFileStamps now = CrewFileStamps::Of(entry.Name);
    // The settings object keeps the stamp of the file it read or last wrote: what this program wrote of them is its
    // own, whichever road wrote it.
    const QString settingsFile = SetupOptionsAll::ConfigExtension();
    const auto settings = SetupOptionsCache::Cached(entry.Name);
    const CrewFileStamps read = settings && settings->StandsFor(now.OfExtension(settingsFile))
                                    ? entry.Stamps.With(settingsFile, now.OfExtension(settingsFile))
                                    : entry.Stamps;
    if (read.SameContents(now)) {
        entry.CheckedUnder = CrewMemberLock::HoldAt(CrewMemberLock::PathOf(Data::GetDataDirectory(), entry.Name));
        return {};
    }
    if (sameEnough && (read.*sameEnough)(now)) return {};
    return now.OfExtension(QStringLiteral(".60D")).IsEmpty() ? Data::PilotGoneText(entry.Name)
                                                             : ChangedText(entry.Name);
}

// The same by the stored name: the empty text for a name the table does not hold.
QString RefusalUnless(const QString& storedName, bool (CrewFileStamps::*sameEnough)(const CrewFileStamps&) const) {
    PilotTableEntry* const entry = Data::FindPilotEntry(storedName);
    return entry ? RefusalUnless(*entry, sameEnough) : QString();
}

}  // namespace

QString Refusal(const QString& storedName) {
    return RefusalUnless(storedName, nullptr);
}

QString RefusalOfOther(const QString& storedName) {
    return RefusalUnless(storedName, &CrewFileStamps::SameDayFile);
}

void RefuseChanged(PilotTableEntry& entry) {
    // A copy: the reading replaces the entry.
    const QString name = entry.Name;
    QString text = RefusalUnless(entry, nullptr);
    if (text.isEmpty()) return;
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

KeptReading ReadingToKeep(const PilotTableEntry& entry) {
    return {entry.Reading, HeldSinceChecked(entry) ? entry.CheckedUnder : CrewMemberLock::HoldMark{}, entry.Stamps};
}

void KeepReading(const KeptReading& kept, PilotTableEntry& reread) {
    if (kept.reading == 0 || reread.Name.isEmpty()) return;
    if (SameHold(reread.CheckedUnder, kept.hold) || kept.stamps.SameContents(reread.Stamps))
        reread.Reading = kept.reading;
}

QString Reread() {
    ++t_rereads;
    return g_reread ? g_reread() : QString();
}

quint64 Rereads() {
    return t_rereads;
}

void SetReread(QString (*reread)()) {
    g_reread = reread;
}

}  // namespace kytdb::CrewViewCheck
