#include "kytdb/storage/GlobalOptionsRecord.h"

#include "kytdb/core/RecordCodec.h"

namespace kytdb {

GlobalOptionsRecord GlobalOptionsRecord::FromBytes(const QByteArray& bytes) {
    GlobalOptionsRecord record;
    RecordReader reader(bytes);
    WalkFields(reader, record);
    return record;
}

QByteArray GlobalOptionsRecord::ToBytes() const {
    QByteArray bytes(kLength, '\0');
    GlobalOptionsRecord copy = *this;
    RecordWriter writer(bytes);
    WalkFields(writer, copy);
    return bytes;
}

}  // namespace kytdb
