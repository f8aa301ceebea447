#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "kytdb/core/ChangeOutcome.h"

namespace kytdb {
class ChangeJournal;
}  // namespace kytdb

namespace kyt {

// One restore of crew members' files into the data folder from another folder (an archive, or File > Open of a
// crew member's files kept elsewhere), or of a backup into an archive folder, as one change of its journal: every file
// it may write is noted before the first is, a file it replaces waits in the working folder, the aircraft the register
// merge adds are noted under the folder's lock, and a stop takes back the files and those aircraft, never a kept copy
// of the register, which would drop what another program saved meanwhile. The caller holds the crew members' locks for
// the object's life. The data folder below is the folder the change writes (an archive folder, for a backup).
class RestoreChange {
public:
    // The points a restore passes, in order, each once a change is on the disk (the file steps once per file);
    // Decided, of a change that lands what it kept, once it holds the folder's lock and is about to look at the
    // registers.
    enum class Step { Begun, Decided, FileSetAside, FileWritten, AircraftNoted, AircraftMerged, Merged };

    // Where the files go: the data folder (a restore, File > Open), or an archive folder (a backup).
    enum class Into { DataFolder, ArchiveFolder };

    RestoreChange(const QString& dataFolder, const QStringList& crew, std::function<void(Step)> stepObserver,
                  Into into = Into::DataFolder);
    // Removes the working folder, unless a take-back that failed still needs it.
    ~RestoreChange();
    RestoreChange(const RestoreChange&) = delete;
    RestoreChange& operator=(const RestoreChange&) = delete;

    // Makes the working folder and notes every file of the crew members, and these other files of the data folder;
    // refused, with the reason, when the change may not begin. Into the data folder, a name that is no crew member's
    // there is brought as a new crew member is made: refused while an earlier crew member's file is left under it
    // in any spelling (NewCrewFiles::BroughtNameRefusal), looked at under the crew members' locks, as the spellings
    // the files land under are.
    kytdb::ChangeOutcome Begin(const QStringList& otherFiles);
    // Writes a file of the data folder, setting aside the one it replaces first.
    bool Write(const QString& path, const QByteArray& bytes, QString* error);
    // Keeps a file the change brings in its working folder until it lands, under a name of the change's choosing
    // (a later one of the same name replaces it), put on the disk once; the path it is kept at, or empty with the
    // reason.
    QString Keep(const QString& name, const QByteArray& bytes, QString* error);
    // The path of a file of the data folder in the spelling the folder held when the change began (letter case
    // aside), else the name as given; whether one was there. The folder is listed once: the crew members' files
    // change only under their locks, which the caller holds.
    QString PathOf(const QString& name) const;
    bool HeldAtBegin(const QString& name) const;
    // The working folder, where the kept files wait, and whether it is on the data folder's disk (a kept file is
    // then moved into place, else written there once more).
    QString WorkingFolder() const;
    bool KeepsOnFolderDisk() const { return m_sameDisk; }
    // Merges another folder's register into the data folder's register through the records alone (the library
    // reads it again at its next load), and renumbers to it the logbooks named, kept in the working folder, that
    // came from that other folder.
    bool MergeRegisterInto(const QString& incomingRegister, const QStringList& keptLogbooks, QString* error);
    // Of a restore: merges into the data folder's register only the aircraft of the register kept with the files
    // that the kept logbooks name, and renumbers those logbooks to it, once.
    bool MergeNamedAircraft(const QString& keptRegister, const QStringList& keptLogbooks, QString* error);
    // Puts a file kept in the working folder in its place in the data folder: moved there where the working folder
    // is on the data folder's disk (the folder is synced once, before the change commits), else written.
    bool WriteKept(const QString& keptPath, const QString& path, QString* error);
    // Lands what the change kept under the data folder's lock, held from the look at the registers to the last
    // file, so that another program's change of the folder lands wholly before or after this one and the registers
    // looked at are the ones written: a change of the folder that a kill cut short is taken back first. Then reads
    // the folder again when the library has it open, and commits. Refused, with the reason, when any of it failed;
    // the caller then stops the change.
    kytdb::ChangeOutcome Land(const std::function<bool(QString* error)>& land);
    // A disk that reports an error putting the moved files' names on it refuses the commit: the journal stays, and
    // the change is taken back.
    kytdb::ChangeOutcome Commit();
    // What the disk reported as the commit was put on it, or empty (kytdb::ChangeJournal::NotOnDisk): the change is
    // done, and the user must hear this with its success.
    QString NotOnDisk() const;
    // Puts the data folder back as the change found it, reloads it when there was an error (the merge may have
    // begun), and returns what the user is to be told: the error, when there is one, and what could not be put back.
    QStringList Stop(const QString& error);

    void Reached(Step step) const;

    // Why a crew member's logbook may not come with the register of the folder it comes from, as the end of a
    // sentence about the crew member; empty when it may. Its entries name their aircraft by their number in that
    // register: with entries, it comes only together with a register that holds them all.
    static QString LogbookProblem(const QString& logbookPath, const QString& registerPath);
    // Of a crew member whose files the user chose to keep (a question answered No): "'Ben' was kept as it is,
    // damaged."
    static QString KeptText(const QString& name, bool damaged);

private:
    bool MoveKept(const QString& keptPath, const QString& path, QString* error);
    bool MayReplace(const QString& path, QString* error) const;
    // The file at the path, where there is one, set aside in the journal for its replacement to land.
    bool SetAsideToReplace(const QString& path, QString* error);
    bool TakeOwnersOfReplaced(const QString& file, const QString& path, QString* error) const;

    QString m_dataFolder;
    QStringList m_crew;
    std::function<void(Step)> m_stepObserver;
    Into m_into;
    std::unique_ptr<kytdb::ChangeJournal> m_journal;
    // The data folder's names as it began, by their case-folded spelling.
    QHash<QString, QString> m_names;
    bool m_sameDisk = false;
    // A kept file was moved into the data folder, which is not synced yet.
    bool m_moved = false;
    // False only once Land was refused the folder's lock: nothing of the change reached the folder.
    bool m_landingBegun = true;
};

}  // namespace kyt
