#pragma once

#include <array>

#include "kytdb/core/PilotFlightHours.h"

namespace kytdb {

struct LogbookEntryRecord;

// Experience figures being summed: every column in double precision, rounded to single once when the sums become
// a PilotFlightHours, so a long logbook loses nothing to rounding on the way.
class FlightHoursSums {
public:
    // Adds a logbook entry's figures to the single- or multi-engine columns.
    void AddEntry(const LogbookEntryRecord& entry, bool multiEngine);
    void Add(const PilotFlightHours& hours);
    void Add(const FlightHoursSums& other);

    double FlightHours() const;
    double InstrumentFlight() const { return m_instrumentFlight; }
    double InstrumentGround() const { return m_instrumentGround; }

    PilotFlightHours ToFlightHours() const;

private:
    static constexpr size_t kPairs = PilotFlightHours::kPairCount;

    void AddPair(bool multiEngine, PilotFlightHours::Capacity capacity, double day, double night);

    std::array<double, kPairs> m_day{};
    std::array<double, kPairs> m_night{};
    double m_instrumentFlight = 0.0;
    double m_instrumentGround = 0.0;
    std::array<double, PilotFlightHours::kInstructorCount> m_instructor{};
};

}  // namespace kytdb
