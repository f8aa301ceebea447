#include "kytdb/core/KytTimeOnOff.h"

#include "kytdb/core/Checked.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/TimeOnOff.h"

namespace kytdb {

KytTimeOnOff::KytTimeOnOff() : m_timeOn(std::make_shared<KytTime>()), m_timeOff(std::make_shared<KytTime>()) {}

void KytTimeOnOff::Initialize(const TimeOnOff& timeOnOff) {
    // Worked out on copies so that a refused value leaves both times as they were.
    KytTime on = *m_timeOn;
    KytTime off = *m_timeOff;
    on.setValue(timeOnOff.TimeOn());
    off.setValue(timeOnOff.TimeOff());
    if (timeOnOff.TimeOff() < timeOnOff.TimeOn()) off.AddDays(1);
    *m_timeOn = on;
    *m_timeOff = off;
}

void KytTimeOnOff::setTimeOn(std::shared_ptr<KytTime> time) {
    if (!time) ErrorDescriptions::RaiseError(KytErrorCode::ObjectIsNothing);
    m_timeOn = std::move(time);
}

void KytTimeOnOff::setTimeOff(std::shared_ptr<KytTime> time) {
    if (!time) ErrorDescriptions::RaiseError(KytErrorCode::ObjectIsNothing);
    m_timeOff = std::move(time);
}

void KytTimeOnOff::AddDays(int16_t days) {
    m_timeOn->AddDays(days);
    m_timeOff->AddDays(days);
}

bool KytTimeOnOff::IsSet() const {
    return m_timeOn->Value() != 0 || m_timeOff->Value() != 0;
}

std::shared_ptr<KytTimeOnOff> KytTimeOnOff::Copy(int16_t addHours, int16_t addMinutes, int16_t addDays) const {
    auto copy = std::make_shared<KytTimeOnOff>();
    copy->m_timeOn = m_timeOn->Copy(addHours, addMinutes, addDays);
    copy->m_timeOff = m_timeOff->Copy(addHours, addMinutes, addDays);
    return copy;
}

int16_t KytTimeOnOff::DurationInMinutes() const {
    return Checked::Int16(m_timeOff->MinutesDifference(*m_timeOn));
}

float KytTimeOnOff::DurationInHours() const {
    return static_cast<float>(DurationInMinutes() / 60.0);
}

bool KytTimeOnOff::OverflowsToTomorrow() const {
    return m_timeOff->Day() == 1;
}

bool KytTimeOnOff::Contains(const KytTimeOnOff& innerRange) const {
    return m_timeOn->LessThanEqual(*innerRange.m_timeOn) && m_timeOff->GreaterThanEqual(*innerRange.m_timeOff);
}

bool KytTimeOnOff::Intersects(const KytTimeOnOff& subsequent) const {
    if (!subsequent.IsSet() || !IsSet()) return false;
    const KytTime& otherOn = *subsequent.m_timeOn;
    const KytTime& otherOff = *subsequent.m_timeOff;
    return m_timeOn->InRange(otherOn, otherOff) || m_timeOff->InRange(otherOn, otherOff) ||
           (m_timeOn->LessThan(otherOn) && m_timeOff->GreaterThan(otherOff));
}

bool KytTimeOnOff::IntersectsForMinimumDuration(const KytTimeOnOff& other, int16_t minimumDuration) const {
    if (minimumDuration <= 0) {
        ErrorDescriptions::RaiseError(KytErrorCode::InvalidArgument, QStringLiteral("Minumum duration not set"));
    }
    if (!other.IsSet() || !IsSet()) return false;
    const KytTime& otherOn = *other.m_timeOn;
    const KytTime& otherOff = *other.m_timeOff;
    const bool startsInOther = m_timeOn->InRange(otherOn, *otherOff.Copy(0, static_cast<int16_t>(-minimumDuration), 0));
    const bool endsInOther = m_timeOff->InRange(*otherOn.Copy(0, minimumDuration, 0), otherOff);
    const bool encloses = m_timeOn->LessThan(otherOn) && m_timeOff->GreaterThan(otherOff);
    const bool longEnough = DurationInMinutes() >= minimumDuration;
    return (startsInOther || endsInOther || encloses) && longEnough;
}

}  // namespace kytdb
