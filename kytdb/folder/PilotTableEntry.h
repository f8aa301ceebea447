#pragma once

#include <QString>

#include "kytdb/folder/CrewFileStamps.h"
#include "kytdb/folder/CrewMemberLock.h"
#include "kytdb/records/DayStore.h"
#include "kytdb/records/LogbookSet.h"
#include "kytdb/records/PilotAircraftTypeRecords.h"
#include "kytdb/records/RemarksSet.h"

namespace kytdb {

// One crew member of the open database with the records of its files held in memory.
struct PilotTableEntry {
    // The file stem as listed, or as given when the crew member was added.
    QString Name;
    LogbookSet Logbook;
    kytdb::DayStore DayStore;
    kytdb::RemarksSet Remarks;
    PilotAircraftTypeRecords AircraftTypes;
    // The crew member's files as they were just before the sets above were read from them.
    CrewFileStamps Stamps;
    // This program's hold of the crew member's lock under which the files were found to be those the sets were read
    // from, or were read (CrewViewCheck): while it lasts nobody else changes them, and saves under it look no further.
    CrewMemberLock::HoldMark CheckedUnder;
    // Which reading of the files the entry is (CrewReading): new at each reading of them, kept across this program's
    // own saves and readings under the hold above.
    quint64 Reading = 0;
    // The sets and settings hold upgrades of older files that only memory holds: a load writes nothing, and the
    // first save under the crew member's lock writes them (Data::HoldPilotForSave).
    bool UpgradesInMemory = false;
    // A check refused a change from this entry (CrewViewCheck): the next reading of the table reads it anew, even
    // where every stamp of its files still matches, as it may where a file system cannot show every change in them.
    bool ReadAgain = false;
};

}  // namespace kytdb
