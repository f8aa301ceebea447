#include "kytdb/data/LogbookStore.h"

#include <functional>
#include <optional>

#include "kytdb/core/Checked.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/Misc.h"
#include "kytdb/data/Data.h"
#include "kytdb/data/DayHoursStore.h"
#include "kytdb/data/PilotLogbookEntry.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/folder/CrewViewCheck.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/folder/LogbookPendingDays.h"
#include "kytdb/records/Database.h"
#include "kytdb/settings/PilotHours.h"

namespace kytdb::Data {
namespace {

template <class Text>
QString Trimmed(const Text& text) {
    return Misc::TrimChar(text.Text(), QStringLiteral(" "));
}

// The day-record times that the logbook entries of one date make up, summed in single precision entry by entry.
struct DayTimes {
    float day = 0.0f;
    float night = 0.0f;
    float instrumentFlight = 0.0f;
    float instrumentGround = 0.0f;

    void Add(const LogbookEntryRecord& r) {
        day += r.ICUSDay;
        day += r.DualDay;
        day += r.CommandDay;
        day += r.CoPilotDay;
        night += r.ICUSNight;
        night += r.DualNight;
        night += r.CommandNight;
        night += r.CoPilotNight;
        instrumentFlight += r.InstrumentFlight;
        instrumentGround += r.InstrumentGround;
    }
};

// The entries of the date as stored, with the record at `replaced` (when not 0) taken as `replacement`, and
// `added` (when given) after them.
DayTimes TimesOf(const LogbookSet& logbook, double date, int32_t replaced = 0,
                 const LogbookEntryRecord* replacement = nullptr, const LogbookEntryRecord* added = nullptr) {
    DayTimes times;
    for (int32_t position : logbook.PositionsOn(date)) {
        if (position != replaced) {
            times.Add(logbook.Record(position));
        } else if (replacement) {
            times.Add(*replacement);
        }
    }
    if (added) times.Add(*added);
    return times;
}

// The stored day (a blank one when there is none) with the logbook's times, checked by the day's setters; worked
// out before the logbook is written so that times the day refuses leave the logbook as it was.
std::shared_ptr<PilotHours> DayWithTimes(const QString& pilotName, double date, const DayTimes& times) {
    const auto hours = GetPilotHours(pilotName, date);
    hours->setFlightTime(times.night + times.day);
    hours->setNightFlightTime(times.night);
    hours->setInstrumentFlightTime(times.instrumentFlight);
    hours->setInstrumentGround(times.instrumentGround);
    return hours;
}

void StoreDay(PilotHours& hours) {
    SavePilotHours(hours, true);
}

// A failed save tells the day's write error; when putting things back failed as well, that failure too, on a line
// of its own.
[[noreturn]] void RaiseSaveError(const KytError& dayError, const std::optional<KytError>& putBackError) {
    if (!putBackError) throw dayError;
    throw KytError(dayError.Number(), dayError.Description() + QStringLiteral("\r\n") + putBackError->Description());
}

// Runs one step of putting things back after a failed save; its error is kept for the report, not raised.
bool PutBack(const std::function<void()>& step, std::optional<KytError>& error) {
    try {
        step();
        return true;
    } catch (const KytError& failure) {
        if (!error) error = failure;
        return false;
    }
}

// A logbook change and the days whose times follow it, made as one. The dates are noted before the logbook is
// written and forgotten once their days are stored, so that a change that a crash cuts short is completed by the
// next load. When a day cannot be stored, the days stored before it get their earlier hours back, `undo` puts the
// logbook back, and the day's write error is raised. What cannot be put back stays noted for the next load, which
// brings the days into line with the logbook as it is then; the error says so, and `done` still runs when the
// logbook change stands, so that the entry object follows the file and a second save does not add it again. `undo` is
// handed the logbook to put back: the one changed, or, where a day's store was refused and the crew table read again
// (which lets go of the entries it held), the crew member's logbook as read anew.
void ChangeLogbookAndDays(LogbookSet& logbook, const std::vector<double>& dates, const std::function<void()>& change,
                          const std::vector<std::shared_ptr<PilotHours>>& days,
                          const std::vector<std::shared_ptr<PilotHours>>& earlier,
                          const std::function<void(LogbookSet&)>& undo, const std::function<void()>& done) {
    const QString pilotName = days.front()->PilotName();
    const quint64 rereads = CrewViewCheck::Rereads();
    const LogbookPendingDays pending(logbook.Path());
    pending.Begin(dates);
    try {
        change();
    } catch (const KytError&) {
        pending.End();
        throw;
    }
    size_t stored = 0;
    try {
        for (; stored < days.size(); ++stored) StoreDay(*days[stored]);
    } catch (const KytError& dayError) {
        std::optional<KytError> putBackError;
        bool daysBack = true;
        for (size_t i = 0; i < stored; ++i)
            daysBack = PutBack([&] { StoreDay(*earlier[i]); }, putBackError) && daysBack;
        const bool logbookBack =
            PutBack([&] { undo(CrewViewCheck::Rereads() == rereads ? logbook : LogbookOf(pilotName)); }, putBackError);
        if (daysBack && logbookBack) pending.End();
        if (!logbookBack) done();
        RaiseSaveError(dayError, putBackError);
    }
    pending.End();
    done();
}

// Stores the days a change that did not end left noted, from the logbook as its file holds it now: the entry is read
// again first when its files changed since it was read, as they do when the program that made the change ended
// after this one read them. Only for a program that holds the crew member's lock.
void CompleteHeldLogbookChange(PilotTableEntry& pilot) {
    if (!LogbookPendingDays(pilot.Logbook.Path()).Exists()) return;
    RefreshPilotEntry(pilot);
    const LogbookPendingDays pending(pilot.Logbook.Path());
    for (double date : pending.Left()) {
        // A date that holds neither an entry nor a day has nothing to bring into line: no day is made for it.
        bool notFound = false;
        Database::GetDayRecord(pilot.DayStore, date, notFound);
        if (pilot.Logbook.CountOn(date) == 0 && notFound) continue;
        UpdateDayFromLogbook(pilot.Name, date);
    }
    pending.End();
}

// The crew member's logbook, held for a change under their lock, which is taken unless this program holds it
// already: another program that holds it may be making a change of its own, which this one must neither write over
// nor complete. A change of it that did not end is completed first, so that the next change notes its own dates,
// not those.
LogbookSet& LogbookForChange(const QString& pilotName, std::optional<CrewMemberLock>& lock,
                             const CrewReading& read = {}) {
    PilotTableEntry& pilot = GetPilotEntry(PilotPositionOrSubscriptError(pilotName));
    lock.emplace(GetDataDirectory(), pilot.Name);
    if (lock->HeldElsewhere()) {
        ErrorDescriptions::RaiseError(KytErrorCode::General, lock->RefusalText());
    }
    // Under the lock, which a rename, a delete or a save in another program takes too: the logbook and the days its
    // change stores.
    CrewViewCheck::RefuseChanged(pilot, kLogbookFile | kDayFile);
    // An entry a caller kept across such a change is of the crew member before it.
    read.RefuseOther(&pilot, pilot.Name);
    CompleteHeldLogbookChange(pilot);
    return pilot.Logbook;
}

void FillRecord(LogbookEntryRecord& r, const PilotLogbookEntry& e, int16_t index) {
    r.TheDate = e.TheDate();
    r.Index = index;
    r.AircraftID = e.AircraftID();
    r.Details.SetText(e.Details());
    for (int16_t i = 1; i <= 3; ++i) r.Instructor[static_cast<size_t>(i - 1)] = e.Instructor(i);
    r.OtherPilotOrCrew.SetText(e.OtherPilotOrCrew());
    r.PilotInCommand.SetText(e.PilotInCommand());
    r.ICUSDay = e.ICUS()->Day();
    r.ICUSNight = e.ICUS()->Night();
    r.DualDay = e.Dual()->Day();
    r.DualNight = e.Dual()->Night();
    r.CommandDay = e.Command()->Day();
    r.CommandNight = e.Command()->Night();
    r.CoPilotDay = e.CoPilot()->Day();
    r.CoPilotNight = e.CoPilot()->Night();
    r.InstrumentFlight = e.InstrumentFlight();
    r.InstrumentGround = e.InstrumentGround();
}

void MarkStored(PilotLogbookEntry& entry, int16_t index) {
    entry.setIndex(index);
    entry.setStored(entry.TheDate(), index);
}

int16_t NextIndex(const LogbookSet& logbook, double date) {
    return Checked::Int16(int64_t{logbook.CountOn(date)} + 1);
}

void AppendEntry(LogbookSet& logbook, PilotLogbookEntry& entry) {
    const double date = entry.TheDate();
    const int16_t index = NextIndex(logbook, date);
    LogbookEntryRecord record;
    FillRecord(record, entry, index);
    const auto day = DayWithTimes(entry.PilotName(), date, TimesOf(logbook, date, 0, nullptr, &record));
    // Taken back by cutting the file, which needs no space on a disk that the day's write may have found full. A cut
    // that stands with the disk's error has taken the entry off the file and memory: the entry is not stored.
    bool cutStands = false;
    const auto cut = [&cutStands](LogbookSet& changed) {
        const int32_t count = changed.Count();
        try {
            changed.RemoveLast();
        } catch (const KytError&) {
            cutStands = changed.Count() < count;
            throw;
        }
    };
    ChangeLogbookAndDays(
        logbook, {date}, [&] { logbook.Put(logbook.Count() + 1, record); }, {day}, {}, cut,
        [&] {
            if (!cutStands) MarkStored(entry, index);
        });
}

void OverwriteEntry(LogbookSet& logbook, PilotLogbookEntry& entry, int32_t position) {
    LogbookEntryRecord record = logbook.Record(position);
    const int16_t index = record.Index;
    FillRecord(record, entry, index);
    const auto day =
        DayWithTimes(entry.PilotName(), record.TheDate, TimesOf(logbook, record.TheDate, position, &record));
    const LogbookEntryRecord before = logbook.Record(position);
    ChangeLogbookAndDays(
        logbook, {record.TheDate}, [&] { logbook.Put(position, record); }, {day}, {},
        [&](LogbookSet& changed) { changed.Put(position, before); }, [&] { MarkStored(entry, index); });
}

// A stored entry whose date changed leaves its old date and joins the new one as its last entry, in one rewrite.
void MoveEntry(LogbookSet& logbook, PilotLogbookEntry& entry, int32_t position) {
    const double oldDate = logbook.Record(position).TheDate;
    const double newDate = entry.TheDate();
    const int16_t index = NextIndex(logbook, newDate);
    LogbookEntryRecord record = logbook.Record(position);
    FillRecord(record, entry, index);
    const auto oldDay = DayWithTimes(entry.PilotName(), oldDate, TimesOf(logbook, oldDate, position));
    const auto newDay = DayWithTimes(entry.PilotName(), newDate, TimesOf(logbook, newDate, 0, nullptr, &record));
    const std::vector<LogbookEntryRecord> before = logbook.Records();
    std::vector<LogbookEntryRecord> records = before;
    LogbookSet::EraseRenumbering(records, position);
    records.push_back(record);
    ChangeLogbookAndDays(
        logbook, {oldDate, newDate}, [&] { logbook.Rewrite(std::move(records)); }, {oldDay, newDay},
        {GetPilotHours(entry.PilotName(), oldDate)}, [&](LogbookSet& changed) { changed.Rewrite(before); },
        [&] { MarkStored(entry, index); });
}

}  // namespace

void ReadLogbookFile(const QString& storedName, PilotTableEntry& entry) {
    entry.Logbook = LogbookSet::ReadFile(PilotFilePath(storedName, QStringLiteral(".60L")));
}

int16_t PilotPositionOrSubscriptError(const QString& pilotName) {
    const int16_t position = FindPilotIndex(pilotName);
    if (position == 0) ErrorDescriptions::RaiseSubscriptOutOfRange();
    return position;
}

LogbookSet& LogbookOf(const QString& pilotName) {
    return GetPilotEntry(PilotPositionOrSubscriptError(pilotName)).Logbook;
}

int32_t FindLogbookEntry(const LogbookSet& logbook, double date, int16_t index) {
    return logbook.Find(date, index);
}

int16_t CountLogbookEntries(const QString& pilotName, double date) {
    return LogbookOf(pilotName).CountOn(date);
}

std::shared_ptr<PilotLogbookEntry> GetLogbookEntry(const QString& pilotName, double date, int16_t index) {
    const LogbookSet& logbook = LogbookOf(pilotName);
    const int32_t position = logbook.Find(date, index);
    if (position == 0) ErrorDescriptions::RaiseSubscriptOutOfRange();
    const LogbookEntryRecord& r = logbook.Record(position);
    auto entry = NewPilotLogbookEntry(pilotName);
    entry->setTheDate(date);
    entry->setIndex(index);
    entry->setStored(date, index);
    entry->setAircraftID(r.AircraftID);
    entry->setDetails(Trimmed(r.Details));
    entry->setOtherPilotOrCrew(Trimmed(r.OtherPilotOrCrew));
    entry->setPilotInCommand(Trimmed(r.PilotInCommand));
    for (int16_t i = 1; i <= 3; ++i) entry->setInstructor(i, r.Instructor[static_cast<size_t>(i - 1)]);
    entry->ICUS()->setDay(r.ICUSDay);
    entry->ICUS()->setNight(r.ICUSNight);
    entry->Dual()->setDay(r.DualDay);
    entry->Dual()->setNight(r.DualNight);
    entry->Command()->setDay(r.CommandDay);
    entry->Command()->setNight(r.CommandNight);
    entry->CoPilot()->setDay(r.CoPilotDay);
    entry->CoPilot()->setNight(r.CoPilotNight);
    entry->setInstrumentFlight(r.InstrumentFlight);
    entry->setInstrumentGround(r.InstrumentGround);
    return entry;
}

void SaveLogbookEntry(PilotLogbookEntry& entry) {
    std::optional<CrewMemberLock> lock;
    LogbookSet& logbook = LogbookForChange(entry.PilotName(), lock, entry.Reading());
    const int32_t position = entry.IsStored() ? logbook.Find(entry.StoredDate(), entry.StoredIndex()) : 0;
    if (position == 0) {
        AppendEntry(logbook, entry);
    } else if (logbook.Record(position).TheDate == entry.TheDate()) {
        OverwriteEntry(logbook, entry, position);
    } else {
        MoveEntry(logbook, entry, position);
    }
}

bool DeleteLogbookEntry(PilotLogbookEntry& entry) {
    std::optional<CrewMemberLock> lock;
    LogbookSet& logbook = LogbookForChange(entry.PilotName(), lock, entry.Reading());
    const int32_t position = entry.IsStored() ? logbook.Find(entry.StoredDate(), entry.StoredIndex()) : 0;
    if (position == 0) return false;
    const double date = logbook.Record(position).TheDate;
    const auto day = DayWithTimes(entry.PilotName(), date, TimesOf(logbook, date, position));
    const std::vector<LogbookEntryRecord> before = logbook.Records();
    std::vector<LogbookEntryRecord> records = before;
    LogbookSet::EraseRenumbering(records, position);
    ChangeLogbookAndDays(
        logbook, {date}, [&] { logbook.Rewrite(std::move(records)); }, {day}, {},
        [&](LogbookSet& changed) { changed.Rewrite(before); }, [&] { entry.setUnstored(); });
    return true;
}

void UpdateDayFromLogbook(const QString& pilotName, double date) {
    const auto day = DayWithTimes(pilotName, date, TimesOf(LogbookOf(pilotName), date));
    StoreDay(*day);
}

void CompleteInterruptedLogbookChange(PilotTableEntry& pilot) {
    if (!LogbookPendingDays(pilot.Logbook.Path()).Exists()) return;
    // The program that holds the crew member may be making this very change still. One that cannot take the lock
    // (a folder it may not write) reads the crew member as their files are and writes nothing, and the user learns
    // who stores those days.
    CrewMemberLock lock(GetDataDirectory(), pilot.Name);
    if (!lock.TryAcquire() && !lock.HeldByThisProgram()) {
        if (const QString who = lock.OtherFinisher(); !who.isEmpty()) {
            const QString text = QStringLiteral("A logbook change of '") + pilot.Name +
                                 QStringLiteral("' was cut short before the days it changes were stored: ") + who +
                                 QStringLiteral(" stores them when it next opens the folder. Until then days of '") +
                                 pilot.Name + QStringLiteral("' may not match their logbook.");
            if (!InterruptedChangesLeft().contains(text)) InterruptedChangesLeft() << text;
        }
        return;
    }
    CompleteHeldLogbookChange(pilot);
}

}  // namespace kytdb::Data
