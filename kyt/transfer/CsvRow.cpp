#include "kyt/transfer/CsvRow.h"

#include <QDate>

#include "kytdb/core/OleDate.h"
#include "kytdb/core/Windows1252.h"

namespace kyt {

void CsvRow::AddText(const QString& text) {
    QString quoted;
    // By whole characters: one outside the code page's plane is one "?", not two.
    for (const char32_t c : text.toUcs4()) {
        if (c <= 0xFFFF && kytdb::Windows1252::FromUnicode(char16_t(c))) {
            quoted += QChar(char16_t(c));
        } else {
            quoted += u'?';
            ++m_replaced;
        }
    }
    quoted.replace(u'"', QStringLiteral("\"\""));
    m_fields << u'"' + quoted + u'"';
}

void CsvRow::AddNumber(int32_t value) {
    m_fields << QString::number(value);
}

void CsvRow::AddHours(float hours) {
    m_fields << QString::number(static_cast<double>(hours), 'g', 7);
}

void CsvRow::AddBoolean(bool value) {
    m_fields << (value ? QStringLiteral("True") : QString());
}

// The locale's short form was neither one every reader takes (a spreadsheet elsewhere reads 05.03.2019 otherwise)
// nor always in digits the code page holds. A date as yyyy-mm-dd reads as the same day everywhere.
void CsvRow::AddDate(double oleDate) {
    m_fields << kytdb::OleDate::ToDate(oleDate).toString(QStringLiteral("yyyy-MM-dd"));
}

QByteArray CsvRow::Bytes() const {
    return kytdb::Windows1252::Encode(m_fields.join(u',') + QStringLiteral("\r\n"));
}

}  // namespace kyt
