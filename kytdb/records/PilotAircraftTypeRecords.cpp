#include "kytdb/records/PilotAircraftTypeRecords.h"

#include "kytdb/core/Checked.h"
#include "kytdb/core/Misc.h"
#include "kytdb/records/ReadElsewhere.h"

namespace kytdb {

PilotAircraftTypeRecords PilotAircraftTypeRecords::ReadFile(const QString& path) {
    PilotAircraftTypeRecords records;
    records.m_records = RecordList<PilotAircraftTypeRecord>::ReadFile(path, QStringLiteral("aircraft type"), false,
                                                                      ReadElsewhere::PathOf(path));
    return records;
}

int16_t PilotAircraftTypeRecords::Count() const {
    return Checked::Int16(m_records.Size());
}

QString PilotAircraftTypeRecords::TypeName(int16_t position) const {
    return Misc::TrimChar(Record(position).TheType.Text(), QStringLiteral(" "));
}

int16_t PilotAircraftTypeRecords::Find(const QString& name) const {
    for (int16_t position = 1; position <= Count(); ++position) {
        if (TypeName(position).compare(name, Qt::CaseInsensitive) == 0) return position;
    }
    return 0;
}

}  // namespace kytdb
