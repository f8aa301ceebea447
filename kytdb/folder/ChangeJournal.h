#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "kytdb/core/WriteFailure.h"

class QJsonObject;

namespace kytdb {

class AircraftRegister;
class CrewMemberLock;
struct DamagedCrewMember;
class FolderHandle;
class ShownBeforeChange;

// What a change of several files of a data folder (a package import, a restore from an archive or of one crew
// member's files from another folder) does, written down before each step, so that a change that stops part-way (an
// error, a kill, a power cut) is taken back to the folder as it was. The change works in a hidden folder beside the
// data (".kytp-import-<crew member>-XXXXXX" or ".kyt-restore-<crew member>-XXXXXX"): the crew files it replaces
// wait there, and its journal names the crew members, which of their files did not exist before, and the aircraft
// the change adds to the register. The change is done once the journal is gone; the working folder goes after it.
// A rename or a delete of a crew member (".kyt-rename-…", ".kyt-delete-…", CrewFilesChange) notes its files in
// the same way, but is finished rather than taken back.
//
// The program that makes the change holds the locks of its crew members (CrewMemberLock) from before the working
// folder is made until after it is removed, and the folder is named after the first of them: a working folder
// whose crew member's lock can be taken belongs to a change that ended without finishing. Every load of the folder,
// and the importer at its start, takes such a change back before anything else (TakeBackInterrupted).
class ChangeJournal {
public:
    // An import or a restore is taken back when cut short; a rename or a delete of a crew member, decided once
    // its journal is written, is finished (CrewFilesChange).
    enum class Kind { Import, Restore, Rename, Delete };

    // Makes the working folder for a change of the crew members' files (whose locks the caller holds); the first
    // name must pass the crew name checks.
    ChangeJournal(Kind kind, const QString& dataFolder, const QStringList& crewNames);
    // Removes the working folder, unless a take-back that failed still needs it.
    ~ChangeJournal();
    ChangeJournal(const ChangeJournal&) = delete;
    ChangeJournal& operator=(const ChangeJournal&) = delete;

    // False, with the reason, when no working folder could be made: "no working folder could be made: <path>: <the
    // system's reason>", never empty.
    bool IsValid() const { return !m_workingFolder.isEmpty(); }
    QString Problem() const { return m_problem; }
    QString WorkingFolder() const { return m_workingFolder; }
    // A reason that a step of this change failed, told with the journal it concerns ("No space left on device (the
    // journal in '<working folder>')"): the system's words alone do not say which. A reason that names a path of the
    // data folder says what failed already, and is told as it is.
    QString WithJournal(const QString& reason) const;

    // Notes which of these crew files (paths in the data folder) exist, before any of them is changed; a file noted
    // already keeps what was noted first.
    bool Begin(const QStringList& crewFiles, QString* error);
    // The same, with what failed as its kind, for a caller that raises the write error.
    bool Begin(const QStringList& crewFiles, WriteFailure& failure);
    // Moves a crew file out of the way of its replacement, into the working folder, once: a file not noted yet is
    // noted first, and one that did not exist before the change, or whose older self waits aside already, is the
    // change's own and stays for its replacement to write over.
    bool SetAside(const QString& path, QString* error);
    // Where SetAside keeps the file at `path` as it was before the change; no file is there when it did not exist.
    QString SetAsideCopyOf(const QString& path) const { return AsidePath(path); }
    // Notes the registrations of the incoming register that the folder's register does not hold: the aircraft the
    // register merge is about to add. The caller holds the folder's lock (SharedFilesLock) from before this until
    // the merge has written the register, so that no other program adds one of them in between. The incoming
    // register is read once for the noting and the merge (RegisterMerge::ReadKept).
    bool NoteAircraftToAdd(const AircraftRegister& incoming, QString* error);
    // Of a rename: the crew member's new name (the second name, or the first in other letter case), noted by the
    // next Begin.
    void SetRenameTarget(const QString& newName) { m_renameTo = newName; }
    // Of a rename or a delete: notes which file each of these paths is now (FileIdentity), so that its finish, on
    // whichever mount of the folder, moves or removes only these files, and no other file that comes to bear one of
    // their names; noted by the next Begin.
    void NoteIdentities(const QStringList& paths);
    // Of a restore: the files make their crew member new (a new crew member, a copy under a new name), which the
    // texts of a change cut short then say; noted by the next Begin.
    void NoteCreation() { m_creation = true; }
    // The change is done: the journal goes, and nothing is taken back. True also where the disk then reported an
    // error as the folder was synced (NotOnDisk).
    bool Commit(QString* error);
    // What the disk reported as the commit was put on it (ErrorDescriptions::SyncReason), or empty: the change is
    // done, but a power cut may yet bring its journal back, and the next load then takes an import or a restore back
    // (a rename or a delete it finishes). The user must be told with the change's success.
    const QString& NotOnDisk() const { return m_notOnDisk; }
    // Puts the crew members' older files back (of a restore or backup, also the register it replaced whole),
    // removes their files that did not exist and the aircraft that the change added (those that no logbook of the
    // folder names once the older ones are back), under the folder's lock. The reasons of what failed, or empty; after
    // a failure the journal stays, and the next load takes the rest back.
    QString RollBack();

