/*
 * Turns the day records of a crew member's day store into PilotHours objects and back, and saves,
 * refreshes, sums and upgrades those days. Records keep hours as whole tenths while the objects
 * hold them as float, so each direction has its own set of helpers whose fields must match.
 * Reading ends in NewPilotHoursFromRecord, for a stored record and a blank one alike. Saving a day
 * goes through StoreDayUnder, which needs a write hold taken beforehand and lays the object's
 * fields over the record already there. Duty hours depend on the day before, so SaveDay writes the
 * following day again under the same hold.
 */
#include "kytdb/data/DayHoursStore.h"

#include <QLocale>
#include <algorithm>

#include "kytdb/core/Checked.h"
#include "kytdb/core/DateTimeExtensions.h"
#include "kytdb/core/DutyTimes.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/KytTime.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/core/RecordFile.h"
#include "kytdb/core/Rounding.h"
#include "kytdb/core/TimeDisplacement.h"
#include "kytdb/core/TimeOnOff.h"
#include "kytdb/data/Data.h"
#include "kytdb/data/LogbookStore.h"
#include "kytdb/records/Database.h"
#include "kytdb/records/DayFields.h"
#include "kytdb/records/ExtensionFields.h"
#include "kytdb/records/FlightTakeoffsLandingsMiscBits.h"
#include "kytdb/records/SetupOptionsAll.h"
#include "kytdb/regulation/ICAORegulation.h"
#include "kytdb/regulation/IRegulationFactory.h"
#include "kytdb/regulation/KYTDBDatabase.h"
#include "kytdb/settings/IPilotHoursStore.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotSettingsMapping.h"

