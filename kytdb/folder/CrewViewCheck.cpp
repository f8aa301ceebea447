#include "kytdb/folder/CrewViewCheck.h"

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/ReadOnlyFile.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/CrewWhereabouts.h"
#include "kytdb/folder/DamagedCrewMember.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/records/DayRecord.h"
#include "kytdb/records/DayRemarksRecord.h"
#include "kytdb/records/FileTypes.h"
#include "kytdb/records/LogbookEntryRecord.h"
#include "kytdb/records/PilotAircraftTypeRecord.h"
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
// so the entry's stamps move on to the files as they are left, with the digest of each that has not settled (read
// while the lock is still held, so that it is this program's own); from here on another program may change them.
void NoteFilesAsLeft(const CrewMemberLock& releasing) {
    const int16_t index = Data::FindPilotIndex(releasing.Name());
    if (index == 0) return;
    PilotTableEntry& entry = Data::GetPilotEntry(index);
    if (!SameHold(entry.CheckedUnder, releasing.Hold())) return;
    entry.Stamps = CrewFileStamps::OfLeft(entry.Name);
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

// The stamps the entry's files were read with, the settings file's as the settings object read or last wrote it:
// what this program wrote of them is its own, whichever road wrote it.
CrewFileStamps StampsAsRead(const PilotTableEntry& entry) {
    const QString settingsFile = SetupOptionsAll::ConfigExtension();
    const auto settings = SetupOptionsCache::Cached(entry.Name);
    if (!settings || settings->StoodFor().IsEmpty()) return entry.Stamps;
    return entry.Stamps.With(settingsFile, settings->StoodFor(), settings->StoodForDigest());
}

// The bytes the records the entry holds of its file of that extension stand for, as a write puts them: none where
// memory holds what the file does not (a blank day of an empty day file, upgrades not yet written).
template <class Set>
QByteArray EncodedRecords(const Set& records) {
    QByteArray bytes;
    for (decltype(records.Count()) position = 1; position <= records.Count(); ++position)
        bytes += records.Record(position).ToBytes();
    return bytes;
}

std::optional<QByteArray> HeldBytes(const PilotTableEntry& entry, const QString& extension, int& recordLength) {
    if (entry.UpgradesInMemory) return std::nullopt;
    if (extension == QStringLiteral(".60D")) {
        recordLength = DayRecord::kLength;
        QByteArray bytes;
        for (const DayRecord& record : entry.DayStore.Records()) bytes += record.ToBytes();
        return bytes;
    }
    if (extension == QStringLiteral(".60R")) {
        recordLength = DayRemarksRecord::kLength;
        return EncodedRecords(entry.Remarks);
    }
    if (extension == QStringLiteral(".60L")) {
        recordLength = LogbookEntryRecord::kLength;
        return EncodedRecords(entry.Logbook);
    }
    if (extension == QStringLiteral(".60A")) {
        recordLength = PilotAircraftTypeRecord::kLength;
        return EncodedRecords(entry.AircraftTypes);
    }
    const auto settings = SetupOptionsCache::Cached(entry.Name);
    if (!settings) return std::nullopt;
    recordLength = 0;
    return settings->BytesAsStoodFor();
}

// Where a stamp cannot tell and no digest was kept (a file read settled whose change time moved since: a change of
// its mode, a move, or a rewrite whose times were put back), the file's bytes now against what the entry holds of it.
bool HoldsWhatFileDoes(const PilotTableEntry& entry, const CrewFileStamps& read, const CrewFileStamps& now) {
    const auto fileTypes = NewFileTypes();
    for (int16_t i = 1; i <= fileTypes->Count(); ++i) {
        const QString extension = fileTypes->Item(i);
        if (read.ContentsOf(entry.Name, now, extension) != CrewFileStamps::Proof::Unknown) continue;
        int recordLength = 0;
        const std::optional<QByteArray> held = HeldBytes(entry, extension, recordLength);
        if (!held) return false;
        ReadOnlyFile file(Data::ReadPathOf(Data::PilotFilePath(entry.Name, extension)));
        QByteArray bytes;
        if (!file.IsOpen() || !file.ReadAll(bytes) || !file.Stamp().Matches(now.OfExtension(extension))) return false;
        // Only whole records are read; the settings' sections come first in their file.
        bytes.truncate(recordLength > 0 ? bytes.size() / recordLength * recordLength : held->size());
        if (bytes != *held) return false;
    }
    return true;
}

// The refusal, or the empty text; `ofOther`: a change that needs no more than the day file read (RefusalOfOther).
QString RefusalUnless(PilotTableEntry& entry, bool ofOther) {
    if (HeldSinceChecked(entry)) return {};
    const CrewFileStamps now = CrewFileStamps::Of(entry.Name);
    const CrewFileStamps read = StampsAsRead(entry);
    const CrewFileStamps::Proof proof = read.Contents(entry.Name, now);
    if (proof == CrewFileStamps::Proof::Same ||
        (proof == CrewFileStamps::Proof::Unknown && HoldsWhatFileDoes(entry, read, now))) {
        entry.CheckedUnder = CrewMemberLock::HoldAt(CrewMemberLock::PathOf(Data::GetDataDirectory(), entry.Name));
        return {};
    }
    if (ofOther && read.SameDayFile(entry.Name, now)) return {};
    return now.OfExtension(QStringLiteral(".60D")).IsEmpty() ? Data::PilotGoneText(entry.Name)
                                                             : ChangedText(entry.Name);
}

// The same by the stored name: the empty text for a name the table does not hold.
QString RefusalUnless(const QString& storedName, bool ofOther) {
    PilotTableEntry* const entry = Data::FindPilotEntry(storedName);
    return entry ? RefusalUnless(*entry, ofOther) : QString();
}

}  // namespace

QString Refusal(const QString& storedName) {
    return RefusalUnless(storedName, false);
}

QString RefusalOfOther(const QString& storedName) {
    return RefusalUnless(storedName, true);
}

void RefuseChanged(PilotTableEntry& entry) {
    // A copy: the reading replaces the entry.
    const QString name = entry.Name;
    QString text = RefusalUnless(entry, false);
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
    // A reading made under this program's own hold (a load that brought a cut-short save's days into line) digests
    // nothing: the files it read are then proved against the digests kept, as they stand now.
    if (SameHold(reread.CheckedUnder, kept.hold) || kept.stamps.SameReading(reread.Stamps) ||
        kept.stamps.Contents(reread.Name, reread.Stamps) == CrewFileStamps::Proof::Same)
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
