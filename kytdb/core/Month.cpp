#include "kytdb/core/Month.h"

#include <QDate>
#include <QLocale>
#include <array>

#include "kytdb/core/Checked.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/core/OleDate.h"

namespace kytdb {
namespace {

constexpr std::array<int16_t, 12> kCommonYearDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool IsLeapYear(int year) {
    return (year % 100 != 0 && year % 4 == 0) || year % 400 == 0;
}

[[noreturn]] void RaiseInvalidMonth(int16_t index) {
    ErrorDescriptions::RaiseValueError(QStringLiteral("Invalid month: ") + QString::number(index));
}

}  // namespace

void Month::setYear(int16_t year) {
    if (year < 0) ErrorDescriptions::RaiseValueError(QStringLiteral("Invalid year: ") + QString::number(year));
    m_year = year;
}

void Month::setIndex(int16_t index) {
    if (index < 1 || index > 12) RaiseInvalidMonth(index);
    m_index = index;
}

std::shared_ptr<Month> Month::PreviousMonth() const {
    return Neighbour(-1);
}

std::shared_ptr<Month> Month::NextMonth() const {
    return Neighbour(1);
}

std::shared_ptr<Month> Month::Neighbour(int16_t step) const {
    auto month = std::make_shared<Month>();
    month->setIndex(m_index);
    month->setYear(m_year);
    const int64_t index = int64_t{m_index} + step;
    if (index >= 1 && index <= 12) {
        month->setIndex(static_cast<int16_t>(index));
    } else {
        month->setIndex(step < 0 ? 12 : 1);
        month->setYear(Checked::Int16(int64_t{m_year} + step));
    }
    return month;
}

bool Month::Contains(double date) const {
    CheckKnown();
    const QDate day = OleDate::ToDate(date);
    return day.month() == m_index && day.year() == m_year;
}

QString Month::NameAbbreviated() const {
    return QLocale().monthName(m_index, QLocale::ShortFormat);
}

QString Month::Name() const {
    return QLocale().monthName(m_index, QLocale::LongFormat);
}

double Month::FirstDate() const {
    CheckKnown();
    return DateOfDay(1);
}

double Month::LastDate() const {
    return DateOfDay(Days());
}

int16_t Month::Difference(const Month& other) const {
    const int16_t years = Checked::Int16(int64_t{m_year} - other.m_year);
    const int16_t months = Checked::Int16(int64_t{years} * 12);
    return Checked::Int16(int64_t{Checked::Int16(int64_t{months} + m_index)} - other.m_index);
}

int16_t Month::Days() const {
    CheckKnown();
    if (m_index == 2 && IsLeapYear(m_year)) return 29;
    return kCommonYearDays[static_cast<size_t>(m_index - 1)];
}

QString Month::toString() const {
    return Name() + QLatin1Char(' ') + QString::number(m_year);
}

// Qt has no year 0; it is outside the stored dates' range like every year before 100.
double Month::DateOfDay(int day) const {
    if (m_year < 100) ErrorDescriptions::RaiseOverflow();
    return OleDate::FromDate(QDate(m_year, m_index, day));
}

void Month::CheckKnown() const {
    if (m_year < 0) {
        ErrorDescriptions::RaiseValueError(
            QStringLiteral("Cannot determine the value for February for an unknown year"));
    }
    if (m_index < 1) RaiseInvalidMonth(m_index);
}

}  // namespace kytdb
