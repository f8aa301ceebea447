#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace kyt {

// One row of a comma-separated file as spreadsheets read it: texts in double quotes with inner quotes doubled,
// numbers with "." and dates as yyyy-mm-dd, in ASCII digits whatever the user's locale. The file is Windows-1252: a
// character of a text that it cannot hold is written as "?" and counted.
class CsvRow {
public:
    void AddText(const QString& text);
    void AddNumber(int32_t value);
    // Single-precision hours, as short as they print: 1.5, 0.1, 0.
    void AddHours(float hours);
    // True, or an empty field.
    void AddBoolean(bool value);
    // A whole-day date.
    void AddDate(double oleDate);

    // The fields joined by commas, CR LF at the end, in Windows-1252.
    QByteArray Bytes() const;
    // How many characters of the texts were written as "?".
    int Replaced() const { return m_replaced; }

private:
    QStringList m_fields;
    int m_replaced = 0;
};

}  // namespace kyt