    // Takes back each import or restore of the data folder that ended without finishing, and removes the working
    // folders that changes left behind once done or before they changed anything. A change that still runs (its
    // crew member's lock is held, in this program or another) is left alone. What the folder holds is not trusted:
    // a link is never a working folder, a journal or a set-aside file, and a journal may take back only files of
    // its own crew members, whose locks the take-back holds. A working folder that cannot be taken back (a journal
    // that does not read, names another file, a crew member another program has open) is left as it is, and the
    // texts returned tell the user about each, naming the working folder and the crew member. A rename or a delete
    // that only another program may finish (CrewMemberLock::OtherFinisher) leaves its crew member, with `shown`, to
    // be shown as before the change where the journal has every file of theirs (CrewFilesChange::FilesBeforeChange).
    // With `finished`, also what the user of a program that lists no crew (the importer) is told of each rename or
    // delete it finished whole, which a load tells through its crew list alone. With `left`, the crew members of a
    // change it could neither finish nor take back whose day file is under none of the change's names (a rename's
    // or a restore's, set aside in its working folder), as damaged crew members naming that folder: a load lists
    // them, so that nobody whose change was cut short is in no list.
    static QStringList TakeBackInterrupted(const QString& dataFolder, ShownBeforeChange* shown = nullptr,
                                           QStringList* finished = nullptr,
                                           std::vector<DamagedCrewMember>* left = nullptr);
    // Why a crew name may not be used now: a change of the data folder that is not finished (a rename, a delete, a
    // restore or backup, an import) names it, in any letter case, and the files under the name are that change's
    // to move. A change that this program may end is ended first: one whose locks are all free or held by this
    // program, unless this program runs that change now. The empty text when no unfinished change names it.
    // With `kind`, the kind of the change that keeps it.
    // Whether an entry of the data folder is a change's working folder by its name (one that is under way, or was
    // cut short).
    static bool IsWorkingFolderName(const QString& entryName);
    // Whether such an entry may hold a change under way, which a load beside it waits for: a folder (no link) named
    // after a name a crew member could have, whose journal is not written yet, or reads and has its set-aside files
    // where a change keeps them (ChangeJournal::SetAsideProblem finds nothing). Anything else is a leftover
    // that the load tells once (TakeBackInterrupted) and nothing waits on.
    static bool MayBeUnderWay(const QString& dataFolder, const QString& entryName);
    // The crew members that working folders of these names were made for (each named after its folder's name), in
    // their order; nothing is read.
    static QStringList CrewOfWorkingFolders(const QStringList& folderNames);
    // The kind of change a working folder of this name (IsWorkingFolderName) is for.
    static Kind KindOf(const QString& folderName);
    static QString KeptForChange(const QString& dataFolder, const QString& name, Kind* kind = nullptr);
    // The same for the first of these names that is kept, the folder listed once for them all.
    static QString KeptForChange(const QString& dataFolder, const QStringList& names, Kind* kind = nullptr);
    // Whether a change that may still be under way (MayBeUnderWay) keeps any of these names, as KeptForChange asks
    // it (ending first what this program may end): what a load that missed a crew member waits on. A leftover that
    // no change under way can have left keeps its names all the same, but nothing waits on it.
    static bool KeptByChangeUnderWay(const QString& dataFolder, const QStringList& names);
    // What another program that holds a name to make a crew member of it (New, Save As, a restore of a new name) is
    // told as, from its lock after a look that found it held: "'<name>' is in use …: a crew member of this name is
    // being made there."
    static QString BeingMadeText(const CrewMemberLock& lock);
    // What the end of a change that KeptForChange ended on a road other than a load (a creation, a save, a refresh,
    // a rename, a restore, an import, a copy of settings) says, that it left files alone or took a rename back, is
    // told to the notice the program installs, once the change has ended: the road may go on to read the folder
    // again, and the user must hear it all the same. A load returns the same texts (TakeBackInterrupted) instead.
    // Nothing is told while no notice is installed.
    static void SetFinishNotice(std::function<void(const QString& text)> notice);
    // Tells that notice what a change done here must still say (ChangeOutcome::DoneWith): done, and its working
    // folder stays.
    static void TellNotice(const QString& text);

private:
    friend class CrewFilesChange;

