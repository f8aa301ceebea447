#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "kytdb/core/ChangeOutcome.h"

namespace kytdb {

class ChangeJournal;
class FolderHandle;
class SharedFilesLock;

// A rename or a delete of one crew member as one change of a ChangeJournal: their crew files, the logbook change a
// killed save left for its days ("<crew>.60L.pending"), and the addressee records of their notices. The change is
// decided once its journal is written, and from then on only goes forward: what a kill cuts short, the next load
// finishes (ChangeJournal::TakeBackInterrupted) under the locks of every name it touches. While it runs, no listing
// of the folder shows the crew member under two names, nor under a name that holds only some of their files: their
// day file, which makes a crew member listed, leaves first and waits in the working folder until the others are in
// place.
class CrewFilesChange {
public:
    // Where the change stands when the observer is told: the journal is written; a file is about to be moved or
    // removed; the notices are about to be written; all is done but the journal's removal.
    enum class Step { Begun, FileChanging, NoticesChanging, Finished };
    using StepObserver = std::function<void(Step)>;

    // Renames the crew member's files (the old name as stored) and the addressee records of their notices to the
    // new name, which the caller has checked; the caller holds both names' locks. Refused, with nothing changed,
    // when a file of the new name exists or a file of the old one is no plain file. A failure puts every file back
    // under the old name and removes the journal before it is told, so that nothing finishes the rename later; where
    // that cannot be done, the text says so and that the next load finishes it. Refused with the reason of a refusal
    // or failure; done, or done with what the user must still hear (its working folder stays).
    static ChangeOutcome Rename(const QString& dataFolder, const QString& oldName, const QString& newName,
                                const StepObserver& observer = {});
    // Removes the crew member's files and blanks the addressee records of their notices that were not accepted;
    // the caller holds the lock. The files wait in the working folder until the journal is gone, so that a failure
    // puts each back under its name and removes the journal before it is told; where that cannot be done, the text
    // says so and that the next load finishes the delete. Refused with the reason of a failure; done, or done with
    // what the user must still hear.
    static ChangeOutcome Delete(const QString& dataFolder, const QString& name, const StepObserver& observer = {});
    // The data folder's lock that a delete of the crew member takes, taken ahead by a caller that must know the
    // folder free before it closes or reads anything (the delete then takes it again, without a second wait).
    // Raises the delete's refusal, "'<name>' was not deleted: <why>" (error 70), when another program's change of
    // the shared files keeps it past the wait.
    static std::unique_ptr<SharedFilesLock> HoldFolderForDelete(const QString& dataFolder, const QString& name);
    // Finishes a rename or a delete whose journal a load read back, under its locks: the reasons of what could not
    // be done, or the empty text once the change is done and its journal gone. Only the files the change noted
    // (their identities in the journal) or set aside are moved or removed, never a link or a folder; a rename that
    // cannot be finished whole is taken back to the old name where every file can go back, and else left before any
    // file moves, as it is where a noted file that has not moved was replaced by a link, a folder or nothing. What the
    // user is told of files left alone or of a rename taken back waits in the journal (ChangeJournal::TakeBack).
    static QString Finish(ChangeJournal& journal, const StepObserver& observer = {});
    // The observer told the steps of every finish given none (a load's): a test holds such a finish midway with it.
    static void SetFinishObserver(StepObserver observer);
    // Where each file of the crew member is now of a rename or a delete that a load may not finish, by the name it
    // had before the change: under it still, under the new name, or set aside in the working folder; only the file
    // the change noted (its identity in the journal) and never a link counts. Empty unless every file the change
    // noted under the old name is found, their day file among them; `name` is then the crew member's name as stored.
    static QMap<QString, QString> FilesBeforeChange(const ChangeJournal& journal, QString* name);

private:
    // What a finish of a rename does with the files it finds.
    struct RenamePlan {
        QString dayFile;
        bool dayInData = false;  // the noted day file, still under the old name
        bool dayAside = false;   // set aside in the working folder
        QStringList toMove;      // noted files under the old name
        QStringList leftAlone;   // other files under the old name, the noted ones having moved
        QString changed;         // why the rename cannot finish whole, or empty
        QString stranger;        // a noted file unmoved and replaced by a link, a folder or nothing: nothing moves
    };

    static QString FinishRename(ChangeJournal& journal, const StepObserver& observer);
    static QString FinishDelete(ChangeJournal& journal, const StepObserver& observer);
    static QString InTheWay(const ChangeJournal& journal, const QStringList& toMove, const QString& dayFile);
    static RenamePlan PlanRename(const ChangeJournal& journal, const FolderHandle& data, const FolderHandle& aside);
    static QString TakeBackRename(ChangeJournal& journal, const QString& reason, QStringList* lost);
    static void ReturnMovedOn(const ChangeJournal& journal);
    static QString TakeBackDelete(ChangeJournal& journal, QStringList* lost);
    static QStringList NotedFiles(const ChangeJournal& journal);
    static QString NotPutBack(const ChangeJournal& journal, const FolderHandle& data, const FolderHandle& aside,
                              const QString& name);
    static QString NotWholeText(const ChangeJournal& journal, const QString& change, const QString& problem,
                                const QStringList& lost);
    static QStringList StayingFiles(const ChangeJournal& journal);
    static bool IsOwnMoved(const ChangeJournal& journal, const QString& name);
    static bool MovedOn(const ChangeJournal& journal, const QString& name);
    static QString LeftAloneText(const QStringList& names);
    static QString Done(ChangeJournal& journal, const StepObserver& observer);
    static QString DoneButText(const ChangeJournal& journal, const QString& done, const QString& why);
    static QString ChangeNotices(ChangeJournal& journal, bool acceptedStay,
                                 const std::function<void(const QString& path)>& change);
    static QString WhereNow(const ChangeJournal& journal, const FolderHandle& data, const FolderHandle& aside,
                            const QString& name);
};

}  // namespace kytdb
