#include "kytdb/records/DayRemarksRecord.h"

#include "kytdb/core/RecordCodec.h"

namespace kytdb {

// Held for every remark of every crew member: no larger in memory than in the file.
static_assert(sizeof(DayRemarksRecord) <= DayRemarksRecord::kLength + 8);

DayRemarksRecord DayRemarksRecord::FromBytes(const QByteArray& bytes) {
    return DecodeRecord<DayRemarksRecord>(bytes);
}

QByteArray DayRemarksRecord::ToBytes() const {
    return EncodeRecord(*this, kLength);
}

}  // namespace kytdb
