/*
 * Holds the finished figures of a crew member's day as a set of shared pointers, one slot per
 * figure, with const accessors to read them. An object starts with empty slots, TotalsBuilder puts
 * the figures in through its friend access, and readers then take them by 1-based index or, for
 * the due figures, without an index. An empty slot is a normal result and comes back as null,
 * while a wrong index is an error.
 */
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "kytdb/settings/PilotTotalApproach.h"
#include "kytdb/settings/PilotTotalCompleted.h"
#include "kytdb/settings/PilotTotalDueAndRequired.h"
#include "kytdb/settings/PilotTotalFlightCompleted.h"
#include "kytdb/settings/PilotTotalHoursCompleted.h"
#include "kytdb/settings/PilotTotalHoursRemaining.h"
#include "kytdb/settings/PilotTotalsKey.h"

namespace kytdb {

// Every running total and recency figure of one crew member on one working date, worked out at once and never
// changed afterwards. A total that the crew member's settings switch off is null. An index outside a member's
// range raises "Subscript out of range".
class PilotTotals {
public:
    // The key is unused here; it only limits construction to code that can supply a
    // PilotTotalsKey. Every slot starts as null.
    explicit PilotTotals(PilotTotalsKey) {}

    // Duty totals 1 to 2.
    std::shared_ptr<PilotTotalHoursCompleted> DutyCompleted(int16_t intIndex) const;
    std::shared_ptr<PilotTotalHoursRemaining> DutyRemaining(int16_t intIndex) const;
    // Flight totals 1 to 4.
    std::shared_ptr<PilotTotalFlightCompleted> FlightCompleted(int16_t intIndex) const;
    std::shared_ptr<PilotTotalHoursRemaining> FlightRemaining(int16_t intIndex) const;
    // Index 1 only.
    std::shared_ptr<PilotTotalCompleted> FlightTakeoffsTotal(int16_t intIndex) const;
    std::shared_ptr<PilotTotalCompleted> NightTakeoffsTotal(int16_t intIndex) const;
    std::shared_ptr<PilotTotalCompleted> NightLandingsTotal(int16_t intIndex) const;
    // The due figures take no index, so reading one can't raise; null is the only special result
    // to handle.
    std::shared_ptr<PilotTotalDueAndRequired> FlightTakeoffsDueAndRequired() const { return m_flightTakeoffsDue; }
    std::shared_ptr<PilotTotalDueAndRequired> NightTakeoffsDueAndRequired() const { return m_nightTakeoffsDue; }
    std::shared_ptr<PilotTotalDueAndRequired> NightLandingsDueAndRequired() const { return m_nightLandingsDue; }
    std::shared_ptr<PilotTotalCompleted> FlightLandingsTotal(int16_t intIndex) const;
    std::shared_ptr<PilotTotalDueAndRequired> FlightLandingsDueAndRequired() const { return m_flightLandingsDue; }
    std::shared_ptr<PilotTotalHoursCompleted> InstrumentFlightTotal(int16_t intIndex) const;
    std::shared_ptr<PilotTotalHoursCompleted> InstrumentGroundTotal(int16_t intIndex) const;
    std::shared_ptr<PilotTotalHoursCompleted> InstrumentTimeTotal(int16_t intIndex) const;
    // Its result counts days of currency left, unlike the hour sums around it.
    std::shared_ptr<PilotTotalApproach> InstrumentFlightCheck(int16_t intIndex) const;
    std::shared_ptr<PilotTotalHoursCompleted> NightFlightTotal(int16_t intIndex) const;
    // Approach kinds 1 to 6.
    std::shared_ptr<PilotTotalApproach> InstrumentApproach(int16_t intIndex) const;
    std::shared_ptr<PilotTotalDueAndRequired> InstrumentApproachesDueAndRequired() const { return m_approachesDue; }
    std::shared_ptr<PilotTotalCompleted> SectorTotal(int16_t intIndex) const;

private:
    // The class has no setters, so this friendship is the only way for outside code to fill the
    // slots.
    friend class TotalsBuilder;

    template <class T>
    using Slot = std::shared_ptr<T>;
    // N fixes how many indexes exist: with 4, total 1 is element 0 and total 4 is element 3. A
    // changed size also changes the range that callers may ask for.
    template <class T, size_t N>
    using Slots = std::array<std::shared_ptr<T>, N>;

    Slots<PilotTotalHoursCompleted, 2> m_dutyCompleted;
    Slots<PilotTotalHoursRemaining, 2> m_dutyRemaining;
    Slots<PilotTotalFlightCompleted, 4> m_flightCompleted;
    // Nothing here ties an entry to the one at the same index in m_flightCompleted; each pointer
    // needs its own null test.
    Slots<PilotTotalHoursRemaining, 4> m_flightRemaining;
    Slot<PilotTotalCompleted> m_flightTakeoffs;
    Slot<PilotTotalCompleted> m_nightTakeoffs;
    Slot<PilotTotalCompleted> m_nightLandings;
    Slot<PilotTotalDueAndRequired> m_flightTakeoffsDue;
    Slot<PilotTotalDueAndRequired> m_nightTakeoffsDue;
    Slot<PilotTotalDueAndRequired> m_nightLandingsDue;
    Slot<PilotTotalCompleted> m_flightLandings;
    Slot<PilotTotalDueAndRequired> m_flightLandingsDue;
    Slot<PilotTotalHoursCompleted> m_instrumentFlight;
    Slot<PilotTotalHoursCompleted> m_instrumentGround;
    Slot<PilotTotalHoursCompleted> m_instrumentTime;
    Slot<PilotTotalApproach> m_instrumentFlightCheck;
    Slot<PilotTotalHoursCompleted> m_nightFlight;
    Slots<PilotTotalApproach, 6> m_approaches;
    // One figure serves all the approaches, not one for each of the six kinds.
    Slot<PilotTotalDueAndRequired> m_approachesDue;
    Slot<PilotTotalCompleted> m_sectors;
};

}  // namespace kytdb