    ChangeJournal(Kind kind, const QString& dataFolder, const QString& crewName, const QString& workingFolder);
    // With `ended`, whether the journal went once the change was finished or taken back here (or by another program
    // first): a share's client may show it to a look a while longer.
    static QString TakeBack(Kind kind, const QString& dataFolder, const QString& folderName,
                            bool thisProgramsLocks = false, ShownBeforeChange* shown = nullptr,
                            QString* finished = nullptr, std::vector<DamagedCrewMember>* left = nullptr,
                            bool* ended = nullptr);
    void NoteCrewLeft(const QString& why, std::vector<DamagedCrewMember>* left) const;
    bool IdentitiesToldHere() const;
    bool JournalGone(const FolderHandle& working) const;
    bool JournalKnownGone() const;
    static QString NotOpenedReason(const FolderHandle& data, const FolderHandle& working);
    bool EndedElsewhere(const FolderHandle& data, const FolderHandle& working, const QString& reason) const;
    bool WorkingFolderGone(const FolderHandle& data, const FolderHandle& working) const;
    static bool ShowAsBefore(Kind kind, const QString& dataFolder, const QString& crewName, const QString& folderName,
                             ShownBeforeChange* shown);
    // With `strays`, the entries named so that are no folder; with `undecodable`, those whose names are no text
    // (FolderHandle::TextOfName), which no change makes.
    static QStringList WorkingFolders(const QString& dataFolder, QStringList* strays = nullptr,
                                      QStringList* undecodable = nullptr);
    static QStringList WorkingFoldersUnlessQuiet(const QString& dataFolder);
    static QString KeptAmong(const QString& folder, const QStringList& workingFolders, const QString& name, Kind* kind,
                             bool leftoversToo = true);
    static QString KeptText(Kind kind, const QString& dataFolder, const QString& folderName, const QString& name,
                            const QString& reason, bool creation);
    static QString JournalProblem(Kind kind, const QString& dataFolder, const QString& crewName,
                                  const QString& folderName, bool* creation);
    static QString SetAsideFolderName();
    // Whether a move or removal failed (FolderHandle's reason) because its entry is gone: the file system's own word,
    // which no cached look of a share's client stands in for.
    static bool IsGoneReason(const QString& reason);
    bool MayNameOther(const QJsonObject& journal, const QString& name) const;
    QString LoadRenameTarget(const QJsonObject& journal);
    bool Save(QString* error);
    bool Save(WriteFailure& failure);
    QString Load(const FolderHandle& working);
    bool IsOwnFile(const QString& name) const;
    bool StillNoted(const QString& name, const QString& notedName) const;
    bool IsNotedFile(const QString& path, const QString& notedName) const;
    QString LoadIdentities(const QJsonObject& journal);
    QString SetAsideProblem(const FolderHandle& working) const;
    QString JournalPath() const;
    QString WorkingFolderName() const;
    QString AsidePath(const QString& path) const;
    QString RestoreFiles();
    QString RestoreFilesUnderLock();
    QString RemoveAddedAircraft();

    Kind m_kind;
    QString m_dataFolder;
    // The crew member the working folder is named after first.
    QStringList m_crewNames;
    QString m_workingFolder;
    QString m_problem;
    QStringList m_files;
    QStringList m_existed;
    // The same names, to look up: a restore notes and sets aside every file of its crew members one by one.
    QSet<QString> m_noted;
    QSet<QString> m_existedNames;
    QStringList m_addedAircraft;
    bool m_keepWorkingFolder = false;
    // Made by this program's change, which runs until the object goes (not one read back from the folder).
    bool m_runsHere = false;
    QString m_renameTo;
    // The identities of the files noted by name. A journal of an earlier version notes none, and its finish takes
    // every file under a noted name as the noted file.
    QMap<QString, QString> m_identities;
    // The same as earlier versions note them, kept for them in the journal.
    QMap<QString, QString> m_earlierIdentities;
    bool m_identitiesNoted = false;
    bool m_creation = false;
    // What the user is told of a finish that left files alone or took the rename back, following "… was cut short".
    QString m_finishNote;
    // The journal's open found nothing: the change ended since its working folder was found.
    bool m_journalGone = false;
    // The journal was gone at the commit: another program, through another mount of the folder, ended the change.
    bool m_endedElsewhere = false;
    // The journal is gone: removed by the commit, or by another program that ended the change first.
    bool m_committed = false;
    // A rename or a delete done whole but for something the user must still hear (CrewFilesChange::Done): the removal
    // of its journal, which stays for the next load to end it, or of its working folder, which the next load removes,
    // failed, or the disk reported an error as the commit was put on it.
    bool m_doneButJournal = false;
    // What the disk reported once a step of the change had landed: the commit's sync (NotOnDisk), or of a rename or
    // a delete, the write of the notices (CrewFilesChange::ChangeNotices).
    QString m_notOnDisk;
    // A journal was written by this object's Save.
    bool m_journalWritten = false;
    // A rename that could not be finished and was taken back to the old name, and why.
    QString m_takenBackReason;
};

}  // namespace kytdb
