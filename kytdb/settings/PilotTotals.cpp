/*
 * Looks up the figures of one working date by 1-based index and calculates nothing itself. Duty,
 * flight and approach figures sit in arrays and go through OneBased::At, while a figure kept once
 * goes through Only. Either way the caller gets a shared pointer to the stored object, or null
 * when its slot is empty, so it has to test the pointer before use.
 */
#include "kytdb/settings/PilotTotals.h"

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/OneBased.h"

namespace kytdb {
namespace {

// A total kept once answers to index 1 alone.
template <class T>
const std::shared_ptr<T>& Only(const std::shared_ptr<T>& slot, int16_t index) {
    // The index is judged without looking at the slot, so 0 or 2 raises even for a total that is
    // switched off.
    if (index != 1) ErrorDescriptions::RaiseSubscriptOutOfRange();
    // This is a reference to the member itself; the accessors copy it on return, so a caller's
    // figure can outlive the PilotTotals.
    return slot;
}

}  // namespace

std::shared_ptr<PilotTotalHoursCompleted> PilotTotals::DutyCompleted(int16_t intIndex) const {
    return OneBased::At(m_dutyCompleted, intIndex);
}

std::shared_ptr<PilotTotalHoursRemaining> PilotTotals::DutyRemaining(int16_t intIndex) const {
    return OneBased::At(m_dutyRemaining, intIndex);
}

std::shared_ptr<PilotTotalFlightCompleted> PilotTotals::FlightCompleted(int16_t intIndex) const {
    return OneBased::At(m_flightCompleted, intIndex);
}

std::shared_ptr<PilotTotalHoursRemaining> PilotTotals::FlightRemaining(int16_t intIndex) const {
    return OneBased::At(m_flightRemaining, intIndex);
}

std::shared_ptr<PilotTotalCompleted> PilotTotals::FlightTakeoffsTotal(int16_t intIndex) const {
    return Only(m_flightTakeoffs, intIndex);
}

std::shared_ptr<PilotTotalCompleted> PilotTotals::NightTakeoffsTotal(int16_t intIndex) const {
    return Only(m_nightTakeoffs, intIndex);
}

std::shared_ptr<PilotTotalCompleted> PilotTotals::NightLandingsTotal(int16_t intIndex) const {
    return Only(m_nightLandings, intIndex);
}

std::shared_ptr<PilotTotalCompleted> PilotTotals::FlightLandingsTotal(int16_t intIndex) const {
    return Only(m_flightLandings, intIndex);
}

std::shared_ptr<PilotTotalHoursCompleted> PilotTotals::InstrumentFlightTotal(int16_t intIndex) const {
    return Only(m_instrumentFlight, intIndex);
}

std::shared_ptr<PilotTotalHoursCompleted> PilotTotals::InstrumentGroundTotal(int16_t intIndex) const {
    return Only(m_instrumentGround, intIndex);
}

std::shared_ptr<PilotTotalHoursCompleted> PilotTotals::InstrumentTimeTotal(int16_t intIndex) const {
    return Only(m_instrumentTime, intIndex);
}

std::shared_ptr<PilotTotalApproach> PilotTotals::InstrumentFlightCheck(int16_t intIndex) const {
    return Only(m_instrumentFlightCheck, intIndex);
}

std::shared_ptr<PilotTotalHoursCompleted> PilotTotals::NightFlightTotal(int16_t intIndex) const {
    return Only(m_nightFlight, intIndex);
}

// Six approach kinds share one array, so index 6 is valid here, whereas Only would refuse it.
std::shared_ptr<PilotTotalApproach> PilotTotals::InstrumentApproach(int16_t intIndex) const {
    return OneBased::At(m_approaches, intIndex);
}

std::shared_ptr<PilotTotalCompleted> PilotTotals::SectorTotal(int16_t intIndex) const {
    return Only(m_sectors, intIndex);
}

}  // namespace kytdb
