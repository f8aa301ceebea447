#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "kytdb/core/Collection.h"

namespace kytdb {

class Administrator;
class AircraftSet;
class AircraftTypeSet;
class Constants;
class CrewGroups;
class FileTypes;
class GlobalOptions;
class Notifications;
class Pilot;
class Pilots;
class PilotsSummaryItems;
class SummaryItemSetups;
class SummaryItemTitles;
class UserLicenceAgreement;

// The library's root object, the one a program creates itself. It holds no state: every root object of a thread
// sees the same open database, and what it hands out is made afresh on every read.
class KytDatabase {
public:
    // Installs the library's services (LibraryServices::Install) for every object it hands out.
    KytDatabase();

    std::shared_ptr<kytdb::Administrator> Administrator() const;
    std::shared_ptr<kytdb::Constants> Constants() const;
    std::shared_ptr<kytdb::Pilots> Pilots() const;
    // A new view of the aircraft register, and of its aircraft types.
    std::shared_ptr<AircraftSet> Aircraft() const;
    std::shared_ptr<AircraftTypeSet> AircraftTypes() const;
    // Filled from the global options record and the credential store.
    std::shared_ptr<GlobalOptions> Options() const;
    std::shared_ptr<kytdb::FileTypes> FileTypes() const;
    // The crew-member names of any folder (the stems of its ".60D" files, without those no crew member could have
    // been given); nothing is opened or loaded.
    QStringList GetPilotNamesInDirectory(const QString& strDirectory) const;
    // The day files of the open folder that are not crew members because no crew member could have their name
    // (file names, as listed), for the program to tell the user about.
    QStringList PilotFilesLeftOut() const;
    // The crew members the last load found damaged (a settings file missing, cut short or not a regular file, a
    // crew file that is a folder, a FIFO or a link to nothing), one text each that names the crew member, the file,
    // what stands there and what to do (restore them from a backup). They are not among Pilots(): nobody opens or
    // writes them.
    QStringList DamagedPilots() const;
    // Their names, in the same order.
    QStringList DamagedPilotNames() const;
    // The same text for a name of them (in any letter case); empty for any other name.
    QString DamagedPilotText(const QString& name) const;
    // The crew members whose day file the last load found gone while other files of theirs stay (a change that
    // another program broke, files put back by hand without it), one text each that names the day file, the files
    // that stay and what to do (move them out, then restore the crew member from a backup). They are not among
    // Pilots() nor damaged: nothing opens them, and a new crew member cannot take the name while they stay.
    QStringList PilotsWithoutDayFile() const;
    // Their names, in the same order.
    QStringList PilotNamesWithoutDayFile() const;
    // What the last load found of the administrator's settings ("Admin.60C" cut short or empty; missing from a folder
    // that holds crew members) and, in such a folder, of the shared files ("GlobalOptions.dat", "Aircraft.dat" cut
    // short or empty), one text each with what it means and what to do; for the program to tell at its start. The
    // load writes none of those files.
    QStringList DamagedSharedFiles() const;
    // The crew members the last load left out because another program was changing them then (an import, a restore,
    // a rename or a delete under way) and this program had not read them before, one text each (Data's
    // PilotChangingText); they are neither damaged nor gone, and a refresh after that change lists them. A crew member
    // this program had read before stays listed as it was read while the change lasts, and is refused every save.
    QStringList PilotsBeingChanged() const;
    // Their names, in the same order.
    QStringList PilotNamesBeingChanged() const;
    // The imports and restores that a kill or a failure cut short and that the last load could not take back, one
    // text each that names the working folder left in the data folder, its crew member and what to check; for the
    // program to tell the user.
    QStringList InterruptedChangesLeft() const;
    // Why this program only views the open data folder: it can make no lock file there (a read-only mount, a folder
    // this user may not write, whatever its files allow), so every save is refused. The text names the folder and
    // the system's reason; empty where the program may change the folder. Decided when the folder is opened.
    QString ViewOnlyReason() const;
    // Where the open data folder's file system keeps its locks on this computer alone (sshfs, a share that GNOME's
    // file manager mounted, bindfs), what that means for a user and what to do, for the program to tell at its start
    // and show while the folder is open; empty elsewhere and in a folder only viewed. Nothing is refused there.
    // Decided when the folder is opened.
    QString LocalLocksWarning() const;
    std::shared_ptr<kytdb::UserLicenceAgreement> UserLicenceAgreement() const;
    // The crew summary's column setups, in display order.
    std::shared_ptr<kytdb::SummaryItemSetups> SummaryItemSetups() const;
    // The columns to show, and their headings, for those crew members over the current column setups.
    std::shared_ptr<kytdb::PilotsSummaryItems> PilotsSummaryItems(std::shared_ptr<Collection<Pilot>> objPilots) const;
    std::shared_ptr<kytdb::SummaryItemTitles> SummaryItemTitles(std::shared_ptr<Collection<Pilot>> colPilots) const;

    // The four fixed crew groups, made on demand.
    std::shared_ptr<kytdb::CrewGroups> CrewGroups() const;
    // The crew notices of the open data folder.
    std::shared_ptr<kytdb::Notifications> Notifications() const;
    // True once the aircraft register holds a real aircraft (not only the placeholder it starts with).
    bool LogbookMode() const;

    // Opens the database on the folder; when that fails, the database opened before stays as it was.
    void OpenDatabase(const QString& strDataDirectory);
    void CloseDatabase();
    // Reloads everything from the data folder.
    void Refresh();
};

}  // namespace kytdb
