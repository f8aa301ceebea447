#include "kytdb/records/LogbookEntryRecord.h"

#include "kytdb/core/RecordCodec.h"

namespace kytdb {

// Held for every entry of every crew member's logbook: no larger in memory than in the file.
static_assert(sizeof(LogbookEntryRecord) <= LogbookEntryRecord::kLength + 8);

LogbookEntryRecord LogbookEntryRecord::FromBytes(const QByteArray& bytes) {
    return DecodeRecord<LogbookEntryRecord>(bytes);
}

QByteArray LogbookEntryRecord::ToBytes() const {
    return EncodeRecord(*this, kLength);
}

}  // namespace kytdb
