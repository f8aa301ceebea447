#include "kytdb/data/FlightHoursSums.h"

#include "kytdb/records/LogbookEntryRecord.h"

namespace kytdb {
namespace {

constexpr std::array<PilotFlightHours::Capacity, 4> kCapacities{PilotFlightHours::kICUS, PilotFlightHours::kDual,
                                                                PilotFlightHours::kCommand, PilotFlightHours::kCoPilot};

}  // namespace

void FlightHoursSums::AddPair(bool multiEngine, PilotFlightHours::Capacity capacity, double day, double night) {
    m_day[PilotFlightHours::PairIndex(multiEngine, capacity)] += day;
    m_night[PilotFlightHours::PairIndex(multiEngine, capacity)] += night;
}

void FlightHoursSums::AddEntry(const LogbookEntryRecord& e, bool multiEngine) {
    AddPair(multiEngine, PilotFlightHours::kICUS, e.ICUSDay, e.ICUSNight);
    AddPair(multiEngine, PilotFlightHours::kDual, e.DualDay, e.DualNight);
    AddPair(multiEngine, PilotFlightHours::kCommand, e.CommandDay, e.CommandNight);
    AddPair(multiEngine, PilotFlightHours::kCoPilot, e.CoPilotDay, e.CoPilotNight);
    for (size_t i = 0; i < m_instructor.size(); ++i) m_instructor[i] += e.Instructor[i];
    m_instrumentFlight += e.InstrumentFlight;
    m_instrumentGround += e.InstrumentGround;
}

void FlightHoursSums::Add(const PilotFlightHours& hours) {
    for (bool multiEngine : {false, true}) {
        for (PilotFlightHours::Capacity capacity : kCapacities) {
            const auto& pair = hours.Pair(multiEngine, capacity);
            AddPair(multiEngine, capacity, pair->Day(), pair->Night());
        }
    }
    m_instrumentFlight += hours.InstrumentFlight();
    m_instrumentGround += hours.InstrumentGround();
    for (size_t i = 0; i < m_instructor.size(); ++i) m_instructor[i] += hours.Instructor(static_cast<int16_t>(i + 1));
}

void FlightHoursSums::Add(const FlightHoursSums& other) {
    for (size_t i = 0; i < kPairs; ++i) {
        m_day[i] += other.m_day[i];
        m_night[i] += other.m_night[i];
    }
    m_instrumentFlight += other.m_instrumentFlight;
    m_instrumentGround += other.m_instrumentGround;
    for (size_t i = 0; i < m_instructor.size(); ++i) m_instructor[i] += other.m_instructor[i];
}

double FlightHoursSums::FlightHours() const {
    double sum = 0.0;
    for (size_t i = 0; i < kPairs; ++i) sum += m_day[i] + m_night[i];
    return sum;
}

PilotFlightHours FlightHoursSums::ToFlightHours() const {
    PilotFlightHours hours;
    for (bool multiEngine : {false, true}) {
        for (PilotFlightHours::Capacity capacity : kCapacities) {
            const auto& pair = hours.Pair(multiEngine, capacity);
            const size_t index = PilotFlightHours::PairIndex(multiEngine, capacity);
            pair->setDay(static_cast<float>(m_day[index]));
            pair->setNight(static_cast<float>(m_night[index]));
        }
    }
    hours.setInstrumentFlight(static_cast<float>(m_instrumentFlight));
    hours.setInstrumentGround(static_cast<float>(m_instrumentGround));
    for (size_t i = 0; i < m_instructor.size(); ++i) {
        hours.setInstructor(static_cast<int16_t>(i + 1), static_cast<float>(m_instructor[i]));
    }
    return hours;
}

}  // namespace kytdb
