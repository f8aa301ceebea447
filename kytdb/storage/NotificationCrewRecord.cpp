#include "kytdb/storage/NotificationCrewRecord.h"

#include "kytdb/core/RecordCodec.h"

namespace kytdb {

NotificationCrewRecord NotificationCrewRecord::FromBytes(const QByteArray& bytes) {
    NotificationCrewRecord record;
    RecordReader reader(bytes);
    WalkFields(reader, record);
    return record;
}

QByteArray NotificationCrewRecord::ToBytes() const {
    QByteArray bytes(kLength, '\0');
    NotificationCrewRecord copy = *this;
    RecordWriter writer(bytes);
    WalkFields(writer, copy);
    return bytes;
}

}  // namespace kytdb
