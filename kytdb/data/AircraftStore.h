#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "kytdb/records/AircraftFile.h"

namespace kytdb {
class Aircraft;
class AircraftRegister;
class AircraftType;
}  // namespace kytdb

// The aircraft register of the open data folder ("Aircraft.dat"): reading it, its lookups, saving and deleting
// aircraft, its aircraft types, the logbook-mode test and the merge of another register with the remap of the
// crew members' logbooks that comes with it. IDs, positions and counts are 16-bit. Each change of the register
// reads the file again under the folder's lock (SharedFilesLock) and is made to what it holds then, so that
// aircraft another program added meanwhile stay.
namespace kytdb::Data {

// ---- the register ----

// Reads the data folder's "Aircraft.dat" (created when missing); a file without an aircraft gets the placeholder
// aircraft "AAA" of type "C000" with ID 1, so a register never has fewer than one aircraft. A load passes
// `foundLength`, which gets the length of the file found (-1 when there was none): it makes no file, and the
// placeholder goes in memory alone.
void ReadAircraftFile(qint64* foundLength = nullptr);

int16_t GetAircraftCount();
// The ID at a position; "Invalid index: <position>" outside 1 to the count.
int16_t GetAircraftID(int16_t position);
int16_t GetMaxAircraftID();
// The position of the aircraft with that ID (the last when several have it), 0 when none.
int16_t FindAircraftIndex(int16_t id);
// The ID of the first aircraft whose trimmed registration equals the text without regard to letter case, 0 when
// none; the text itself is compared as given.
int16_t FindAircraftIDByRegistration(const QString& registration);
// As FindAircraftIDByRegistration; "Invalid index: <text>" when none has it.
int16_t GetAircraftIDByRegistration(const QString& registration);
bool AircraftRegistrationExists(const QString& registration);

// A new copy of the aircraft with that ID; "Invalid argument Aircraft ID <id>. Aircraft and pilot data must be
// imported via the archive facility and cannot be copied." when it is not in the register.
std::shared_ptr<Aircraft> GetAircraft(int16_t id);
// Stores the aircraft (a new one with the next free ID, which the object then carries) and rebuilds the type
// list. A registration that is blank after trimming raises "Invalid Name: '' (null)"; one that another aircraft
// already has (both trimmed, letter case ignored) raises "Aircraft already exists: <registration>".
bool SaveAircraft(Aircraft& aircraft);
// False for the register's only aircraft and for one that any crew member's logbook names.
bool AircraftIsDeletable(int16_t id);
// Removes the aircraft (a safe rewrite of the file) and rebuilds the type list; false when the ID is not in the
// register. "Aircraft <id> is not deletable" when it may not be deleted.
bool DeleteAircraft(int16_t id);

// Whether each aircraft has more than one engine, by ID (the last record of an ID decides, as FindAircraftIndex).
std::unordered_map<int16_t, bool> GetMultiEngineByAircraftID();

// True once the register holds a real aircraft: more than one, or one that is not the untouched placeholder.
bool GetLogbookMode();

// ---- aircraft types of the register ----

// One distinct type of the register (trimmed, compared without regard to letter case) and the IDs of its
// aircraft, in register order.
struct RegisterAircraftType {
    QString TheType;
    std::vector<int16_t> AircraftIDs;
    int16_t FirstPosition = 0;
};

std::vector<RegisterAircraftType> GetRegisterAircraftTypes();
// The 1-based position of the first entry whose type equals the name without regard to letter case (neither side
// trimmed); 0 when none.
int16_t FindRegisterAircraftType(const std::vector<RegisterAircraftType>& types, const QString& name);
void RebuildAircraftTypeList();
int16_t GetAircraftTypeCount();
// "Index: <position> out of bounds" outside 1 to the count.
QString GetAircraftTypeName(int16_t position);
// The first type whose name equals the text without regard to letter case; an empty type when none.
std::shared_ptr<AircraftType> GetAircraftType(const QString& name);

// ---- merging another register ----

// Merges the records of another aircraft file into the register, appending the ones whose registration it does not
// hold (with the next free ID where theirs is taken), and gives the remap of the IDs that changed. The other file
// is only read: a missing file, or one without an aircraft, merges as an empty register (no remap, nothing added).
std::vector<AircraftUnIntegrated> IntegrateAircraft(const QString& path);
// The same of a register read already (RegisterMerge).
std::vector<AircraftUnIntegrated> IntegrateAircraft(const AircraftRegister& incoming);
// Starts an import: merges the file and keeps its remap for the crew members of this import. Any remap kept
// before is dropped first, so a failed merge leaves none.
void BeginAircraftIntegration(const QString& path);
// The same of a register read already (RegisterMerge).
void BeginAircraftIntegration(const AircraftRegister& incoming);
// Drops the remap of the import in progress; loading or closing the database ends an import.
void EndAircraftIntegration();
// Applies the remap of the import in progress to the crew member's logbook, once per crew member and import.
// "Must call the Aircraft.Integrate() function before integrating pilot data" (error 1) when there is none, or
// when it was already applied to this crew member.
void IntegratePilot(const QString& pilotName);
// Gives every logbook entry of the crew member the new ID of the first remap line whose old ID is its aircraft's,
// in one safe rewrite of the logbook file; the day records are not touched.
void RemapLogbookAircraftIDs(const QString& pilotName, const std::vector<AircraftUnIntegrated>& remap);

}  // namespace kytdb::Data
