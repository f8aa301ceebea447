#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "kytdb/folder/DamagedCrewMember.h"
#include "kytdb/folder/DayFileGone.h"
#include "kytdb/folder/PilotTableEntry.h"
#include "kytdb/folder/ShownBeforeChange.h"
#include "kytdb/records/GlobalOptionsRecord.h"
#include "kytdb/records/NotificationCrewRecord.h"

namespace kytdb {
class FileTypes;
class SetupOptionsAll;
}  // namespace kytdb

// The open data folder as the files see it: its path, the crew-member table with every crew member's records in
// memory, and the global options record. Its state exists once per thread; loading and upgrading it is the data
// layer's work (kytdb/data/Data.h), which fills the table through PilotTable(). Crew names compare without regard
// to letter case; a name in another case is mapped to the stored spelling before any path is built.
namespace kytdb::Data {

inline constexpr int kMaxPilotNameLength = 20;
inline constexpr int kMaxListedPilots = 32000;
inline const QString kAdminName = QStringLiteral("Admin");
inline const QString kGlobalOptionsFileName = QStringLiteral("GlobalOptions.dat");
inline const QString kAircraftFileName = QStringLiteral("Aircraft.dat");

// ---- the folder ----

// Keeps the folder with a "/" at the end; an empty text means the current folder ("./").
void SetDataDirectory(const QString& folder);
QString GetDataDirectory();
// Puts back a folder exactly as GetDataDirectory gave it (a load that failed returns to the folder before it).
void RestoreDataDirectory(const QString& folder);
// Why this program only views the open folder (it can make no lock file there: a read-only mount, a folder this user
// may not write), or the empty text where it may change it; decided when the folder is set.
QString ViewOnlyReason();
// What a user must know where the open folder's file system keeps its locks on this computer (LockedWrites::
// LocalLocksWarning), or the empty text; decided when the folder is set, and empty in a folder only viewed.
QString LocalLocksWarning();
// Whether that warning is given: asked at every save, where a copy of its text would cost more than the answer.
bool LocksKeptHere();
// Raises, with the system's reason, where this user may not read the open folder (list it and open its files): such
// a folder would read as one without crew members, and its first file not found be told as a write that failed.
void RefuseUnreadableFolder();
// Whether the folder is the open data folder, however its path reaches it (a link, another spelling, a second mount of
// it): the one question of every road that must know. False while no folder is open.
bool IsDataFolder(const QString& folder);
// A file of the data folder in its stored letter case. Before a folder is set, paths are relative to the current
// folder (never to the file system's root).
QString InDataFolder(const QString& fileName);
// The folder and a crew member's name as stored, the stem of its files.
QString PilotFileStem(const QString& storedName);

// ---- crew-member table ----

// The table itself, for the load that fills it.
std::vector<PilotTableEntry>& PilotTable();
// The day files that the last load left out of the table because no crew member could have their name (file
// names as listed), so that the program can tell the user; filled by the load.
QStringList& PilotFilesLeftOut();
// The crew members the last load found damaged (DamagedCrewMember), in the folder's order: they are not in the
// table, so that no road opens or writes them; filled by the load.
std::vector<DamagedCrewMember>& DamagedPilots();
// The crew members whose day file the last load found gone while other files of theirs stay (DayFileGone), in the
// folder's order: listed by no road, and told so that they never vanish without a word; filled by the load.
std::vector<DayFileGone>& PilotsWithoutDayFile();
// What the last load found of the installation's settings and the shared files that the user must hear: damaged
// (cut short, empty) or, of the installation's settings, missing from a folder that holds crew members; each a
// sentence. Filled by the load, which writes none of those files.
QStringList& DamagedSharedFiles();
// Whether the folder as last loaded holds crew members, damaged ones included.
bool HoldsCrew();
// Whether the installation's settings may be written only by their restore or by the administrator's password:
// damaged, or missing from a folder that holds crew members (whose administrator's password they held). A load then
// runs no upgrade that would write them.
bool AdminSettingsKept();
// The sentence that tells why (AdminSettingsKept), with what to do; empty when they are whole.
QString AdminSettingsText();
// The damaged crew member of that name in any letter case, or nothing.
const DamagedCrewMember* FindDamagedPilot(const QString& name);
// The refusal of a name the table does not hold: error 5, or for a damaged crew member of that name their own text
// (DamagedCrewMember::Text), which says what to do, on every road that names them.
[[noreturn]] void RaisePilotNotFound(const QString& name);
// What the last load told of changes cut short that it could not take back (ChangeJournal::TakeBackInterrupted),
// so that the program can tell the user; filled by the load.
QStringList& InterruptedChangesLeft();
// The crew members the last load left out because another program was changing them (an import, a restore, a
// rename or a delete under way) and this program had read nothing of them before; filled by the load.
QStringList& PilotsChangedElsewhere();
// "'<name>' is being changed in another program ...": why such a crew member is not listed, and when they are.
QString PilotChangingText(const QString& name);
// The crew members the last load lists as they were before a change it may not finish, and where their files are
// read from; filled by the load.
ShownBeforeChange& CrewShownBeforeChange();
// Where a reader of a load reads the file at `path` from: `path` itself, or for a crew member shown as before a
// change cut short, where the change has the file now. Never a path to write.
QString ReadPathOf(const QString& path);
int16_t FindPilotIndex(const QString& name);  // 0 when absent
bool PilotExists(const QString& name);
int16_t GetPilotCount();
// Error 2 for a position outside 1 to the count.
QString GetPilotNameAt(int16_t position);
// The table entry at a position, for the library's own use; error 2 outside 1 to the count.
PilotTableEntry& GetPilotEntry(int16_t position);
// The table entry of a crew member by name (any letter case), or null when absent.
PilotTableEntry* FindPilotEntry(const QString& name);
// The stored spelling of a crew member's name; error 5 when the name is not in the table.
QString StoredPilotName(const QString& name);
// The path of one of a crew member's files (name as stored plus extension), matching the stored letter case.
QString PilotFilePath(const QString& storedName, const QString& extension);
// Whether a crew member's day file, which lists them, is still there, and with `settingsToo` their settings file:
// another program may have renamed or deleted them since the table was read.
bool PilotFilesPresent(const QString& storedName, bool settingsToo = true);
// What the user is told of a crew member whose files another program renamed or deleted.
QString PilotGoneText(const QString& name);
// The day store of a crew member of the table; "Pilot not found" for another name.
DayStore& DayStoreOf(const QString& pilotName);
// The date of the crew member's earliest day record, 0 when it has none.
double GetFirstEntryDate(const QString& pilotName);
// The first failing check of those a crew member's name must pass on its own, before it is looked up in the
// table: not too long, not blank, no character a file name cannot hold, none the files cannot hold; the empty
// text when it passes them.
QString PilotNameFormProblem(const QString& name);
// "Admin" in any letter case, the name of the installation's own settings.
bool IsReservedPilotName(const QString& name);
// A name that a crew member could have been given: it passes PilotNameFormProblem and is not reserved. A name found
// in a folder (a file's stem, a journal's entry) builds paths only when it is one.
bool IsCrewMemberName(const QString& name);
// The crew member whose file it is, by a bare file name: the stem before one of the crew file extensions (in
// `extension`, when given, the library's spelling of it), when it is a crew member's name; else the empty text.
QString CrewMemberOfFile(const QString& fileName, QString* extension = nullptr);
// Whether a bare file name is one of the data files the library itself writes: a crew file (any stem before a crew
// file extension) or a shared file of the folder.
bool IsDataFileName(const QString& fileName);
// Whether a bare file name is one of the folder's shared files or the administrator's settings.
bool IsSharedFileName(const QString& fileName);
// The stems of the ".60D" files of a folder (extension matched without regard to case; hidden files left out),
// sorted by name, at most maxCount of them. A stem that no crew member could have been given (it fails
// PilotNameFormProblem or is reserved) is left out, and its file name added to `leftOut` when that is given.
// Nothing is opened or loaded.
QStringList GetPilotNamesInFolder(const QString& folder, int maxCount, QStringList* leftOut = nullptr);
// Finds in the data folder what the library's own work leaves behind when a kill, a crash or a power cut stops it:
// the temporary files of its rewrites (named after their file, a dot and six letters), and notes each for removal
// when this program next takes the lock under which every rewrite of its file is made (LeftoverFiles): a load
// removes, makes and takes nothing. Lock files are no leftovers: they stay, held or not.
void RemoveLeftovers();
// The same in a folder that is not loaded: the importer's start.
void RemoveLeftovers(const QString& folder);
std::shared_ptr<FileTypes> NewFileTypes();

// ---- "NotificationsCrew.dat" ----

QString CrewNotificationsPath();
void RenamePilotInCrewRecords(const QString& path, const QString& oldName, const QString& newName);
void RemovePilotFromCrewRecords(const QString& path, const QString& name);
std::vector<NotificationCrewRecord> ReadNotificationCrewRecords(const QString& path);

// ---- settings files of crew members and of "Admin" ----

// The cached settings of "Admin" or of a crew member of the table (mapped to its stored name); error 5 for any
// other name.
std::shared_ptr<SetupOptionsAll> GetSetupOptions(const QString& name);
std::shared_ptr<SetupOptionsAll> AdminSettings();
std::shared_ptr<SetupOptionsAll> NewSetupOptions();

// ---- "GlobalOptions.dat" ----

// Reads "GlobalOptions.dat" of the data folder (created empty when missing); past its end reads as zeros. With
// `foundLength` (a load), a missing file is not made but read as all zeros, and the length of the record found is
// given (-1 when there was none).
GlobalOptionsRecord ReadGlobalOptionsFile(qint64* foundLength = nullptr);
// Stores a change of the held record: under the folder's lock, the fields in which `changed` differs from the held
// record are written onto what the file holds now (another program may have changed other fields since this one
// read it), safely; the result is then the held record. A failed write leaves the file and the held record as they
// were.
void StoreGlobalOptionsChange(const GlobalOptionsRecord& changed);
// As above, with the fields changed being those in which `changed` differs from `unchanged` (the held record as the
// caller would have written it back without any change).
void StoreGlobalOptionsChange(const GlobalOptionsRecord& changed, const GlobalOptionsRecord& unchanged);
// The record held for the open data folder; change a copy of it, then store it with StoreGlobalOptionsChange.
GlobalOptionsRecord& GetGlobalOptionsRecord();

}  // namespace kytdb::Data
