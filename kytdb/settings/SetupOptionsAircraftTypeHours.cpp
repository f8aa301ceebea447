#include "kytdb/settings/SetupOptionsAircraftTypeHours.h"

#include "kytdb/core/ErrorDescriptions.h"

namespace kytdb {
namespace {

size_t Slot(int index) {
    if (index < 1 || index > 5) ErrorDescriptions::RaiseSubscriptOutOfRange();
    return static_cast<size_t>(index - 1);
}

}  // namespace

float SetupOptionsAircraftTypeHours::Instructor(int index) const {
    return m_instructor[Slot(index)];
}

void SetupOptionsAircraftTypeHours::setInstructor(int index, float hours) {
    m_instructor[Slot(index)] = hours;
}

}  // namespace kytdb
