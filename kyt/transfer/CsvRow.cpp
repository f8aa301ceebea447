#include "kyt/transfer/CsvRow.h"

#include <QLocale>
#include <QRegularExpression>

#include "kytdb/core/OleDate.h"
#include "kytdb/core/Windows1252.h"

namespace kyt {

void CsvRow::AddText(const QString& text) {
    QString quoted = text;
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

void CsvRow::AddDate(double oleDate, const QString& pattern) {
    m_fields << QLocale().toString(kytdb::OleDate::ToDate(oleDate), pattern);
}

QByteArray CsvRow::Bytes() const {
    return kytdb::Windows1252::Encode(m_fields.join(u',') + QStringLiteral("\r\n"));
}

QString CsvRow::DatePattern() {
    static const QRegularExpression shortYear(QStringLiteral("(?<!y)y{1,2}(?!y)"));
    return QLocale().dateFormat(QLocale::ShortFormat).replace(shortYear, QStringLiteral("yyyy"));
}

}  // namespace kyt
