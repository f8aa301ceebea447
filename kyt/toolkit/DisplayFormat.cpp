/*
 * Turns dates, numbers and summary values into the text the user reads. Both summary variants end
 * in one visitor, the database's after being rewrapped, so a type reads the same whichever it came
 * in. Dates follow the default QLocale, while numbers go through QString::number, which writes a
 * point in any locale; TwoDigitHours relies on that to find the decimals.
 */
#include "kyt/toolkit/DisplayFormat.h"

#include <QLocale>
#include <cmath>

#include "kyt/toolkit/TextNumber.h"
#include "kytdb/core/OleDate.h"

namespace kyt::DisplayFormat {
namespace {

QString FormatDate(double value) {
    if (value == 0.0) return QString();
    const QDateTime dateTime = kytdb::OleDate::ToDateTime(value);
    const QString date = ShortDate(dateTime.date());
    // A fraction of .5 is noon and adds " 1200"; a whole number shows the date alone.
    if (kytdb::OleDate::TimeOnly(value) == 0.0) return date;
    return date + u' ' + dateTime.time().toString(QStringLiteral("HHmm"));
}

}  // namespace

QString ShortDate(const QDate& date) {
    return QLocale().toString(date, QLocale::ShortFormat);
}

// Works through runs of equal characters: "dd.MM.yy" splits into dd, ., MM, . and yy, and only the
// last is replaced. A "yyyy" is a run of four and stays, as does a quoted "yy".
QString WithFourDigitYears(const QString& pattern) {
    QString widened;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar ch = pattern[i];
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run] == ch) ++run;
        // Text in quotes is literal; two quotes stand for one quote character.
        if (ch == u'\'' && run % 2 == 1) quoted = !quoted;
        const bool twoDigitYear = !quoted && ch == u'y' && run == 2;
        widened += twoDigitYear ? QStringLiteral("yyyy") : pattern.mid(i, run);
        i += run;
    }
    return widened;
}

QString EditableShortDatePattern() {
    return WithFourDigitYears(QLocale().dateFormat(QLocale::ShortFormat).trimmed());
}

QString MediumDate(const QDate& date) {
    return QLocale().toString(date, QStringLiteral("dd-MMM-yy"));
}

QString OneDecimal(double value) {
    // Adding 0.0 turns a rounded -0 into 0.
    return QString::number(std::round(value * 10.0) / 10.0 + 0.0, 'f', 1);
}

QString TwoDigitHours(double hours) {
    QString text = OneDecimal(hours);
    // Counts the places before the point without the sign: in "-8.5" the point is at 2, less 1
    // gives 1, so a zero goes in after the sign: "-08.5".
    const qsizetype digits = text.indexOf(u'.') - (text.startsWith(u'-') ? 1 : 0);
    if (digits < 2) text.insert(text.startsWith(u'-') ? 1 : 0, u'0');
    return text;
}

QString TwoDigits(int value) {
    // The sign is set aside because the field width would count it: -2 gives "-02".
    if (value < 0) return u'-' + TwoDigits(-value);
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString FormatSummaryValue(const DisplayValue& value) {
    struct Formatter {
        QString operator()(std::monostate) const { return {}; }
        // Without its own overload a bool would convert to a number and show as 1 or 0.
        QString operator()(bool) const { return {}; }
        QString operator()(int16_t number) const { return QString::number(number); }
        QString operator()(int32_t number) const { return QString::number(number); }
        QString operator()(float number) const { return OneDecimal(number); }
        QString operator()(double number) const { return OneDecimal(number); }
        QString operator()(const QString& text) const { return text; }
        QString operator()(DisplayDate date) const { return FormatDate(date.value); }
    };
    return std::visit(Formatter{}, value);
}

QString FormatSummaryValue(const kytdb::SummaryItemValue& value) {
    return std::visit(
        [](const auto& item) -> QString {
            using T = std::decay_t<decltype(item)>;
            // DisplayValue has its own date type, so the date is rewrapped; the other alternatives
            // must convert to DisplayValue as they are.
            if constexpr (std::is_same_v<T, kytdb::SummaryItemDate>) {
                return FormatSummaryValue(DisplayValue{DisplayDate{item.Value}});
            } else {
                return FormatSummaryValue(DisplayValue{item});
            }
        },
        value);
}

QString SummaryOneDecimal(const kytdb::SummaryItemValue& value) {
    if (const auto* text = std::get_if<QString>(&value)) {
        return TextNumber::IsNumber(*text) ? OneDecimal(TextNumber::Leading(text->trimmed())) : *text;
    }
    // Caught here because FormatSummaryValue would write 5 without its decimal.
    if (const auto* number = std::get_if<int16_t>(&value)) return OneDecimal(*number);
    return FormatSummaryValue(value);
}

QString HoursFormat(int16_t) {
    return QStringLiteral("0.0");
}

QString DaysDueText(int32_t days) {
    if (days < 0) return QStringLiteral("Now");
    if (days == 0) return QStringLiteral("Today");
    if (days == 1) return QStringLiteral("Tomorrow");
    return QString::number(days) + QStringLiteral(" days");
}

}  // namespace kyt::DisplayFormat
