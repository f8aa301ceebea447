#include "kytdb/core/DutyTimes.h"

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/TimeOnOff.h"

namespace kytdb {

DutyTimes::DutyTimes() : m_duty1(std::make_shared<KytTimeOnOff>()), m_duty2(std::make_shared<KytTimeOnOff>()) {}

const std::shared_ptr<KytTimeOnOff>& DutyTimes::Duty(int16_t index) const {
    if (index == 1) return m_duty1;
    if (index == 2) return m_duty2;
    ErrorDescriptions::RaiseSubscriptOutOfRange();
}

void DutyTimes::Initialize(const TimeOnOff& duty1, const TimeOnOff& duty2) {
    m_duty1->Initialize(duty1);
    m_duty2->Initialize(duty2);
}

std::shared_ptr<KytTimeOnOff> DutyTimes::LastEntry() const {
    auto last = LastEntryOrNothing();
    if (!last) ErrorDescriptions::RaiseError(KytErrorCode::Locked, QStringLiteral("There is no last sign off time"));
    return last;
}

std::shared_ptr<KytTimeOnOff> DutyTimes::LastEntryOrNothing() const {
    if (m_duty2->IsSet()) return m_duty2;
    if (m_duty1->IsSet()) return m_duty1;
    return nullptr;
}

std::shared_ptr<KytTime> DutyTimes::LastSignOff() const {
    return LastEntry()->TimeOff();
}

std::shared_ptr<KytTime> DutyTimes::LastSignOffOrNothing() const {
    const auto last = LastEntryOrNothing();
    return last ? last->TimeOff() : nullptr;
}

void DutyTimes::AddDays(int16_t days) {
    m_duty1->AddDays(days);
    m_duty2->AddDays(days);
}

bool DutyTimes::IsSameDayAs(const DutyTimes& other) const {
    return m_duty1->TimeOn()->Day() == other.m_duty1->TimeOn()->Day();
}

bool DutyTimes::OverflowsToTomorrow() const {
    return m_duty1->OverflowsToTomorrow() || m_duty2->OverflowsToTomorrow();
}

std::shared_ptr<DutyTimes> DutyTimes::Copy(int16_t addDays) const {
    auto copy = std::make_shared<DutyTimes>();
    copy->m_duty1 = m_duty1->Copy(0, 0, addDays);
    copy->m_duty2 = m_duty2->Copy(0, 0, addDays);
    return copy;
}

bool DutyTimes::Intersects(const KytTimeOnOff& range) const {
    return (m_duty1->IsSet() && m_duty1->Intersects(range)) || (m_duty2->IsSet() && m_duty2->Intersects(range));
}

bool DutyTimes::AnySet() const {
    return m_duty1->IsSet() || m_duty2->IsSet();
}

bool DutyTimes::AllSet() const {
    return m_duty1->IsSet() && m_duty2->IsSet();
}

float DutyTimes::SplitDutyRestPeriodHours() const {
    if (!m_duty2->IsSet()) return 0.0f;
    return m_duty2->TimeOn()->HoursDifference(*m_duty1->TimeOff());
}

float DutyTimes::SplitDutyRestPeriodMinutes() const {
    if (!m_duty2->IsSet()) return 0.0f;
    return static_cast<float>(m_duty2->TimeOn()->MinutesDifference(*m_duty1->TimeOff()));
}

std::shared_ptr<KytTimeOnOff> DutyTimes::SplitDutyOffDutyTime() const {
    if (!m_duty2->IsSet()) ErrorDescriptions::RaiseError(KytErrorCode::Locked, QStringLiteral("Is not a split duty"));
    TimeOnOff rest;
    rest.setTimeOn(m_duty1->TimeOff()->Value());
    rest.setTimeOff(m_duty2->TimeOn()->Value());
    auto range = std::make_shared<KytTimeOnOff>();
    range->Initialize(rest);
    return range;
}

float DutyTimes::TotalHours() const {
    if (m_duty2->IsSet()) return m_duty2->TimeOff()->HoursDifference(*m_duty1->TimeOn());
    return m_duty1->DurationInHours();
}

}  // namespace kytdb
