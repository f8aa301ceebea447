/*
 * Keeps and sums one set of experience hours. The constructor makes the eight day and night pairs,
 * and copying and adding then change their figures in place, so the pairs handed out by the
 * accessors stay tied to this object. Totals are worked out afresh from the pairs on each call and
 * are not stored.
 */
#include "kytdb/core/PilotFlightHours.h"

#include "kytdb/core/ErrorDescriptions.h"

namespace kytdb {
namespace {

// Sums are worked out in double precision and rounded to single once, when stored.
float Sum(float a, float b) {
    return static_cast<float>(static_cast<double>(a) + static_cast<double>(b));
}

}  // namespace

PilotFlightHours::PilotFlightHours() {
    // Each slot gets a pair here because the other methods use the pairs without a null check.
    for (auto& pair : m_pairs) pair = NewHoursDayNight();
}

// Delegates first so that the pairs exist before the assignment writes through them.
PilotFlightHours::PilotFlightHours(const PilotFlightHours& other) : PilotFlightHours() {
    *this = other;
}

PilotFlightHours& PilotFlightHours::operator=(const PilotFlightHours& other) {
    if (this == &other) return *this;
    // Figures are copied, not pointers: shared pairs would let a change to one object show in the
    // other. A pair taken from this object earlier shows the new figures.
    for (size_t i = 0; i < m_pairs.size(); ++i) {
        m_pairs[i]->setDay(other.m_pairs[i]->Day());
        m_pairs[i]->setNight(other.m_pairs[i]->Night());
    }
    m_instrumentFlight = other.m_instrumentFlight;
    m_instrumentGround = other.m_instrumentGround;
    m_instructor = other.m_instructor;
    return *this;
}

void PilotFlightHours::Add(const std::shared_ptr<PilotFlightHours>& objFlightHours) {
    // The next line dereferences the pointer, so this relies on RaiseError not returning.
    if (!objFlightHours) ErrorDescriptions::RaiseError(KytErrorCode::ObjectIsNothing);
    Add(*objFlightHours);
}

void PilotFlightHours::Add(const PilotFlightHours& objFlightHours) {
    // Read every figure before writing, so that adding an object to itself doubles it.
    const PilotFlightHours other = objFlightHours;
    for (size_t i = 0; i < m_pairs.size(); ++i) {
        m_pairs[i]->setDay(Sum(m_pairs[i]->Day(), other.m_pairs[i]->Day()));
        m_pairs[i]->setNight(Sum(m_pairs[i]->Night(), other.m_pairs[i]->Night()));
    }
    m_instrumentFlight = Sum(m_instrumentFlight, other.m_instrumentFlight);
    m_instrumentGround = Sum(m_instrumentGround, other.m_instrumentGround);
    for (size_t i = 0; i < m_instructor.size(); ++i) m_instructor[i] = Sum(m_instructor[i], other.m_instructor[i]);
}

std::shared_ptr<HoursDayNight> PilotFlightHours::Total(Capacity capacity) const {
    // Works on a duplicate, since adding to the pair itself would change the stored single-engine
    // hours. For kCommand it sums pairs 2 and 6.
    auto total = Pair(false, capacity)->Duplicate();
    total->Add(*Pair(true, capacity));
    return total;
}

void PilotFlightHours::CheckInstructorIndex(int16_t index) {
    if (index < 1 || index > kInstructorCount) {
        ErrorDescriptions::RaiseError(KytErrorCode::InvalidIndex, QString::number(index));
    }
}

float PilotFlightHours::Instructor(int16_t intIndex) const {
    CheckInstructorIndex(intIndex);
    // Columns count from 1 and the array from 0, so column 3 is element 2; the check above keeps 0
    // from wrapping to a huge index.
    return m_instructor[static_cast<size_t>(intIndex - 1)];
}

void PilotFlightHours::setInstructor(int16_t intIndex, float hours) {
    CheckInstructorIndex(intIndex);
    m_instructor[static_cast<size_t>(intIndex - 1)] = hours;
}

// Stays in double so that each public total is rounded to single only once, at its end.
double PilotFlightHours::FlightHoursSum() const {
    double sum = 0.0;
    for (const auto& pair : m_pairs) sum += static_cast<double>(pair->Day()) + static_cast<double>(pair->Night());
    return sum;
}

float PilotFlightHours::TotalFlightHours() const {
    return static_cast<float>(FlightHoursSum());
}

float PilotFlightHours::TotalHours() const {
    // Starts from the unrounded sum, not from TotalFlightHours, which has already been rounded.
    return static_cast<float>(static_cast<double>(m_instrumentFlight) + FlightHoursSum() +
                              static_cast<double>(m_instrumentGround));
}

const std::shared_ptr<HoursDayNight>& PilotFlightHours::Pair(bool multiEngine, Capacity capacity) const {
    // With four pairs to an engine class, multi-engine kDual is 4 + 1 = 5.
    return m_pairs[PairIndex(multiEngine, capacity)];
}

}  // namespace kytdb
