#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <variant>
#include <vector>

#include "platform/report/ReportTypes.h"

namespace kyt::platform {

// One value of a record: nothing yet, a text, a whole number or a date.
using ReportValue = std::variant<std::monostate, QString, int64_t, QDate>;

// The in-memory table a report prints from: named, typed fields, records appended one after another, and a sort on
// several fields. Records and fields are numbered from 0. A field name or a value of the wrong type is a mistake of
// the report that builds the set and raises std::invalid_argument.
class ReportRecordset {
public:
    // Fields are appended before the first record.
    void AppendField(const QString& name, ReportFieldType type);
    int FieldCount() const { return static_cast<int>(m_fields.size()); }
    // The position of a field, letter case ignored; -1 when there is none of that name.
    int FieldIndex(const QString& name) const;
    QString FieldName(int field) const { return m_fields.at(field).name; }
    ReportFieldType FieldType(int field) const { return m_fields.at(field).type; }

    // Appends a record whose fields hold nothing and returns its number.
    int AddNew();
    int RecordCount() const { return static_cast<int>(m_records.size()); }
    void SetValue(int record, const QString& field, const ReportValue& value);
    const ReportValue& Value(int record, int field) const { return m_records.at(record).at(field); }
    // The value as a report prints it: a date in the locale's short format, nothing as an empty text.
    QString Text(int record, int field) const;

    // Sorts the records by the fields of the expression, "Field1, Field2 DESC, ...", each ascending unless it says
    // DESC. Records that compare equal keep their order; a field that holds nothing comes before any value; texts
    // compare without regard to letter case.
    void Sort(const QString& expression);

private:
    struct Field {
        QString name;
        ReportFieldType type;
    };
    struct SortKey {
        int field;
        bool descending;
    };
    int RequireField(const QString& name) const;
    std::vector<SortKey> ParseSort(const QString& expression) const;

    std::vector<Field> m_fields;
    std::vector<std::vector<ReportValue>> m_records;
};

}  // namespace kyt::platform
