#include "kytdb/core/OleDate.h"

#include <cmath>
#include <cstdint>

#include "kytdb/core/ErrorDescriptions.h"

namespace kytdb::OleDate {
namespace {

constexpr int64_t kMsPerDay = 24 * 60 * 60 * 1000;
constexpr double kMinutesPerDay = 24.0 * 60.0;

QDate Epoch() {
    return QDate(1899, 12, 30);
}

struct Parts {
    int64_t day;      // whole days from the epoch, negative before it
    double fraction;  // time of that day, 0 <= fraction < 1
};

void CheckRange(double oleDate) {
    if (!IsValid(oleDate)) ErrorDescriptions::RaiseOverflow();
}

Parts Split(double oleDate) {
    CheckRange(oleDate);
    const double whole = std::trunc(oleDate);
    return {static_cast<int64_t>(whole), std::fabs(oleDate - whole)};
}

QDate DateOfDay(int64_t day) {
    if (day < static_cast<int64_t>(kFirstDay) || day > static_cast<int64_t>(kLastDay)) {
        ErrorDescriptions::RaiseOverflow();
    }
    return Epoch().addDays(day);
}

int64_t DayOfDate(const QDate& date) {
    if (!date.isValid()) ErrorDescriptions::RaiseInvalidCall(QStringLiteral("Invalid date"));
    const int64_t day = Epoch().daysTo(date);
    if (day < static_cast<int64_t>(kFirstDay) || day > static_cast<int64_t>(kLastDay)) {
        ErrorDescriptions::RaiseOverflow();
    }
    return day;
}

// Day and time as one continuous scale, on which later is always larger (unlike the stored form before day 0).
double Linear(double oleDate) {
    const Parts parts = Split(oleDate);
    return static_cast<double>(parts.day) + parts.fraction;
}

}  // namespace

bool IsValid(double oleDate) {
    return oleDate > kFirstDay - 1.0 && oleDate < kLastDay + 1.0;
}

double FromDate(const QDate& date) {
    return static_cast<double>(DayOfDate(date));
}

double FromDateTime(const QDateTime& dateTime) {
    return FromDateTime(dateTime.date(), dateTime.time());
}

double FromDateTime(const QDate& date, const QTime& time) {
    const int64_t day = DayOfDate(date);
    if (!time.isValid()) ErrorDescriptions::RaiseInvalidCall(QStringLiteral("Invalid time"));
    const double fraction = static_cast<double>(time.msecsSinceStartOfDay()) / static_cast<double>(kMsPerDay);
    const double whole = static_cast<double>(day);
    return day < 0 ? whole - fraction : whole + fraction;
}

QDate ToDate(double oleDate) {
    return DateOfDay(Split(oleDate).day);
}

QTime ToTime(double oleDate) {
    return ToDateTime(oleDate).time();
}

QDateTime ToDateTime(double oleDate) {
    const Parts parts = Split(oleDate);
    int64_t day = parts.day;
    auto ms = static_cast<int64_t>(std::nearbyint(parts.fraction * static_cast<double>(kMsPerDay)));
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        ++day;
    }
    return QDateTime(DateOfDay(day), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)), Qt::UTC);
}

// Going through the whole day number also turns the -0.0 of "-0.5" into 0.
double DateOnly(double oleDate) {
    return static_cast<double>(Split(oleDate).day);
}

double TimeOnly(double oleDate) {
    return Split(oleDate).fraction;
}

int CompareMinutes(double first, double second) {
    const double a = std::nearbyint(Linear(first) * kMinutesPerDay);
    const double b = std::nearbyint(Linear(second) * kMinutesPerDay);
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool SameMinute(double first, double second) {
    return CompareMinutes(first, second) == 0;
}

double Today() {
    return FromDate(QDate::currentDate());
}

double Now() {
    const QDateTime now = QDateTime::currentDateTime();
    const QTime time = now.time();
    return FromDateTime(now.date(), QTime(time.hour(), time.minute(), time.second()));
}

}  // namespace kytdb::OleDate
