#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <variant>

#include "kytdb/data/SummaryItemValue.h"

// How the program writes dates and numbers for the user to read: the locale's short date, the medium date with
// the month's short name, and numbers with one decimal.
namespace kyt::DisplayFormat {

// The date in the locale's short date format.
QString ShortDate(const QDate& date);
// The date pattern with every two-digit year widened to four digits ("d/M/yy" gives "d/M/yyyy"): a box that
// edits a date must take a whole year as it is typed, which a two-digit year part cannot.
QString WithFourDigitYears(const QString& pattern);
// The locale's short date pattern, trimmed, with four-digit years: the pattern of the editable date boxes.
QString EditableShortDatePattern();
// Day, the month's short name and the year's last two digits, joined by "-" (15-Mar-24).
QString MediumDate(const QDate& date);
// One decimal, halves rounded away from zero as display patterns round (7.25 shows 7.3); never "-0.0".
QString OneDecimal(double value);
// Hours as the day boxes show them: one decimal and at least two digits before it (8.5 shows 08.5, 123 shows
// 123.0).
QString TwoDigitHours(double hours);
// A count with at least two digits (2 shows 02).
QString TwoDigits(int value);

// A value as a summary shows it.
struct DisplayDate {
    double value = 0.0;  // an OLE date; 0 is the zero date
};
using DisplayValue = std::variant<std::monostate, bool, int16_t, int32_t, float, double, QString, DisplayDate>;
// Whole numbers and texts as they are, Single and Double "0.0", a date as the short date (with " HHmm" when it has
// a time of day; the zero date gives ""), anything else "".
QString FormatSummaryValue(const DisplayValue& value);
QString FormatSummaryValue(const kytdb::SummaryItemValue& value);
// A summary value as a total of hours or counts shows it: a number, or a text that reads as one, with one decimal
// (5 shows 5.0); any other text ("NA", "") unchanged.
QString SummaryOneDecimal(const kytdb::SummaryItemValue& value);

// The number format of an hours column: "0.0" for every position.
QString HoursFormat(int16_t position);
// "Now" below 0, "Today", "Tomorrow", else the count and " days".
QString DaysDueText(int32_t days);

}  // namespace kyt::DisplayFormat
