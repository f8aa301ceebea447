#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace kyt {

// One row of a comma-separated file as spreadsheets read it: texts in double quotes with inner quotes doubled,
// numbers with "." whatever the user's locale, dates in the locale's short form with four-digit years.
class CsvRow {
public:
    void AddText(const QString& text);
    void AddNumber(int32_t value);
    // Single-precision hours, as short as they print: 1.5, 0.1, 0.
    void AddHours(float hours);
    // True, or an empty field.
    void AddBoolean(bool value);
    // A whole-day date in the pattern (DatePattern, worked out once for a whole file).
    void AddDate(double oleDate, const QString& pattern);

    // The fields joined by commas, CR LF at the end, in Windows-1252.
    QByteArray Bytes() const;

    // The locale's short date pattern with the year written whole, so that a spreadsheet never puts 2031 in 1931.
    static QString DatePattern();

private:
    QStringList m_fields;
};

}  // namespace kyt
