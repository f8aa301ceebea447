#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstdint>

// The one place where the stored date format (days since 30 December 1899, the time of day as the fraction) meets
// QDate and QDateTime. Values are wall-clock dates and times: nothing here converts between time zones.
//
// Before day 0 the whole part still names the day and the fraction is the time of that day counted forwards:
// -1.25 is 29 December 1899 06:00, not 28 December 18:00. Plain arithmetic on such values therefore goes wrong
// across day 0; the helpers below split the day and the time before they compare or convert.
namespace kytdb::OleDate {

// First and last days that a stored date may name: 1 January 100 and 31 December 9999. The last day's times
// reach up to, but not including, kLastDay + 1.
constexpr double kFirstDay = -657434.0;
constexpr double kLastDay = 2958465.0;

// True for a value that names a date in the range above (NaN and infinities are not).
bool IsValid(double oleDate);
// The same for a whole day; inline, as it runs for every stored day as a data folder opens.
constexpr bool IsValidDay(int32_t day) {
    return day >= static_cast<int32_t>(kFirstDay) && day <= static_cast<int32_t>(kLastDay);
}

// Every conversion below raises "Overflow" for a value or date outside that range, and error 5 for a null or
// invalid QDate or QTime.

double FromDate(const QDate& date);

// Takes the date and time fields as they are written: a local time in a daylight-saving gap (which QDateTime
// marks invalid) and a time in another zone are both kept as given.
double FromDateTime(const QDateTime& dateTime);
double FromDateTime(const QDate& date, const QTime& time);

// The calendar day; the time of day is dropped, never rounded into the next day.
QDate ToDate(double oleDate);

// The time of day to the nearest millisecond.
QTime ToTime(double oleDate);

// The date and time to the nearest millisecond, a time that rounds up to midnight moving to the next day. The
// result is labelled UTC only so that it is a plain wall-clock value: every time exists, even one in a local
// daylight-saving gap. Read date() and time(); do not convert it to another zone.
QDateTime ToDateTime(double oleDate);

// The date with no time: the whole part (Int for a positive value, the day part for a negative one).
double DateOnly(double oleDate);

// The time of day alone, as a fraction 0 <= t < 1 (the absolute fraction for a negative value).
double TimeOnly(double oleDate);

// Orders two date-times at whole-minute resolution, each rounded to its nearest minute: -1, 0 or 1.
int CompareMinutes(double first, double second);
bool SameMinute(double first, double second);

// The computer's local date, and its local date and time to the whole second.
double Today();
double Now();

}  // namespace kytdb::OleDate
