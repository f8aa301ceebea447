#include "kytdb/settings/CurrencyCheckDate.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include "kytdb/core/OleDate.h"

namespace kytdb::CurrencyCheckDate {
namespace {

const QString kFixedDate = QStringLiteral("yyyy-MM-dd");
const QString kFixedDateTime = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// Two-digit years fall in the window the desktop's own date conversion uses by default: 1930 to 2029.
constexpr int kTwoDigitYearWindowStart = 1930;

bool InRange(const QDate& date) {
    return date.isValid() && date.year() >= 100 && date.year() <= 9999;
}

// Days and months may be written with or without a leading zero, whatever the locale's pattern shows.
QString WithoutLeadingZeros(QString format) {
    static const QRegularExpression kTwoDigitDay(QStringLiteral("(?<!d)dd(?!d)"));
    static const QRegularExpression kTwoDigitMonth(QStringLiteral("(?<!M)MM(?!M)"));
    format.replace(kTwoDigitDay, QStringLiteral("d"));
    format.replace(kTwoDigitMonth, QStringLiteral("M"));
    return format;
}

std::optional<QDate> FromLocaleShortDate(const QString& text) {
    const QLocale locale;
    const QString format = WithoutLeadingZeros(locale.dateFormat(QLocale::ShortFormat));
    if (format.contains(QLatin1String("yyyy"))) {
        const QDate date = locale.toDate(text, format);
        return InRange(date) ? std::optional(date) : std::nullopt;
    }
    QString fourDigits = format;
    fourDigits.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    const QDate full = locale.toDate(text, fourDigits);
    if (InRange(full)) return full;
    QDate shortYear = locale.toDate(text, format);
    if (!shortYear.isValid()) return std::nullopt;
    const int year = 1900 + shortYear.year() % 100;
    shortYear.setDate(year < kTwoDigitYearWindowStart ? year + 100 : year, shortYear.month(), shortYear.day());
    return InRange(shortYear) ? std::optional(shortYear) : std::nullopt;
}

}  // namespace

std::optional<double> Parse(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    const QDate fixed = QDate::fromString(trimmed, kFixedDate);
    if (InRange(fixed)) return OleDate::FromDate(fixed);
    const QDateTime iso = QDateTime::fromString(trimmed, Qt::ISODate);
    if (iso.isValid() && InRange(iso.date())) return OleDate::FromDateTime(iso.date(), iso.time());
    if (const auto local = FromLocaleShortDate(trimmed)) return OleDate::FromDate(*local);
    return std::nullopt;
}

QString Format(double oleDate) {
    const QDateTime value = OleDate::ToDateTime(oleDate);
    if (value.time() == QTime(0, 0)) return value.date().toString(kFixedDate);
    return value.toString(kFixedDateTime);
}

QString Normalize(const QString& text) {
    const auto date = Parse(text);
    return date ? Format(*date) : text;
}

std::optional<double> DaysUntil(const QString& text, double dtWorkDate) {
    const auto expiry = Parse(text);
    if (!expiry) return std::nullopt;
    // Split into day and time first, so dates before 1900 subtract like any other.
    const auto linear = [](double date) { return OleDate::DateOnly(date) + OleDate::TimeOnly(date); };
    return linear(*expiry) - linear(dtWorkDate);
}

}  // namespace kytdb::CurrencyCheckDate
