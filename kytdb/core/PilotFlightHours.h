#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "kytdb/core/HoursDayNight.h"

namespace kytdb {

// One set of the columns of a pilot's summary of experience: day and night hours by engine class and by the
// capacity flown, instrument flight and ground hours and three instructor columns. Past experience, brought-forward
// totals and logbook sums all take this form.
class PilotFlightHours {
public:
    // The capacities of the pairs, in the order of each engine class's four pairs.
    enum Capacity : int { kICUS = 0, kDual = 1, kCommand = 2, kCoPilot = 3 };
    static constexpr int kInstructorCount = 3;
    static constexpr size_t kPairCount = 8;
    // The place of a pair among the eight: the single-engine four, then the multi-engine four.
    static constexpr size_t PairIndex(bool multiEngine, Capacity capacity) {
        return (multiEngine ? 4u : 0u) + static_cast<size_t>(capacity);
    }

    PilotFlightHours();
    // The pairs are this object's own: a copy gets pairs of its own with the same figures.
    PilotFlightHours(const PilotFlightHours& other);
    PilotFlightHours& operator=(const PilotFlightHours& other);

    float InstrumentFlight() const { return m_instrumentFlight; }
    void setInstrumentFlight(float hours) { m_instrumentFlight = hours; }
    float InstrumentGround() const { return m_instrumentGround; }
    void setInstrumentGround(float hours) { m_instrumentGround = hours; }

    // Adds every figure of the other object into this one; a missing object raises "Object is Nothing".
    void Add(const std::shared_ptr<PilotFlightHours>& objFlightHours);
    void Add(const PilotFlightHours& objFlightHours);

    // Single plus multi engine of one capacity, as a new pair on every read.
    std::shared_ptr<HoursDayNight> TotalICUS() const { return Total(kICUS); }
    std::shared_ptr<HoursDayNight> TotalDual() const { return Total(kDual); }
    std::shared_ptr<HoursDayNight> TotalCommand() const { return Total(kCommand); }

    // Columns 1 to 3; another index raises "Invalid index: <index>" and a let then stores nothing.
    float Instructor(int16_t intIndex) const;
    void setInstructor(int16_t intIndex, float hours);

    // The pairs themselves, so that changing a returned pair changes this object.
    const std::shared_ptr<HoursDayNight>& SingleEngineICUS() const { return Pair(false, kICUS); }
    const std::shared_ptr<HoursDayNight>& SingleEngineDual() const { return Pair(false, kDual); }
    const std::shared_ptr<HoursDayNight>& SingleEngineCommand() const { return Pair(false, kCommand); }
    const std::shared_ptr<HoursDayNight>& SingleEngineCoPilot() const { return Pair(false, kCoPilot); }
    const std::shared_ptr<HoursDayNight>& MultiEngineICUS() const { return Pair(true, kICUS); }
    const std::shared_ptr<HoursDayNight>& MultiEngineDual() const { return Pair(true, kDual); }
    const std::shared_ptr<HoursDayNight>& MultiEngineCommand() const { return Pair(true, kCommand); }
    const std::shared_ptr<HoursDayNight>& MultiEngineCoPilot() const { return Pair(true, kCoPilot); }

    // The sixteen day and night figures; instrument and instructor hours are not flight hours.
    float TotalFlightHours() const;
    // Instrument flight, flight hours and instrument ground; instructor hours are not part of it.
    float TotalHours() const;

    // Library-internal: raises "Invalid index: <index>" for an instructor column other than 1 to 3.
    static void CheckInstructorIndex(int16_t index);
    // Library-internal: the pair of an engine class and a capacity.
    const std::shared_ptr<HoursDayNight>& Pair(bool multiEngine, Capacity capacity) const;

private:
    std::shared_ptr<HoursDayNight> Total(Capacity capacity) const;
    double FlightHoursSum() const;

    std::array<std::shared_ptr<HoursDayNight>, kPairCount> m_pairs;
    float m_instrumentFlight = 0.0f;
    float m_instrumentGround = 0.0f;
    std::array<float, kInstructorCount> m_instructor{};
};

}  // namespace kytdb
