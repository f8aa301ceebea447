#pragma once

#include <QString>
#include <vector>

#include "kytdb/records/NotificationCrewRecord.h"
#include "kytdb/records/NumberedRecordFile.h"

// The addressee file of crew notices ("NotificationsCrew.dat"): one record per addressee of a notice, written in
// place by the notices, and changed as a whole by the crew-member operations (a new name when a crew member is
// renamed, blank records when one is deleted). Only whole records are visited; those whole-file changes keep a
// trailing part of a record as it is, and the next write of one record drops it (NumberedRecordFile).
namespace kytdb::CrewNotificationFile {

inline constexpr const char* kFileName = "NotificationsCrew.dat";

// Every record whose name (trailing blanks and NULs removed) equals the old name without regard to letter case
// gets the new name. The file is created when missing; all changes reach it together or not at all.
void RenamePilot(const QString& path, const QString& oldName, const QString& newName);

// Every record of that name that has not been accepted becomes a blank record; accepted ones stay, with the
// name, as the record of what the crew member accepted.
void RemovePilot(const QString& path, const QString& name);

// All whole records in file order (record n is element n - 1); none for an empty or missing file.
std::vector<NotificationCrewRecord> ReadAll(const QString& path);

// The file for writing and blanking single addressee records by number.
NumberedRecordFile<NotificationCrewRecord> Open(const QString& path);

}  // namespace kytdb::CrewNotificationFile
