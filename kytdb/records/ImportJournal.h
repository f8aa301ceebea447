#pragma once

#include <QString>
#include <QStringList>

namespace kytdb {

// What a package import changes in a data folder, written down before each change, so that an import that stops
// part-way (an error, a kill, a power cut) is taken back to the folder as it was. The import works in a hidden
// folder beside the data (".kytp-import-<crew member>-XXXXXX"): the package is unpacked there, the crew member's
// older files wait there, and its journal names the crew files that did not exist before and the aircraft the
// import adds to the register. The import is done once the journal is gone; the working folder goes after it.
//
// The program that imports holds the crew member's lock (CrewMemberLock) from before the working folder is made
// until after it is removed, so a working folder whose crew member's lock can be taken belongs to an import that
// ended without finishing: every load of the folder, and the importer at its start, takes such an import back
// before anything else (TakeBackInterrupted).
class ImportJournal {
public:
    // Makes the working folder for an import of the crew member (whose lock the caller holds).
    ImportJournal(const QString& dataFolder, const QString& crewName);
    // Removes the working folder, unless a take-back that failed still needs it.
    ~ImportJournal();
    ImportJournal(const ImportJournal&) = delete;
    ImportJournal& operator=(const ImportJournal&) = delete;

    // False, with the reason, when no working folder could be made.
    bool IsValid() const { return !m_workingFolder.isEmpty(); }
    QString Problem() const { return m_problem; }
    QString WorkingFolder() const { return m_workingFolder; }

    // Notes which of these crew files (paths in the data folder) exist, before any of them is changed.
    bool Begin(const QStringList& crewFiles, QString* error);
    // Moves a crew file out of the way of its replacement, into the working folder.
    bool SetAside(const QString& path, QString* error);
    // Notes the registrations that the register merge is about to add; the caller holds the folder's lock
    // (SharedFilesLock) from before it read the register until the merge has written it.
    bool NoteAddedAircraft(const QStringList& registrations, QString* error);
    // The import is done: the journal goes, and nothing is taken back.
    bool Commit(QString* error);
    // Puts the crew member's older files back, removes their files that did not exist and the aircraft that the
    // import added (those that no other crew member's logbook names by then), under the folder's lock. The
    // reasons of what failed, or empty; after a failure the journal stays, and the next load takes the rest back.
    QString RollBack();

    // The folder name pattern of every working folder.
    static QString NamePattern();
    // Takes back each import of the data folder that ended without finishing, and removes the working folders
    // that imports left behind once done or before they changed anything. An import that still runs (its crew
    // member's lock is held, in this program or another) is left alone.
    static void TakeBackInterrupted(const QString& dataFolder);

private:
    explicit ImportJournal(const QString& dataFolder, const QString& crewName, const QString& workingFolder);
    bool Save(QString* error);
    bool Load();
    QString JournalPath() const;
    QString AsidePath(const QString& path) const;
    QString RestoreFiles();
    QString RemoveAddedAircraft();

    QString m_dataFolder;
    QString m_crewName;
    QString m_workingFolder;
    QString m_problem;
    QStringList m_files;
    QStringList m_existed;
    QStringList m_addedAircraft;
    bool m_keepWorkingFolder = false;
};

}  // namespace kytdb
