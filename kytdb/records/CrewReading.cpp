#include "kytdb/records/CrewReading.h"

#include <atomic>

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/records/CrewViewCheck.h"
#include "kytdb/records/DataFolder.h"

namespace kytdb {
namespace {

// The entry of the name, or null. Objects are made by the hundred for one crew member at a time (a range of days, a
// logbook), so the last entry found is looked at first.
const PilotTableEntry* EntryOf(const QString& name) {
    thread_local int16_t last = 0;
    if (last != 0 && last <= Data::GetPilotCount() && Data::GetPilotEntry(last).Name == name)
        return &Data::GetPilotEntry(last);
    last = Data::FindPilotIndex(name);
    return last == 0 ? nullptr : &Data::GetPilotEntry(last);
}

}  // namespace

CrewReading CrewReading::Of(const QString& name) {
    const PilotTableEntry* entry = EntryOf(name);
    return CrewReading(entry ? entry->Reading : 0);
}

quint64 CrewReading::Next() {
    static std::atomic<quint64> s_last{0};
    return ++s_last;
}

void CrewReading::RefuseOther(const QString& name) const {
    if (m_number == 0) return;
    const PilotTableEntry* entry = EntryOf(name);
    if (!entry) ErrorDescriptions::RaiseError(KytErrorCode::General, Data::PilotGoneText(name));
    if (entry->Reading != m_number)
        ErrorDescriptions::RaiseError(KytErrorCode::General, CrewViewCheck::ChangedText(entry->Name));
}

}  // namespace kytdb
