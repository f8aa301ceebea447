/*
 * Keeps a table as rows of variants, each row as long as the field list. Fields must all be there
 * before the first row, and SetValue checks each value against its field's type, which lets
 * Compare assume that two values of one field match. Sort turns its expression into field
 * positions first and then reorders the rows themselves, so a record number got from AddNew may
 * mean another record afterwards.
 */
#include "platform/report/ReportRecordset.h"

#include <QLocale>
#include <algorithm>
#include <stdexcept>

namespace kyt::platform {
namespace {

bool HoldsType(const ReportValue& value, ReportFieldType type) {
    switch (type) {
        case ReportFieldType::Text:
            return std::holds_alternative<QString>(value);
        case ReportFieldType::Integer:
            return std::holds_alternative<int64_t>(value);
        case ReportFieldType::Date:
            return std::holds_alternative<QDate>(value);
    }
    return false;
}

// Negative, zero or positive as a sorts before, with or after b.
int Compare(const ReportValue& a, const ReportValue& b) {
    const bool aNull = std::holds_alternative<std::monostate>(a);
    const bool bNull = std::holds_alternative<std::monostate>(b);
    // Nothing against a value gives 0 - 1 = -1 and sorts first; two nothings give 0.
    if (aNull || bNull) return static_cast<int>(bNull) - static_cast<int>(aNull);
    // std::get throws if b holds another type than a; SetValue's check rules that out within one
    // field.
    if (const auto* text = std::get_if<QString>(&a)) return text->compare(std::get<QString>(b), Qt::CaseInsensitive);
    if (const auto* number = std::get_if<int64_t>(&a)) {
        const int64_t other = std::get<int64_t>(b);
        // Comparing instead of subtracting avoids overflow and narrowing to int: 3 against 5 gives
        // 0 - 1 = -1.
        return (*number > other) - (*number < other);
    }
    const QDate& date = std::get<QDate>(a);
    const QDate& other = std::get<QDate>(b);
    return (date > other) - (date < other);
}

}  // namespace

void ReportRecordset::AppendField(const QString& name, ReportFieldType type) {
    // A record gets its length when it is added, so a later field would have no place in the
    // earlier records.
    if (!m_records.empty()) throw std::invalid_argument("record set: fields are appended before the first record");
    if (name.isEmpty() || FieldIndex(name) >= 0)
        throw std::invalid_argument("record set: empty or repeated field name " + name.toStdString());
    m_fields.push_back({name, type});
}

int ReportRecordset::FieldIndex(const QString& name) const {
    for (size_t field = 0; field < m_fields.size(); ++field) {
        if (m_fields[field].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(field);
    }
    return -1;
}

int ReportRecordset::RequireField(const QString& name) const {
    const int field = FieldIndex(name);
    if (field < 0) throw std::invalid_argument("record set: no field " + name.toStdString());
    return field;
}

int ReportRecordset::AddNew() {
    // Builds one value per field, each starting as std::monostate, the variant's first
    // alternative.
    m_records.emplace_back(m_fields.size());
    return RecordCount() - 1;
}

void ReportRecordset::SetValue(int record, const QString& field, const ReportValue& value) {
    const int index = RequireField(field);
    // Nothing is accepted for every field type, so a value can be cleared again.
    if (!std::holds_alternative<std::monostate>(value) && !HoldsType(value, m_fields[index].type))
        throw std::invalid_argument("record set: a value of the wrong type for " + field.toStdString());
    m_records.at(record).at(index) = value;
}

QString ReportRecordset::Text(int record, int field) const {
    const ReportValue& value = Value(record, field);
    if (const auto* text = std::get_if<QString>(&value)) return *text;
    if (const auto* number = std::get_if<int64_t>(&value)) return QString::number(*number);
    if (const auto* date = std::get_if<QDate>(&value)) return QLocale().toString(*date, QLocale::ShortFormat);
    return QString();
}

std::vector<ReportRecordset::SortKey> ReportRecordset::ParseSort(const QString& expression) const {
    std::vector<SortKey> keys;
    for (const QString& part : expression.split(u',', Qt::SkipEmptyParts)) {
        QStringList words = part.simplified().split(u' ');
        bool descending = false;
        // Two words pass only when the second is a direction, so a field whose name contains a
        // blank cannot be sorted by. A lone "DESC" is taken as a field name.
        if (words.size() == 2 && (words[1].compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0 ||
                                  words[1].compare(QStringLiteral("ASC"), Qt::CaseInsensitive) == 0)) {
            descending = words[1].compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0;
            words.removeLast();
        }
        if (words.size() != 1) throw std::invalid_argument("record set: cannot sort by " + part.toStdString());
        keys.push_back({RequireField(words[0]), descending});
    }
    return keys;
}

void ReportRecordset::Sort(const QString& expression) {
    // Parsed before any record moves, so a bad expression throws with the order unchanged; an
    // empty one gives no keys and changes nothing.
    const std::vector<SortKey> keys = ParseSort(expression);
    std::stable_sort(m_records.begin(), m_records.end(), [&keys](const auto& a, const auto& b) {
        for (const SortKey& key : keys) {
            const int order = Compare(a[key.field], b[key.field]);
            // The first key that differs decides. With "City, Amount DESC", equal cities and
            // amounts 5 and 9, order is -1, so 5 does not go before 9. DESC also puts nothings
            // last.
            if (order != 0) return key.descending ? order > 0 : order < 0;
        }
        return false;
    });
}

}  // namespace kyt::platform
