/*
 * Checks what goes into one crew member's day and works out what is derived from it. Callers count
 * periods, units and approaches from 1, and the methods turn that into array positions. The
 * constructor puts an object into every duty, duty unit and displacement slot and the setters
 * refuse null, so the totals and the comparison dereference them without a test. Totals are worked
 * out afresh on each call. Reading and writing the day go through the store, which finds it by
 * name and date, so both must be set first.
 */
#include "kytdb/settings/PilotHours.h"

#include "kytdb/core/DutyTimes.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/KytTime.h"
#include "kytdb/core/Misc.h"
#include "kytdb/core/OneBased.h"
#include "kytdb/core/TimeDisplacement.h"
#include "kytdb/core/TimeOnOff.h"
#include "kytdb/settings/PilotAircraftTypeKYT.h"
#include "kytdb/settings/IPilotHoursStore.h"

#include <tuple>

namespace kytdb {
namespace {

[[noreturn]] void RaiseInvalidArgument(const QString& detail) {
    ErrorDescriptions::RaiseError(KytErrorCode::InvalidArgument, detail);
}

// Both ends are allowed: with a last index of 2, 1 and 2 pass while 0 and 3 raise. The aircraft
// hours use AircraftArrayIndex instead, which raises a different error and accepts 0.
void CheckIndex(int16_t index, int16_t last) {
    if (index < 1 || index > last) {
        ErrorDescriptions::RaiseError(KytErrorCode::IndexOutOfBounds, QString::number(index));
    }
}

// The text in front ends with a space because the number is joined straight on: 25 landings give
// "Flight landings 25". Both 0 and 24 pass.
void CheckCount(int16_t count, const QString& what) {
    if (count < 0 || count > 24) RaiseInvalidArgument(what + QString::number(count));
}

// Index 4 and index 0 both name "Other", which the array holds first.
size_t AircraftArrayIndex(int16_t index) {
    if (index < 0 || index > PilotHours::kOtherAircraftIndex) ErrorDescriptions::RaiseSubscriptOutOfRange();
    // The remainder leaves 1 to 3 alone and turns 4 into 0. The range check has to come first,
    // since 5 would otherwise land on type 1.
    return static_cast<size_t>(index % PilotHours::kOtherAircraftIndex);
}

}  // namespace

// Each slot gets an object of its own because callers change the held objects in place; one shared
// by two slots would carry an edit from one to the other.
PilotHours::PilotHours() : m_offDutyDisplacement(std::make_shared<TimeDisplacement>()) {
    for (auto& duty : m_duties) duty = std::make_shared<TimeOnOff>();
    for (auto& unit : m_dutyUnits) unit = std::make_shared<KytTime>();
}

// ---- aircraft-type hours ----

float& PilotHours::AircraftHours(int16_t index) {
    return m_aircraftHours[AircraftArrayIndex(index)];
}

float PilotHours::AircraftHours(int16_t index) const {
    return m_aircraftHours[AircraftArrayIndex(index)];
}

// The slot is used directly as the array position, without the step that turns 4 into 0, so it
// must lie in 0 to 3.
float PilotHours::AircraftFlightHours(const PilotAircraftTypeKYT& objAircraftType) const {
    return m_aircraftHours[static_cast<size_t>(objAircraftType.Slot())];
}

void PilotHours::setAircraftFlightHours(const PilotAircraftTypeKYT& objAircraftType, float hours) {
    // Raised before the write, so a refused call leaves the share as it was. The setters by index
    // and by slot do not pass through here and can write it.
    if (objAircraftType.IsOther()) ErrorDescriptions::RaiseError(KytErrorCode::Locked);
    m_aircraftHours[static_cast<size_t>(objAircraftType.Slot())] = hours;
}

float PilotHours::AircraftFlightHoursByIndex(int16_t intAircraftIndex) const {
    return AircraftHours(intAircraftIndex);
}

void PilotHours::setAircraftFlightHoursByIndex(int16_t intAircraftIndex, float hours) {
    AircraftHours(intAircraftIndex) = hours;
}

float PilotHours::AircraftFlightHoursBySlot(int16_t slot) const {
    return AircraftHours(slot);
}

void PilotHours::setAircraftFlightHoursBySlot(int16_t slot, float hours) {
    AircraftHours(slot) = hours;
}

// ---- duties ----

void PilotHours::setDutyDay(float hours) {
    m_dutyDay = hours;
    // Nothing in the class clears this flag again: setDutyDayCalculated changes the hours but
    // leaves the flag as it finds it.
    m_dutyDayIsUserSet = true;
}

const std::shared_ptr<TimeOnOff>& PilotHours::Duty(int16_t intIndex) const {
    CheckIndex(intIndex, 2);
    return m_duties[static_cast<size_t>(intIndex - 1)];
}

void PilotHours::setDuty(int16_t intIndex, std::shared_ptr<TimeOnOff> duty) {
    CheckIndex(intIndex, 2);
    if (!duty) ErrorDescriptions::RaiseError(KytErrorCode::ObjectIsNothing);
    m_duties[static_cast<size_t>(intIndex - 1)] = std::move(duty);
}

// Only the second period decides; the first is not looked at.
bool PilotHours::DutyIsSplit() const {
    return m_duties[1]->IsSet();
}

std::shared_ptr<kytdb::DutyTimes> PilotHours::DutyTimes() const {
    auto times = std::make_shared<kytdb::DutyTimes>();
    times->Initialize(*m_duties[0], *m_duties[1]);
    return times;
}

const std::shared_ptr<KytTime>& PilotHours::DutyUnit(int16_t intIndex) const {
    return OneBased::At(m_dutyUnits, intIndex);
}

void PilotHours::setDutyUnit(int16_t intIndex, std::shared_ptr<KytTime> unit) {
    // Null is tested before the index, the reverse of setDuty, so a call with both wrong reports
    // the missing object.
    if (!unit) ErrorDescriptions::RaiseError(KytErrorCode::ObjectIsNothing);
    OneBased::At(m_dutyUnits, intIndex) = std::move(unit);
}

std::shared_ptr<KytTime> PilotHours::DutyTotal() const {
    // The two spans are added as plain minutes and turned into a time once at the end: 300 and 240
    // minutes give 540, held as 540 minutes past midnight.
    int32_t minutes = 0;
    for (const auto& duty : m_duties) minutes += Misc::MinutesBetween(duty->TimeOff(), duty->TimeOn());
    auto total = std::make_shared<KytTime>();
    total->setMinutesPastMidnight(minutes);
    return total;
}

std::shared_ptr<KytTime> PilotHours::DutyUnitsTotal() const {
    auto total = std::make_shared<KytTime>();
    for (const auto& unit : m_dutyUnits) total->Add(*unit);
    return total;
}

// ---- flight, instrument and counts ----

bool PilotHours::InstrumentApproach(int16_t intIndex) const {
    CheckIndex(intIndex, kApproachCount);
    return m_approaches[static_cast<size_t>(intIndex - 1)];
}

void PilotHours::setInstrumentApproach(int16_t intIndex, bool flown) {
    CheckIndex(intIndex, kApproachCount);
    m_approaches[static_cast<size_t>(intIndex - 1)] = flown;
}

// Worked out from its two parts, so it has no setter: 1.5 hours on the ground and 0.5 in flight
// give 2.0.
float PilotHours::InstrumentTime() const {
    return m_instrumentGround + m_instrumentFlightTime;
}

void PilotHours::setInstrumentGround(float hours) {
    // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
    // Testing for below 0 or above 24 would let it through.
    if (!(hours >= 0.0f && hours <= 24.0f)) {
        // Seven significant digits: all a Single holds, so the text shows the value as it was given.
        RaiseInvalidArgument(QStringLiteral("Instrument Ground ") + QString::number(hours, 'g', 7));
    }
    m_instrumentGround = hours;
}

void PilotHours::setFlightTakeoffs(int16_t count) {
    CheckCount(count, QStringLiteral("Flight takeoffs "));
    m_flightTakeoffs = count;
}

void PilotHours::setFlightLandings(int16_t count) {
    CheckCount(count, QStringLiteral("Flight landings "));
    m_flightLandings = count;
}

void PilotHours::setSectors(int16_t count) {
    if (count < 0) RaiseInvalidArgument(QString::number(count));
    m_sectors = count;
}

// ---- storage ----

void PilotHours::Refresh() {
    GetPilotHoursStore().RefreshDay(m_pilotName, m_theDate);
}

bool PilotHours::IsPreLogbookEntry() const {
    return GetPilotHoursStore().IsPreLogbookEntry(m_pilotName, m_theDate);
}

namespace {

bool SameDuty(const TimeOnOff& a, const TimeOnOff& b) {
    return a.TimeOn() == b.TimeOn() && a.TimeOff() == b.TimeOff();
}

// The day counts as well, so 2:00 on day 0 and 2:00 on day 1 differ.
bool SameTime(const KytTime& a, const KytTime& b) {
    return a.Day() == b.Day() && a.Hours() == b.Hours() && a.Minutes() == b.Minutes();
}

bool SameDisplacement(const TimeDisplacement& a, const TimeDisplacement& b) {
    return a.Direction() == b.Direction() && a.AtHomeBase() == b.AtHomeBase() && a.HoursOffset() == b.HoursOffset();
}

}  // namespace

bool PilotHours::SameEntries(const PilotHours& other) const {
    // Gathers the plain values into a tuple, compared member by member without tolerance. A new
    // field of the day must be added here, or a change to it alone will pass as no change. The
    // user-set flag takes part: entering 8 hours over a calculated 8 makes the days differ.
    const auto plain = [](const PilotHours& h) {
        return std::tuple(h.DutyInfo, h.NightTakeOffs, h.NightLandings, h.InstrumentFlightCheck,
                          h.ConsiderMyselfFitForExtension, h.SubsequentRestOver2LocalNights,
                          h.SubsequentRestOverALocalNight, h.SubsequentRest1Day, h.TomorrowWillBeLateNightOperation,
                          h.ConductedFlightTraining, h.CrewConfiguration, h.UrgentOperation, h.MusteringOperation,
                          h.DutyRestLocation, h.m_dutyDay, h.m_dutyDayIsUserSet, h.m_flightTime, h.m_nightFlightTime,
                          h.m_instrumentFlightTime, h.m_instrumentGround, h.m_flightTakeoffs, h.m_flightLandings,
                          h.m_sectors, h.m_approaches, h.m_aircraftHours);
    };
    if (plain(*this) != plain(other)) return false;
    if (!SameDisplacement(*m_offDutyDisplacement, *other.m_offDutyDisplacement)) return false;
    // Compared by content, not by pointer, because two readings of the same day hold separate
    // objects.
    for (size_t i = 0; i < m_duties.size(); ++i) {
        if (!SameDuty(*m_duties[i], *other.m_duties[i])) return false;
    }
    for (size_t i = 0; i < m_dutyUnits.size(); ++i) {
        if (!SameTime(*m_dutyUnits[i], *other.m_dutyUnits[i])) return false;
    }
    return true;
}

void PilotHours::Save(double dtModifiedDateTimeUTC) {
    // The stamp is set before the store is called, since the store receives this object and not
    // the time. If the save raises, the object keeps the new stamp.
    if (dtModifiedDateTimeUTC != 0.0) m_modifiedDateTimeUTC = dtModifiedDateTimeUTC;
    GetPilotHoursStore().SaveDay(*this);
}

}  // namespace kytdb
