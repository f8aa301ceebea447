/*
 * Turns a crew member's name into the remarks set inside their table entry and passes that set,
 * with the day, to the remarks store's functions; nothing is kept here between calls.
 */
#include "kytdb/folder/CrewRemarks.h"

#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/folder/PilotTableEntry.h"
#include "kytdb/records/RemarksFile.h"

namespace kytdb::Data {
namespace {

RemarksSet& RemarksOf(const QString& pilotName) {
    const int16_t index = FindPilotIndex(pilotName);
    // Positions count from 1, so 0 means nobody of the name and must not reach GetPilotEntry.
    if (index == 0) ErrorDescriptions::RaiseSubscriptOutOfRange();
    return PilotRemarks(GetPilotEntry(index));
}

}  // namespace

// The reference points into the entry itself: don't keep it across a rereading of the table, which
// replaces the entry.
RemarksSet& PilotRemarks(PilotTableEntry& entry) {
    return entry.Remarks;
}

QString GetDayRemarks(const QString& pilotName, double date) {
    return DayRemark(RemarksOf(pilotName), date);
}

void SaveDayRemarks(const QString& pilotName, double date, const QString& text) {
    SaveDayRemark(RemarksOf(pilotName), date, text);
}

// Uses the entry as given, without a search by name, so the unknown-name error cannot arise here.
void SaveDayRemarks(PilotTableEntry& entry, double date, const QString& text) {
    SaveDayRemark(PilotRemarks(entry), date, text);
}

int16_t FindDayRemarks(const QString& pilotName, double date) {
    return RemarksOf(pilotName).FindFirst(date);
}

void RefreshDayRemarks(const QString& pilotName, double date) {
    RefreshDayRemark(RemarksOf(pilotName), date);
}

}  // namespace kytdb::Data
