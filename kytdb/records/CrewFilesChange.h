#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace kytdb {

class ChangeJournal;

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
    // under the old name where it can, and leaves the rest for the next load to finish. The reason of a refusal or
    // failure, or the empty text once done.
    static QString Rename(const QString& dataFolder, const QString& oldName, const QString& newName,
                          const StepObserver& observer = {});
    // Removes the crew member's files and blanks the addressee records of their notices that were not accepted;
    // the caller holds the lock. After a failure the next load finishes the delete. The reason of a failure, or
    // the empty text once done.
    static QString Delete(const QString& dataFolder, const QString& name, const StepObserver& observer = {});
    // Finishes a rename or a delete whose journal a load read back, under its locks: the reasons of what could not
    // be done, or the empty text once the change is done and its journal gone.
    static QString Finish(ChangeJournal& journal, const StepObserver& observer = {});

private:
    static QString FinishRename(ChangeJournal& journal, const StepObserver& observer);
    static QString FinishDelete(ChangeJournal& journal, const StepObserver& observer);
    static QString InTheWay(const ChangeJournal& journal, const QStringList& toMove, const QString& dayFile);
    static QString MoveBack(ChangeJournal& journal);
    static QString Done(ChangeJournal& journal, const StepObserver& observer);
};

}  // namespace kytdb
