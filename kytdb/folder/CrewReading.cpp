#include "kytdb/folder/CrewReading.h"

#include <atomic>

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/folder/CrewViewCheck.h"
#include "kytdb/folder/CrewWhereabouts.h"
#include "kytdb/folder/DataFolder.h"

namespace kytdb {
namespace {

// The entry of the name, or null. Objects are made by the hundred for one crew member at a time (a range of days, a
// logbook), so the last entry found is looked at first: one look at the library's state and one comparison.
const PilotTableEntry* EntryOf(const QString& name) {
    // Records decoded for no crew member (the checks of a folder's files) are made without a name by the thousand:
    // no entry has an empty one, and a search of the table for it would cost more than the rest.
    if (name.isEmpty()) return nullptr;
    thread_local size_t last = 0;
    std::vector<PilotTableEntry>& pilots = Data::PilotTable();
    if (last < pilots.size() && pilots[last].Name == name) return &pilots[last];
    const int16_t index = Data::FindPilotIndex(name);
    if (index == 0) return nullptr;
    last = static_cast<size_t>(index - 1);
    return &pilots[last];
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
    if (m_number != 0) RefuseOther(EntryOf(name), name);
}

void CrewReading::RefuseOther(const PilotTableEntry* entry, const QString& name) const {
    if (m_number == 0) return;
    // What became of the crew member read, where this program changed them or a refusal found it.
    if (!entry)
        ErrorDescriptions::RaiseError(KytErrorCode::General,
                                      CrewWhereabouts::ToldOfReading(m_number, Data::PilotGoneText(name)));
    if (entry->Reading != m_number)
        ErrorDescriptions::RaiseError(
            KytErrorCode::General, CrewWhereabouts::ToldOfReading(m_number, CrewViewCheck::ChangedText(entry->Name)));
}

}  // namespace kytdb
