#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <optional>

#include "kytdb/core/ChangeOutcome.h"
#include "kytdb/folder/CrewWriteHold.h"
#include "kytdb/folder/DataFolder.h"

// Opening, loading and upgrading the data folder whose state DataFolder.h keeps, and adding, renaming and deleting
// crew members. No path is built from a name that is neither in the crew table nor "Admin" except when a checked
// new crew member is added.
namespace kytdb::Data {

// ---- loading ----

// Sets the folder and loads it; when the load fails the folder, the crew table and the options of the database
// loaded before are kept, and the error reaches the caller. The folder that is open already is refreshed
// (RefreshDatabase) instead of loaded whole beside what is held.
void OpenDatabase(const QString& folder);
// Loads everything from the data folder. A crew member's files are only read (their upgrades made in memory); a
// crew member whose files are damaged is left out of the table and listed in DamagedPilots. A load that fails part-way
// leaves the crew table and the options as they were before it.
void LoadDatabase();
void CloseDatabase();
// Loads the folder again as LoadDatabase does, with the same results, but keeps every crew member's entry whose
// files provably did not change since it was read (CrewFileStamps) and reads the others again one at a time, each
// replacing its old entry at once: the folder is never held twice. Crew members follow the folder's listing. A
// refresh that fails part-way leaves the crew members of the table before it, in its order, those read again
// before the failure with what their files now hold, and the options as they were.
void RefreshDatabase();

void LoadPilotTable();
// Loads the crew member's files into the entry (its name as stored) and runs its upgrades in memory: nothing is
// written. Files another program changes meanwhile are read again until two readings agree; a crew member whose
// files are damaged (DamagedCrewMember) is refused with error 1 saying what to do.
void LoadPilot(const QString& name, PilotTableEntry& entry);
// Reloads the entry of a crew member of the table, keeping it when its files provably did not change;
// "Subscript out of range" for another name.
void RefreshPilot(const QString& name);
// Reads the entry again when its files may have changed since it was read or it holds upgrades in memory (calling
// `beforeReading` first, which may raise), else keeps it and runs the upgrades a load would run on it in memory
// (which find nothing left to do unless a rule set was missing). An entry whose crew member another program is still
// changing after a few short waits (an import, a restore) stays as read, as before that change.
void RefreshPilotEntry(PilotTableEntry& entry, const std::function<void()>& beforeReading = {});
// The upgrades of a crew member's older files by the data version in their settings. Without `write` (a load:
// reading writes nothing) they are made in memory alone and the entry notes them (UpgradesInMemory); with it (the
// first save under the crew member's lock) to the files.
void UpgradePilotData(PilotTableEntry& entry, bool write);

// ---- crew members ----

// The empty text when the name is acceptable for a new crew member, else the reason.
QString ValidateNewPilotName(const QString& name);
// The same checks for a crew member's new name; a change of letter case alone keeps the crew member's own name,
// which is of course taken already.
QString ValidatePilotRename(const QString& oldName, const QString& newName);

// Adds a crew member that is not in the table (creating its files, under the generic rule set) and writes its
// settings, with the password when one is given. A name outside the table is only taken when `mayCreateFiles` (a
// crew member made by Pilots.Add). A new name is held by its crew lock while its files are made, as one change that
// a kill at any point leaves whole or takes back (NewCrewFiles): it is refused with nothing written while another
// program holds that lock (error 1) or once another program has made it (error 11), and while any file is left
// under it (error 1, FilesLeftUnderRefusal of them all). Notices still addressed to an earlier crew member of the
// name and not accepted are taken off them.
void SavePilot(const QString& name, bool mayCreateFiles, const std::optional<QString>& password);
// Copies every file of the crew member of the table by that name to a new name (Save As), as a new crew member is
// made (NewCrewFiles): refused as SavePilot refuses a new name, and while another program holds the crew member
// copied (error 1); a file of theirs that is missing or cannot be read stops it with nothing written (error 1). The
// table is read again once the copy is whole.
void CopyPilot(const QString& name, const QString& newName);
// The files of the data folder that bear the name as a crew member's files do, in any letter case (the crew files,
// then the days a logbook change left noted), for a name that passed the name checks.
QStringList FilesUnderName(const QString& name);
// The same in the folder given, which the library need not have open (an import).
QStringList FilesUnderName(const QString& folder, const QString& name);
// Why a new crew member is refused while the file at that path is left under its name; of a name the user did not
// choose (files brought in under the name they had), without the advice to choose another.
QString FilesLeftUnderRefusal(const QString& path, bool nameChosen = true);
// The same for every entry left under the name, each told as what it is (a file, a folder); where no day file stands
// under the name, with that day file missing and, of a name chosen, the restore that brings that crew member back.
QString FilesLeftUnderRefusal(const QStringList& paths, bool nameChosen = true);
// The files left under a name asked about for a new crew member, as FilesUnderName, once a change this program may
// end is ended; a name a change not finished yet keeps (error 1) or that another program has made a crew member of
// since this one read the folder (error 11, after reading the crew table again) is refused instead, so that a crew
// member's own files are never taken for files left by an earlier one.
QStringList FilesLeftUnderNewName(const QString& name);
// Refuses a crew name (error 1, naming the change) that a change of the data folder not finished yet names in any
// letter case, after ending the changes this program may end (ChangeJournal::KeptForChange). Every road that
// makes, brings in or writes a crew member's files passes here first.
void RefuseNameKeptForChange(const QString& name);
// Refuses a write to a crew member of the table whose files are gone, renamed or deleted by another program since
// they were read (error 1, "'<name>' was renamed or deleted in another program."), after reading the crew table
// again, so that nothing is made under the name they had. Only the making of a crew member makes their files.
void RefuseGonePilot(const QString& storedName);
// Under the crew member's lock, which the caller holds: refuses (error 1) a crew member of the table by that name (any
// letter case) whose files are not those the table was read from, after reading the table again
// (CrewViewCheck::RefuseChanged); a change of their files cut short is ended first where this program may, and refuses
// with its own text where it may not (RefuseNameKeptForChange). Every change, delete and opening of a crew member
// passes here, or through HoldPilotForSave, once their lock is held.
void RefuseChangedPilot(const QString& name);
// Refuses a new name (error 11) whose day file another program made since this one read the folder, after reading
// the crew table again.
void RefuseNameMadeElsewhere(const QString& name);
// Holds the crew member of the table by that name (in any letter case) for a save made through the library's objects
// (a day, a remark, an aircraft type, the hours brought forward, an upgrade): the program's own lock where it shows
// them, else one taken until the hold ends (CrewWriteHold; refused while another program holds them). Under it,
// RefuseChangedPilot: a program that read the table before another program changed, renamed, deleted or made them
// again learns it there; where this program has held them since, nothing is looked at, but on a share whose locks
// stay on this computer the files the save replaces (`replaced`, CrewFile bits), which must hold what this program
// last read or wrote. A crew member shown as before a change another program finishes (ShownBeforeChange) is refused
// (error 1), as their files are only viewed. A name the table does not hold gets an empty hold, and the save refuses
// it as before. An object saved that was made from another reading of the crew member (`read`) is refused
// (CrewWriteHold::ForSaveOf).
[[nodiscard]] CrewWriteHold HoldPilotForSave(const QString& name, const CrewReading& read = {},
                                             uint8_t replaced = kEveryCrewFile);
// Writes what a load converted and upgraded in memory of the crew member of the table by that name (the older
// format's password as a hash among it), where this program holds their lock (the main window that opens them), as
// the first save under it would. Nothing where it holds none (a program that only views) or nothing is held in
// memory. False when the writing failed: the upgrades stay in memory and the next save writes them or tells why.
bool WriteUpgradesOfHeldPilot(const QString& name);
// Deletes the crew member's files and blanks their unaccepted notice records as one change (CrewFilesChange), then
// reloads; the caller holds the crew member's lock. Error 5 for a name that is not in the table; a delete that
// fails part-way is finished by the reload, or else by a later one, and its reason raised. Done, or done with what
// the user must still hear (its working folder stays).
ChangeOutcome DeletePilot(const QString& name);
// Moves every file of the old name and the addressee records of their notices to the new one as one change
// (CrewFilesChange); the caller holds both names' locks. Refuses (nothing moved) when any target exists, and
// puts back what it moved when a step fails. The table is not touched. Refused with the reason of a refusal or
// failure (a file of the new name exists, a file that is a link, a folder that is busy or read-only); done, or done
// with what the user must still hear.
ChangeOutcome RenamePilotFiles(const QString& oldName, const QString& newName);

// ---- global options ----

// The versioned upgrades of the global options and their repairs, run by the load.
void UpgradeGlobalOptions();
// Completes the summary-column table and writes the file.
void EnsureSummaryItemTable();

// ---- files read with the crew members ----

void ReadRemarksFile(const QString& storedName, PilotTableEntry& entry);
// Puts a newly added crew member under the generic rule set with its defaults (nothing to do yet beyond the
// defaults of its settings).
void SetupNewPilotRegulation(const QString& storedName);

}  // namespace kytdb::Data