namespace kytdb::Data {
namespace {

// Approach and flight check flags are written as this or 0; the reading side tests only for
// nonzero.
constexpr int32_t kTrue = -1;
// Two blanks, as an old program left the sector count of a day it never set.
constexpr int32_t kBlankSectors = 8224;

int32_t Flag(bool value) {
    return value ? kTrue : 0;
}

// Hours are stored as whole tenths, worked out in single precision like the hours themselves.
int32_t Tenths(float hours) {
    // The product is made in float and only then widened. 0.35f times 10 gives 3.5 in float, but
    // 3.49999994 when widened first, which falls on the other side of the half when made whole.
    return Rounding::ToInt32(static_cast<double>(hours * 10.0f));
}

float Hours(int32_t tenths) {
    return Rounding::TenthsToHours(tenths);
}

// Dates arrive as double while records carry a whole day number, so dates pass through here before
// they are stored or compared.
int32_t WholeDay(double date) {
    return Rounding::ToInt32(date);
}

// ---- record to object ----

void ReadDuty(TimeOnOff& duty, int32_t timeOn, int32_t timeOff) {
    duty.setTimeOn(Checked::Int16(timeOn));
    duty.setTimeOff(Checked::Int16(timeOff));
}

// Mirror of WritePackedBits: a bit handled in only one of the two is lost when a day is read and
// saved again.
void ReadPackedBits(PilotHours& h, const DayRecord& r) {
    FlightTakeoffsLandingsMiscBits bits;
    bits.setValue(r.FlightTakeoffsLandingsMiscBits);
    h.setFlightTakeoffs(bits.Takeoffs());
    h.setFlightLandings(bits.Landings());
    h.DutyRestLocation = bits.DutyRestingType();
    h.ConsiderMyselfFitForExtension = bits.ConsiderMyselfFitForExtension();
    h.SubsequentRestOver2LocalNights = bits.SubsequentRestOver2LocalNights();
    h.SubsequentRestOverALocalNight = bits.SubsequentRestOverALocalNight();
    // At-home-base is kept in these packed bits, apart from the displacement byte handed to
    // Initialize, so it is set separately here.
    h.OffDutyDisplacement()->setAtHomeBase(bits.DutyOffsetAtHomeBase());

    ExtensionFields extension;
    extension.setValue(r.ExtensionFields);
    h.ConductedFlightTraining = extension.ConductedFlightTraining();
    h.TomorrowWillBeLateNightOperation = extension.TomorrowWillBeLateNightOperation();
    h.SubsequentRest1Day = extension.SubsequentRest1Day();
}

void ReadAircraftAndUnits(PilotHours& h, const DayRecord& r) {
    h.setAircraftFlightHoursBySlot(1, Hours(r.AircraftSlot1));
    h.setAircraftFlightHoursBySlot(2, Hours(r.AircraftSlot2));
    h.setAircraftFlightHoursBySlot(3, Hours(r.AircraftSlot3));
    // Taken as stored, not worked out again from the flight time; only a save without keepOther
    // derives it anew.
    h.setAircraftFlightHoursBySlot(PilotHours::kOtherAircraftIndex, Hours(r.AircraftOther));
    for (int16_t unit = 1; unit <= PilotHours::kDutyUnitCount; ++unit) {
        // Duty unit hours go through the record's own accessors in both directions, with no
        // conversion to tenths here.
        h.DutyUnit(unit)->setTotalHours(r.DutyUnitHours(unit));
    }
}

// ---- object to record ----

void WriteDutiesAndFlags(DayRecord& r, const PilotHours& h) {
    r.Duty1On = h.Duty(1)->TimeOn();
    r.Duty1Off = h.Duty(1)->TimeOff();
    r.Duty2On = h.Duty(2)->TimeOn();
    r.Duty2Off = h.Duty(2)->TimeOff();
    // Any nonzero crew configuration is reduced to one flag, and comes back from the record as
    // dbCrewConfigurationMultiPilot.
    r.setDisplacementAndFlags(h.OffDutyDisplacement()->Serialize(), h.CrewConfiguration != 0, h.UrgentOperation,
                              h.MusteringOperation);
}

// Has its place in the order of StoreDayUnder: after the duty day has been worked out, which it
// stores, and before WriteAircraftShares, which subtracts from the flight time set here.
void WriteTimesAndCounts(DayRecord& r, const PilotHours& h) {
    r.DutyDay = Tenths(h.DutyDay());
    for (int16_t kind = 1; kind <= PilotHours::kApproachCount; ++kind) {
        r.setApproach(kind, Flag(h.InstrumentApproach(kind)));
    }
    r.InstrumentFlightCheck = Flag(h.InstrumentFlightCheck);
    r.NightTakeOffs = h.NightTakeOffs;
    r.NightLandings = h.NightLandings;
    r.FlightTime = Tenths(h.FlightTime());
    r.NightFlightTime = Tenths(h.NightFlightTime());
    r.InstrumentFlightTime = Tenths(h.InstrumentFlightTime());
    r.InstrumentGround = Tenths(h.InstrumentGround());
    r.Sectors = h.Sectors();
    r.DutyInfo.SetText(h.DutyInfo);
}

// Stores the three named slots and gives the rest of the flight time to the other aircraft. With
// 50 tenths flown and slots of 20, 15 and 0, the other share is 15 tenths, or 1.5 hours. It reads
// FlightTime from the record, not from the object, so both sides of the subtraction are already
// whole tenths.
void WriteAircraftShares(DayRecord& r, const PilotHours& h, bool keepOther) {
    r.AircraftSlot1 = Tenths(h.AircraftFlightHoursBySlot(1));
    r.AircraftSlot2 = Tenths(h.AircraftFlightHoursBySlot(2));
    r.AircraftSlot3 = Tenths(h.AircraftFlightHoursBySlot(3));
    // Summed in 64 bits so that the addition cannot overflow before the narrowing is checked; this
    // stands before the keepOther return and so applies to both cases.
    const int16_t named = Checked::Int16(int64_t{r.AircraftSlot1} + r.AircraftSlot2 + r.AircraftSlot3);
    // With keepOther the other share already in the record stays as it was, and the slots are not
    // compared with the flight time.
    if (keepOther) return;
    const int64_t other = int64_t{r.FlightTime} - named;
    // Slots of 30 and 25 tenths against 50 flown give -5 and end the save here. The record is
    // still a local copy of StoreDayUnder, so the store has not been changed.
    if (other < 0) {
        ErrorDescriptions::RaiseError(KytErrorCode::InvalidArgument,
                                      QStringLiteral("Total aircraft type hours exceeds the number of flight hours"));
    }
    r.AircraftOther = static_cast<int32_t>(other);
}

void WritePackedBits(DayRecord& r, const PilotHours& h) {
    // Starts from a new object rather than the record's old value, so a bit that is not set below
    // does not carry over from the stored day.
    FlightTakeoffsLandingsMiscBits bits;
    bits.setTakeoffs(h.FlightTakeoffs());
    bits.setLandings(h.FlightLandings());
    bits.setDutyRestingType(h.DutyRestLocation);
    bits.setConsiderMyselfFitForExtension(h.ConsiderMyselfFitForExtension);
    bits.setSubsequentRestOver2LocalNights(h.SubsequentRestOver2LocalNights);
    bits.setSubsequentRestOverALocalNight(h.SubsequentRestOverALocalNight);
    bits.setDutyOffsetAtHomeBase(h.OffDutyDisplacement()->AtHomeBase());
    r.FlightTakeoffsLandingsMiscBits = bits.Value();

    ExtensionFields extension;
    extension.setConductedFlightTraining(h.ConductedFlightTraining);
    extension.setTomorrowWillBeLateNightOperation(h.TomorrowWillBeLateNightOperation);
    extension.setSubsequentRest1Day(h.SubsequentRest1Day);
    r.ExtensionFields = extension.Value();
}

void WriteDutyUnits(DayRecord& r, const PilotHours& h) {
    for (int16_t unit = 1; unit <= PilotHours::kDutyUnitCount; ++unit) {
        r.setDutyUnitHours(unit, h.DutyUnit(unit)->TotalHours());
    }
}

// The hours of the day's duties that count on its calendar day under the crew member's rule set. The rule set is
// made from the cached settings record as the crew member's settings object makes it, without building that
// whole object on every save.
float AdjustedDutyHours(const QString& pilotName, const PilotHours& today, const PilotHours& yesterday) {
    // The rule set is made anew on each call, so a changed CAOSetup in the settings counts from
    // the next save on.
    const auto regulation = GetRegulationFactory().CreateRegulation(GetSetupOptions(pilotName)->CAOSetup());
    return KYTDBDatabase::GetAdjustedDutyHours(*regulation, *today.DutyTimes(), today.DutyRestLocation,
                                               *yesterday.DutyTimes());
}

}  // namespace

// ---- one day ----

std::shared_ptr<PilotHours> GetPilotHours(const QString& pilotName, double date) {
    // A date without a record gives a blank day instead of null, so callers need no check. Either
    // way the object is built anew, and changing it does not touch the store until it is saved.
    bool notFound = false;
    const DayRecord record = Database::GetDayRecord(DayStoreOf(pilotName), date, notFound);
    if (notFound) return GetPilotHoursValue(pilotName, date);
    return NewPilotHoursFromRecord(pilotName, record);
}

// Sends an empty record through the ordinary conversion, so that a blank day gets its values the
// same way as a stored one. Nothing is added to the store.
std::shared_ptr<PilotHours> GetPilotHoursValue(const QString& pilotName, double date) {
    DayRecord blank;
    blank.DayNumber = WholeDay(date);
    auto hours = NewPilotHoursFromRecord(pilotName, blank);
    // Must follow the conversion, which sets the flag from the blank record's bits and would
    // overwrite it.
    MarkAtHomeBaseUnknown(*hours);
    return hours;
}

// Builds the object from the record alone; no store is looked up, so the record may come from a
// list, from the store or be blank.
std::shared_ptr<PilotHours> NewPilotHoursFromRecord(const QString& pilotName, const DayRecord& r) {
    auto h = std::make_shared<PilotHours>();
    h->setPilotName(pilotName);
    h->setTheDate(r.DayNumber);
    ReadDuty(*h->Duty(1), r.Duty1On, r.Duty1Off);
    ReadDuty(*h->Duty(2), r.Duty2On, r.Duty2Off);
    h->OffDutyDisplacement()->Initialize(r.DisplacementByte());
    h->CrewConfiguration = r.MultiPilotCrew() ? dbCrewConfigurationMultiPilot : dbCrewConfigurationSinglePilot;
    h->UrgentOperation = r.UrgentOperation();
    h->MusteringOperation = r.MusteringOperation();
    // Loaded through the setter that StoreDayUnder uses for a worked-out value, not as a figure
    // entered by the user.
    h->setDutyDayCalculated(Hours(r.DutyDay));
    for (int16_t kind = 1; kind <= PilotHours::kApproachCount; ++kind) {
        h->setInstrumentApproach(kind, r.Approach(kind) != 0);
    }
    h->InstrumentFlightCheck = r.InstrumentFlightCheck != 0;
    h->NightTakeOffs = Checked::Byte(r.NightTakeOffs);
    h->NightLandings = Checked::Byte(r.NightLandings);
    h->setModifiedDateTimeUTC(r.ModifiedDateTimeUTC);
    h->setFlightTime(Hours(r.FlightTime));
    h->setNightFlightTime(Hours(r.NightFlightTime));
    h->setInstrumentFlightTime(Hours(r.InstrumentFlightTime));
    h->setInstrumentGround(Hours(r.InstrumentGround));
    // The blank marker 8224 becomes 0 sectors, and the next save of the day writes that 0 in its
    // place.
    h->setSectors(Checked::Int16(r.Sectors == kBlankSectors ? 0 : r.Sectors));
    h->DutyInfo = r.DutyInfo.Text();
    ReadPackedBits(*h, r);
    ReadAircraftAndUnits(*h, r);
    return h;
}

// The flag is a plain bool with no third state, so an unknown place is held as at home base.
void MarkAtHomeBaseUnknown(PilotHours& hours) {
    hours.OffDutyDisplacement()->setAtHomeBase(true);
}

namespace {

// An empty hold, for a name that the crew table does not have, falls back to the lookup by name.
// The result is a reference into the store itself, not a copy.
DayStore& StoreUnder(const CrewWriteHold& hold, const QString& pilotName) {
    return hold.Entry() ? hold.Entry()->DayStore : DayStoreOf(pilotName);
}

// The day written under a hold of its crew member for the save (HoldPilotForSave). Returns what the write replaced,
// for a save of two days that takes the first back.
Database::DayRecordPlace StoreDayUnder(const CrewWriteHold& hold, PilotHours& hours, bool keepOther) {
    const QString pilotName = hours.PilotName();
    DayStore& store = StoreUnder(hold, pilotName);
    const double date = hours.TheDate();
    // A missing day before comes back as a blank day, so the duty calculation has a yesterday to
    // work with in either case.
    const auto yesterday = GetPilotHours(pilotName, date - 1.0);

    // The place is found before anything is changed and is also what TakeBackDay needs to undo the
    // write, so it is returned to the caller.
    const Database::DayRecordPlace place = Database::PlaceOfDayRecord(store, date);
    // Starting from the record at that place keeps what the steps below leave alone, such as the
    // other aircraft share under keepOther.
    DayRecord record = Database::DayRecordAt(place, date);
    record.DayNumber = WholeDay(date);
    WriteDutiesAndFlags(record, hours);
    // A duty day set by the user is stored as it stands. Otherwise the result is put into the
    // caller's object too, and this must come before WriteTimesAndCounts, which reads it from
    // there.
    if (!hours.DutyDayIsUserSet()) hours.setDutyDayCalculated(AdjustedDutyHours(pilotName, hours, *yesterday));
    WriteTimesAndCounts(record, hours);
    WriteAircraftShares(record, hours, keepOther);
    WritePackedBits(record, hours);
    // The time stamp is the object's own; no new time is taken here, so whoever changes a day has
    // to set it before saving.
    record.ModifiedDateTimeUTC = hours.ModifiedDateTimeUTC();
    WriteDutyUnits(record, hours);
    // The only write to the store, made after every conversion has succeeded: an error raised
    // above leaves the stored day as it was.
    Database::PutDayRecordAt(record, store, place);
    return place;
}

}  // namespace

void SavePilotHours(PilotHours& hours, bool keepOther) {
    // The hold is a temporary that lives to the end of the full expression, so it covers the whole
    // write. The following day is not worked out again here, unlike in SaveDay.
    StoreDayUnder(HoldPilotForSave(hours.PilotName(), hours.Reading(), kDayFile), hours, keepOther);
}

// Brings one day in the store up to what the file holds now. A known day is read by its position
// alone; an unknown one, which may have been added to the file since, is searched for in the whole
// file. When the file has no such day either, the store stays as it is.
void RefreshDay(const QString& pilotName, double date) {
    DayStore& store = DayStoreOf(pilotName);
    const RecordFile file = Database::DayFile(store);
    // Positions count from 1, and a result that is not positive means the store has no record of
    // the day.
    const int16_t position = Database::FindDayRecord(store, date);
    // What is read is what this program last read there (DayStore::NoteFileRecord).
    if (position > 0) {
        const QByteArray bytes = file.Read(position);
        store.NoteFileRecord(position, bytes);
        store.ReplaceRecord(position, DayRecord::FromBytes(bytes));
        return;
    }
    const std::vector<QByteArray> records = file.ReadAll();
    const int32_t day = WholeDay(date);
    // Searched from the end, so of several records for one date the last in the file is taken. n
    // is the 1-based position and n - 1 the index into the vector.
    for (size_t n = records.size(); n > 0; --n) {
        const DayRecord found = DayRecord::FromBytes(records[n - 1]);
        if (found.DayNumber != day) continue;
        // The file already holds what it found; the store takes it at the same position.
        if (n <= static_cast<size_t>(store.Count())) {
            store.NoteFileRecord(static_cast<int32_t>(n), records[n - 1]);
            store.ReplaceRecord(static_cast<int32_t>(n), found);
            return;
        }
        // Store and file positions must stay equal, so the records in between are taken in as
        // well. With 100 records in the store and the day found at 103, positions 101, 102 and 103
        // are appended in that order; anything after 103 is left for later.
        for (size_t m = static_cast<size_t>(store.Count()) + 1; m <= n; ++m) {
            store.NoteFileRecord(static_cast<int32_t>(m), records[m - 1]);
            store.AppendRecord(DayRecord::FromBytes(records[m - 1]));
        }
        return;
    }
}

// True for a day that has flight, instrument flight or night flight time but no logbook entry
// behind it. A day with 12 tenths of flight time and no entry qualifies; one with only instrument
// ground time does not.
bool IsPreLogbookEntry(const QString& pilotName, double date) {
    bool notFound = false;
    const DayRecord record = Database::GetDayRecord(DayStoreOf(pilotName), date, notFound);
    if (notFound) return false;
    if (FindLogbookEntry(LogbookOf(pilotName), date, 1) != 0) return false;
    return record.FlightTime > 0 || record.InstrumentFlightTime > 0 || record.NightFlightTime > 0;
}

// ---- ranges and sums ----

std::vector<std::shared_ptr<PilotHours>> GetPilotHoursRange(const QString& pilotName, double endDate, int32_t days,
                                                            bool onePerDay) {
    return PilotHoursFromRecords(pilotName,
                                 Database::GetDayRecordsInRange(DayStoreOf(pilotName), endDate, days, onePerDay));
}

std::vector<std::shared_ptr<PilotHours>> PilotHoursFromRecords(const QString& pilotName, const DayRecordList& list) {
    std::vector<std::shared_ptr<PilotHours>> days;
    days.reserve(list.Records().size());
    for (const DayRecord& record : list.Records()) days.push_back(NewPilotHoursFromRecord(pilotName, record));
    return days;
}

// The longest of all the total periods, plus the largest reset rest period and one day. With a
// longest period of 365 days and resets of 0, 2, 0 and 0 the result is 365 + 3 = 368.
int16_t GetTotalsLookBackDays(const QString&, const SetupOptionsAll& s) {
    int32_t period = 0;
    const auto longest = [&period](int16_t days) { period = std::max<int32_t>(period, days); };
    for (int i = 1; i <= 2; ++i) longest(s.DutyTotalDays(i));
    for (int i = 1; i <= 4; ++i) longest(s.FlightTotalDays(i));
    longest(s.SectorDays(1));
    for (int i = 1; i <= 2; ++i) longest(s.AircraftTypeTotalDays(i));
    longest(s.NightFlightTotalDays(1));
    for (int i = 1; i <= 6; ++i) longest(s.ApproachDays(i));
    int32_t reset = 0;
    // The one is added before comparing, so even resets of 0 lengthen the look-back by a day.
    for (int i = 1; i <= 4; ++i) reset = std::max<int32_t>(reset, s.FlightTotalDaysResetOnConsecutiveDaysRest(i) + 1);
    return Checked::Int16(int64_t{period} + reset);
}

// The codes of a pair sum the same field; any difference between them has to come from the dates
// passed in. Another code is refused with an error before anything is summed.
float GetHoursCompleted(const QString& pilotName, int32_t totalType, double fromDate, double toDate) {
    int32_t field = 0;
    switch (totalType) {
        case -1:
        case -2:
            field = dbDayFieldDutyDay;
            break;
        case -3:
        case -4:
            field = dbDayFieldFlightTime;
            break;
        default:
            ErrorDescriptions::RaiseError(KytErrorCode::Locked);
    }
    // Adding whole tenths and dividing once at the end keeps float errors from piling up over a
    // long range.
    const int32_t tenths = Database::SumDayRecordElement(DayStoreOf(pilotName), field, fromDate, toDate);
    return static_cast<float>(tenths / 10.0);
}

int16_t CountDutiesExceedingMaxHours(const QString& pilotName, double fromDate, double toDate, float maxHours) {
    const DayStore& store = DayStoreOf(pilotName);
    int64_t count = 0;
    for (const auto& entry : store.EntriesInRange(WholeDay(fromDate), WholeDay(toDate))) {
        // Strictly more than the limit: with a maximum of 14.0, a day of 140 tenths is not counted
        // and one of 141 is.
        if (Hours(store.Record(entry.position).DutyDay) > maxHours) ++count;
    }
    return Checked::Int16(count);
}

std::vector<double> GetDaysModifiedSince(const QString& pilotName, double sinceUTC) {
    std::vector<double> days;
    for (const DayRecord& record : DayStoreOf(pilotName).Records()) {
        // A day stamped exactly at the given time is included. The days come in the order of the
        // store's records and are not sorted here.
        if (record.ModifiedDateTimeUTC >= sinceUTC) days.push_back(record.DayNumber);
    }
    return days;
}

float GetTotalFlightHours(const QString& pilotName, double date) {
    const auto settings = GetSetupOptions(pilotName);
    // The hours brought forward stand for everything up to and including the reference date, so
    // the sum starts one day later. With 1500.0 hours brought forward and 20 tenths recorded
    // since, the total is 1502.0.
    const int32_t tenths = Database::SumDayRecordElement(DayStoreOf(pilotName), dbDayFieldFlightTime,
                                                         settings->TotalFlightReferenceDate() + 1.0, date);
    return static_cast<float>(settings->TotalFlightHours() + tenths / 10.0);
}

float GetTotalInstrumentTime(const QString& pilotName, double date) {
    const DayStore& store = DayStoreOf(pilotName);
    // Summed from day 0 with nothing brought forward from the settings, unlike
    // GetTotalFlightHours.
    const int32_t flight = Database::SumDayRecordElement(store, dbDayFieldInstrumentFlightTime, 0.0, date);
    const int32_t ground = Database::SumDayRecordElement(store, dbDayFieldInstrumentGround, 0.0, date);
    return static_cast<float>(flight / 10.0 + ground / 10.0);
}

// ---- upgrades ----

void UpgradePart61Data(const QString& pilotName) {
    // One hold names both the day file and the settings file, as both are replaced below and have
    // to change under the same lock.
    const CrewWriteHold hold = HoldPilotForSave(pilotName, {}, kDayFile | kSettingsFile);
    DayStore& store = hold.Entry() ? hold.Entry()->DayStore : DayStoreOf(pilotName);
    bool rewritten = false;
    for (int16_t position = 1; position <= store.Count(); ++position) {
        DayRecord record = store.Record(position);
        // Folds six approach kinds into three: 4 goes to 2, and 5 or 6 to 3, while 1 stays. A day
        // with 4 and 6 set ends with 2 and 3 set. The old flags are left in the record, and only a
        // day that has one of them gets a new time stamp.
        if (record.Approach4 != 0) {
            record.Approach2 = kTrue;
            record.ModifiedDateTimeUTC = DateTimeExtensions::NowUtc();
        }
        if (record.Approach5 != 0 || record.Approach6 != 0) {
            record.Approach3 = kTrue;
            record.ModifiedDateTimeUTC = DateTimeExtensions::NowUtc();
        }
        // By position, so that of two records of one date neither is copied over the other.
        if (record == store.Record(position)) continue;
        Database::RewriteDayRecord(store, position, record);
        rewritten = true;
    }
    // On the disk before the settings say the upgrade is done.
    if (rewritten) Database::SyncDayFile(store);
    const auto settings = GetPilotSettings(pilotName);
    // The order matches the folded flags above: the name at index kind - 1 belongs to approach
    // kind.
    const QString names[] = {QStringLiteral("3D"), QStringLiteral("CDI 2D"), QStringLiteral("Azimth 2D")};
    for (int16_t kind = 1; kind <= 3; ++kind) {
        const auto& approach = settings->InstrumentApproach(kind);
        approach->setName(names[kind - 1]);
        approach->setDays(90);
        approach->setEnabled(true);
    }
    // The mark goes to the settings in the same save as the new names and periods, after the day
    // records.
    settings->setPart61DataUpgraded(true);
    settings->Save();
}

namespace {

QString DayText(double date) {
    // The C locale keeps the month names English whatever the system language is. The text starts
    // in lower case because it is also used in mid-sentence.
    return QStringLiteral("day ") + QLocale::c().toString(OleDate::ToDate(date), QStringLiteral("d MMM yyyy"));
}

// Takes the saved day back after its next day failed; where that fails too, the error says what stands.
void TakeBackDay(DayStore& store, const Database::DayRecordPlace& day, double date, const KytError& nextFailed) {
    // Returns quietly when the day was taken back, leaving the caller to raise the first error.
    // When that fails too, one error is thrown with the number of the first failure and the texts
    // of both.
    try {
        Database::TakeBackDayRecord(store, day);
    } catch (const KytError& takeBack) {
        QString told = DayText(date) + QStringLiteral(" was saved, ") + DayText(date + 1.0) +
                       QStringLiteral(" was not: ") + nextFailed.Description();
        told[0] = told[0].toUpper();
        throw KytError(nextFailed.Number(), told + QStringLiteral("\r\n") + takeBack.Description());
    }
}

// Puts the functions of this namespace behind the IPilotHoursStore interface. It has no members of
// its own; the state is in the day stores found by name.
class DayFileHoursStore final : public IPilotHoursStore {
public:
    // The Data:: qualifier is needed: without it the name would find this method itself and call
    // it without end.
    void RefreshDay(const QString& pilotName, double date) override { Data::RefreshDay(pilotName, date); }
    bool IsPreLogbookEntry(const QString& pilotName, double date) override {
        return Data::IsPreLogbookEntry(pilotName, date);
    }
    // Both days under one hold, and so one check of the day file where a save checks it (a share whose locks stay on
    // this computer): the next day's write follows this program's own.
    // A next day that cannot be written takes the day back, so that a save told failed has changed nothing.
    void SaveDay(PilotHours& hours) override {
        const CrewWriteHold hold = HoldPilotForSave(hours.PilotName(), hours.Reading(), kDayFile);
        DayStore& store = StoreUnder(hold, hours.PilotName());
        const Database::DayRecordPlace day = StoreDayUnder(hold, hours, false);
        try {
            // Read only after the first day is stored, since the save of the next day looks up its
            // own yesterday and must find the new duties there. A next day without a record goes
            // through as a blank day.
            const auto nextDay = GetPilotHours(hours.PilotName(), hours.TheDate() + 1.0);
            StoreDayUnder(hold, *nextDay, false);
        } catch (const KytError& error) {
            TakeBackDay(store, day, hours.TheDate(), error);
            // Reached only when the day was taken back; otherwise TakeBackDay has thrown its
            // combined error instead.
            throw;
        }
    }
    std::shared_ptr<PilotHours> Day(const QString& pilotName, double date) override {
        return GetPilotHours(pilotName, date);
    }
    std::shared_ptr<PilotHours> BlankDay(const QString& pilotName, double date) override {
        return GetPilotHoursValue(pilotName, date);
    }
    std::vector<std::shared_ptr<PilotHours>> Range(const QString& pilotName, double lastDate, int32_t count) override {
        // A count of zero or less gives an empty list without looking up the crew member.
        if (count <= 0) return {};
        return GetPilotHoursRange(pilotName, lastDate, count, true);
    }
};

}  // namespace

std::shared_ptr<IPilotHoursStore> NewPilotHoursStore() {
    return std::make_shared<DayFileHoursStore>();
}

}  // namespace kytdb::Data
