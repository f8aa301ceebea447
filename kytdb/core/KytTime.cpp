#include "kytdb/core/KytTime.h"

#include <cmath>

#include "kytdb/core/Checked.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/KytTimeOnOff.h"
#include "kytdb/core/Rounding.h"

namespace kytdb {
namespace {

int32_t FloorDiv(int32_t value, int32_t divisor) {
    int32_t quotient = value / divisor;
    if (value % divisor != 0 && value < 0) --quotient;
    return quotient;
}

// Whole minutes in a fraction of an hour, in single precision like the hours they come from.
int16_t MinutesOfFraction(float hours, float wholeHours) {
    return static_cast<int16_t>(Rounding::HalfEven(static_cast<double>((hours - wholeHours) * 60.0f)));
}

KytTime ClockTime(int16_t hours, int16_t minutes) {
    KytTime time;
    time.setHours(hours);
    time.setMinutes(minutes);
    return time;
}

const KytTime& Noon() {
    static const KytTime noon = ClockTime(12, 0);
    return noon;
}

// Range tests run for every duty of every day a rule set looks at, so the bound is made once.
const KytTime& LastMinuteOfDay() {
    static const KytTime lastMinute = ClockTime(23, 59);
    return lastMinute;
}

}  // namespace

float KytTime::TotalHours() const {
    const int16_t wholeHours = Checked::Int16(Checked::Int16(m_day * 24) + m_hours);
    return static_cast<float>(wholeHours + m_minutes / 60.0);
}

void KytTime::setTotalHours(float hours) {
    const float wholeHours = std::floor(hours);
    const int16_t day = Rounding::ToInt16(std::trunc(static_cast<double>(wholeHours) / 24.0));
    const auto hourOfDay = static_cast<int16_t>(std::fmod(static_cast<double>(wholeHours), 24.0));
    // Each part is stored as soon as it is known, like Value: a failing minute leaves the day and hour set.
    m_day = day;
    setHours(hourOfDay);
    setMinutes(MinutesOfFraction(hours, wholeHours));
}

int32_t KytTime::TotalMinutes() const {
    const int16_t dayMinutes = Checked::Int16(m_day * 1440);
    return Checked::Int16(Checked::Int16(dayMinutes + m_hours * 60) + m_minutes);
}

void KytTime::setHours(int16_t hours) {
    if (hours < 0 || hours > 23) {
        ErrorDescriptions::RaiseValueError(QStringLiteral("Invalid hour: %1 - valid range 0 to 23").arg(hours));
    }
    m_hours = hours;
}

void KytTime::setMinutes(int16_t minutes) {
    if (minutes < 0 || minutes > 59) {
        ErrorDescriptions::RaiseValueError(QStringLiteral("Invalid minutes: %1 - valid range 0 to 59").arg(minutes));
    }
    m_minutes = minutes;
}

void KytTime::setValue(int16_t hhmm) {
    setHours(static_cast<int16_t>(hhmm / 100));
    setMinutes(static_cast<int16_t>(hhmm % 100));
}

int32_t KytTime::MinutesPastMidnight() const {
    return m_day * 1440 + m_hours * 60 + m_minutes;
}

void KytTime::setMinutesPastMidnight(int32_t minutes) {
    const int16_t count = Checked::Int16(minutes);
    m_day = 0;
    m_hours = 0;
    m_minutes = 0;
    AddMinutes(count);
}

float KytTime::HoursPastMidnight() const {
    return static_cast<float>(MinutesPastMidnight() / 60.0);
}

void KytTime::Add(const KytTime& time) {
    AddMinutes(Checked::Int16(time.MinutesPastMidnight()));
}

void KytTime::AddDays(int16_t days) {
    m_day = Checked::Int16(m_day + days);
}

// The carry is worked out before anything is stored, so an overflow leaves the time as it was.
void KytTime::AddMinutes(int16_t minutes) {
    const int16_t sum = Checked::Int16(m_minutes + minutes);
    const int32_t carryHours = FloorDiv(sum, 60);
    const int32_t hours = m_hours + carryHours;
    const int32_t carryDays = FloorDiv(hours, 24);
    m_day = Checked::Int16(m_day + carryDays);
    m_hours = static_cast<int16_t>(hours - carryDays * 24);
    m_minutes = static_cast<int16_t>(sum - carryHours * 60);
}

void KytTime::AddHours(int16_t hours) {
    const int16_t sum = Checked::Int16(m_hours + hours);
    const int32_t carryDays = FloorDiv(sum, 24);
    m_day = Checked::Int16(m_day + carryDays);
    m_hours = static_cast<int16_t>(sum - carryDays * 24);
}

std::shared_ptr<KytTime> KytTime::CopyWithHours(float hours) const {
    const float wholeHours = std::floor(hours);
    return Copy(Rounding::ToInt16(wholeHours), MinutesOfFraction(hours, wholeHours), 0);
}

std::shared_ptr<KytTime> KytTime::Copy(int16_t addHours, int16_t addMinutes, int16_t addDays) const {
    auto copy = std::make_shared<KytTime>(*this);
    copy->AddHours(addHours);
    copy->AddMinutes(addMinutes);
    copy->AddDays(addDays);
    return copy;
}

int KytTime::Compare(const KytTime& time) const {
    if (m_day != time.m_day) return m_day < time.m_day ? -1 : 1;
    if (m_hours != time.m_hours) return m_hours < time.m_hours ? -1 : 1;
    if (m_minutes != time.m_minutes) return m_minutes < time.m_minutes ? -1 : 1;
    return 0;
}

bool KytTime::Equal(const KytTime& time) const {
    return Compare(time) == 0;
}
bool KytTime::GreaterThanEqual(const KytTime& time) const {
    return Compare(time) >= 0;
}
bool KytTime::GreaterThan(const KytTime& time) const {
    return Compare(time) > 0;
}
bool KytTime::LessThan(const KytTime& time) const {
    return Compare(time) < 0;
}
bool KytTime::LessThanEqual(const KytTime& time) const {
    return Compare(time) <= 0;
}

bool KytTime::Intersects(const KytTimeOnOff& range) const {
    return InRange(*range.TimeOn(), *range.TimeOff());
}

bool KytTime::InRange(const KytTime& start, const KytTime& end) const {
    if (start.GreaterThan(end)) {
        const KytTime midnight;
        return (GreaterThanEqual(start) && LessThanEqual(LastMinuteOfDay())) ||
               (GreaterThanEqual(midnight) && LessThanEqual(end));
    }
    return GreaterThanEqual(start) && LessThanEqual(end);
}

float KytTime::HoursDifference(const KytTime& rhs) const {
    return static_cast<float>(MinutesDifference(rhs) / 60.0);
}

int32_t KytTime::MinutesDifference(const KytTime& rhs) const {
    return MinutesPastMidnight() - rhs.MinutesPastMidnight();
}

QString KytTime::toString() const {
    return QStringLiteral("%1%2").arg(m_hours, 2, 10, QLatin1Char('0')).arg(m_minutes, 2, 10, QLatin1Char('0'));
}

bool KytTime::IsMorning() const {
    return LessThan(Noon());
}

bool KytTime::IsAfternoon() const {
    return GreaterThanEqual(Noon());
}

bool KytTime::IsDayPriorTo(const KytTime& tomorrowTime) const {
    return tomorrowTime.IsDayAfter(*this);
}

bool KytTime::IsDayAfter(const KytTime& yesterdayTime) const {
    if (IsMorning() == yesterdayTime.IsMorning()) return LessThan(yesterdayTime);
    if (yesterdayTime.IsMorning() && IsAfternoon()) return false;
    return yesterdayTime.IsAfternoon() && IsMorning();
}

std::shared_ptr<KytTimeOnOff> KytTime::ToOffTime(const KytTime& offTime) const {
    auto range = std::make_shared<KytTimeOnOff>();
    range->setTimeOn(Copy());
    range->setTimeOff(offTime.Copy());
    return range;
}

double KytTime::ToDate() const {
    return m_day + (m_hours * 60 + m_minutes) / 1440.0;
}

}  // namespace kytdb
