#include "kytdb/records/DayStore.h"

#include "kytdb/core/PathLookup.h"

namespace kytdb {

void DayStore::setPathStem(const QString& pathStem) {
    m_pathStem = pathStem;
    m_dayFilePath = PathLookup::ResolvePath(pathStem + kDayFileExtension);
    m_remarksFilePath = PathLookup::ResolvePath(pathStem + kRemarksFileExtension);
}

void DayStore::NoteFileRecord(int32_t position, const QByteArray& bytes) {
    if (!m_digest) return;
    // The record held there is what the file held: the store takes only what this program read or wrote there.
    m_digest->Put(position, position <= Count() ? Record(position).ToBytes() : QByteArray(), bytes);
}

void DayStore::DropLastRecord() {
    const int32_t position = Count();
    if (m_digest && position > 0) m_digest->Drop(position, Record(position).ToBytes());
    DayRecordSet::DropLastRecord();
}

}  // namespace kytdb
