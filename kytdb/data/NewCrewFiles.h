#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

#include "kytdb/folder/CrewMemberLock.h"

namespace kytdb {

class ChangeJournal;

// The one road by which a crew member's files come under a name that holds none: a new crew member, and a copy of
// one under a new name (Save As). The name is held by its crew lock from before anything is looked at until the
// files are whole, and refused with nothing written where another program holds it or has made it, where a change
// not finished names it, or where any file is left under it. The files are then one change of a journal (a
// restore's, which a load takes back whole): noted as new before the first is made and the journal removed once
// all are there, so that a kill at any point leaves the whole crew member or nothing of theirs, and never files
// that would refuse the name later.
class NewCrewFiles {
public:
    // The points the making passes, each once it is on the disk: the journal written, each file made, all of them.
    enum class Step { Begun, FileMade, Made };

    // Holds the name, which passed the name checks; raises the refusal (error 1, or 11 for a name another program
    // has made since this one read the folder).
    explicit NewCrewFiles(const QString& name);
    // Takes back what was made, unless the making was committed.
    ~NewCrewFiles();
    NewCrewFiles(const NewCrewFiles&) = delete;
    NewCrewFiles& operator=(const NewCrewFiles&) = delete;

    // Notes every file of the name as new; raises why it could not.
    void Begin();
    // Writes one file of the name, by its extension; the caller writes the day file, which lists the crew member,
    // last.
    void Write(const QString& extension, const QByteArray& bytes);
    // The crew member is whole: the journal goes. Where the disk then reported an error, the change is done and the
    // program's notice (ChangeJournal::TellNotice) is told so.
    void Commit();
    void Reached(Step step) const;

    // Holds a name for files to come: the lock taken, then under it the checks the constructor makes. Raises the
    // refusal; for a road that lands the files through a change of its own (File > Open).
    static void Hold(CrewMemberLock& lock, const QString& name);
    // Refuses, as Hold does, a name that another program is making a crew member of at this moment ("… being made
    // there"): its journal would otherwise be told as a making cut short.
    static void RefuseMakingElsewhere(const QString& name);
    // For a road that brings a crew member's files into a folder under a name whose lock it holds (an import, a
    // restore): empty where the folder holds a crew member of the name (a day file in any letter case), whose files
    // the road replaces; else, as a new crew member's name is, why the name is refused while any file is left under
    // it in any spelling, so that no file the road did not bring is read as the new crew member's.
    // Where `storedSpelling` is given, it gets the spelling the crew member's day file has in the folder (a regular
    // file, or a link to one), else the name as given: from the same listing.
    // Where `spelt` is given, it gets the paths of the name's files of each kind that stands there in several
    // spellings, in the order of names, as the listing of a load finds them (CrewFolderListing::Spellings).
    static QString BroughtNameRefusal(const QString& folder, const QString& name, QString* storedSpelling = nullptr,
                                      QStringList* spelt = nullptr);
    // The same for every name a road brings at once (a restore of many crew members), with one listing of the folder:
    // the first refusal, or empty.
    static QString BroughtNamesRefusal(const QString& folder, const QStringList& names);
    // Told of each step every making passes: the tests stop it there (a kill).
    static void SetStepObserver(std::function<void(Step)> observer);

private:
    // BroughtNamesRefusal, with each name's spelling in the folder in `spellings` as far as the names were looked at.
    // With `spelt`, the first name's files in several spellings (BroughtNameRefusal).
    static QString BroughtNamesRefusal(const QString& folder, const QStringList& names, QStringList* spellings,
                                       QStringList* spelt = nullptr);

    QString m_name;
    // Held until the working folder is gone: declared before the journal, which goes first.
    CrewMemberLock m_lock;
    std::unique_ptr<ChangeJournal> m_journal;
    bool m_committed = false;
};

}  // namespace kytdb
