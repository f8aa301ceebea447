#pragma once

#include <QString>
#include <cstdint>
#include <memory>

namespace kytdb {

class KytTimeOnOff;

// A time of day on a 24-hour clock with a whole-day offset from a reference day, so that times past midnight
// still order and subtract plainly. Hours and minutes always stay in range; arithmetic carries into the day.
class KytTime {
public:
    KytTime() = default;

    float TotalHours() const;
    void setTotalHours(float hours);
    int32_t TotalMinutes() const;

    int16_t Hours() const { return m_hours; }
    void setHours(int16_t hours);
    int16_t Minutes() const { return m_minutes; }
    void setMinutes(int16_t minutes);
    int16_t Day() const { return m_day; }
    void setDay(int16_t day) { m_day = day; }

    // HHMM form (930 is 09:30); never includes the day offset.
    int16_t Value() const { return static_cast<int16_t>(m_hours * 100 + m_minutes); }
    void setValue(int16_t hhmm);

    // The setter makes the time that many minutes after midnight of day 0, so it undoes the getter.
    int32_t MinutesPastMidnight() const;
    void setMinutesPastMidnight(int32_t minutes);
    float HoursPastMidnight() const;

    void Add(const KytTime& time);
    void AddDays(int16_t days);
    void AddMinutes(int16_t minutes);
    void AddHours(int16_t hours);

    std::shared_ptr<KytTime> CopyWithHours(float hours) const;
    std::shared_ptr<KytTime> Copy(int16_t addHours = 0, int16_t addMinutes = 0, int16_t addDays = 0) const;

    bool Equal(const KytTime& time) const;
    bool GreaterThanEqual(const KytTime& time) const;
    bool GreaterThan(const KytTime& time) const;
    bool LessThan(const KytTime& time) const;
    bool LessThanEqual(const KytTime& time) const;

    bool Intersects(const KytTimeOnOff& range) const;
    // Both ends inclusive; a start later than the end is a range across midnight of day 0.
    bool InRange(const KytTime& start, const KytTime& end) const;

    float HoursDifference(const KytTime& rhs) const;
    int32_t MinutesDifference(const KytTime& rhs) const;

    // "0930": no separator and no day offset.
    QString toString() const;
    bool IsMorning() const;
    bool IsZero() const { return Value() == 0; }
    bool IsAfternoon() const;

    // Whether a bare clock time must lie on the day after (or before) the other one.
    bool IsDayPriorTo(const KytTime& tomorrowTime) const;
    bool IsDayAfter(const KytTime& yesterdayTime) const;

    std::shared_ptr<KytTimeOnOff> ToOffTime(const KytTime& offTime) const;
    // Whole days plus the time as a fraction of a day, to be added to an OLE date.
    double ToDate() const;

private:
    int Compare(const KytTime& time) const;

    int16_t m_minutes = 0;
    int16_t m_hours = 0;
    int16_t m_day = 0;
};

}  // namespace kytdb
