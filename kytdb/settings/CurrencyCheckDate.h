#pragma once

#include <QString>
#include <optional>

// Dates that the settings keep as text (a currency check's expiry and completed dates). They are written in one
// fixed form, ISO 8601, so a change of the computer's locale can never misread them; texts written by earlier
// versions in the locale's short date are still read.
namespace kytdb::CurrencyCheckDate {

// The date (and time, when the text holds one) of a text in the fixed form, in the short date form of the
// default locale (two- or four-digit year), or in ISO 8601 with a time; nothing for any other text.
std::optional<double> Parse(const QString& text);

// The fixed form: "yyyy-MM-dd", or "yyyy-MM-ddTHH:mm:ss" for a value with a time of day.
QString Format(double oleDate);

// A text that is a date in the fixed form; any other text as it is.
QString Normalize(const QString& text);

// Real days from the work date to the date of the text (times of day count), or nothing when it is no date.
std::optional<double> DaysUntil(const QString& text, double dtWorkDate);

}  // namespace kytdb::CurrencyCheckDate
